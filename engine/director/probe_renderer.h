// Test support for the stage's tests: a renderer that logs the stage's calls and can run a
// test's own code in Tick and OnCollide.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/director/director.h"
#include "engine/renderer/renderer.h"

class ProbeRenderer : public mRenderer {
public:
    ProbeRenderer(const char* name, std::vector<std::string>* log, RECT area = {0, 0, 8, 8})
        : name_(name), log_(log) {
        bounds = area;
        collisionRect = area;
    }

    void OnAttach() override { Note("attach"); }
    void OnDetach() override { Note(director ? "detach on stage" : "detach"); }
    void Draw(const RECT* rects, LONG count) override {
        for (LONG i = 0; i < count; ++i) {
            draws.push_back(rects[i]);
        }
        Note("draw");
    }
    void Tick(DWORD overshoot) override {
        ticks.push_back(overshoot);
        Note("tick");
        if (onTick) {
            onTick(this);
        }
    }
    void OnCollide(mRenderer* other) override {
        hits.push_back(other);
        if (onCollide) {
            onCollide(this);
        }
    }
    void OnPaletteChange() override { Note("palette"); }

    std::vector<RECT> draws;
    std::vector<DWORD> ticks;
    std::vector<mRenderer*> hits;
    std::function<void(ProbeRenderer*)> onTick;
    std::function<void(ProbeRenderer*)> onCollide;

private:
    void Note(const char* what) {
        if (log_) {
            log_->push_back(name_ + " " + what);
        }
    }
    std::string name_;
    std::vector<std::string>* log_;
};

// The renderers of a stage in list order, following next from the first one; also checks that
// the prev links mirror them.
inline std::vector<mRenderer*> ListOf(const mDirector& stage) {
    std::vector<mRenderer*> out;
    mRenderer* r = stage.renderers;
    for (int guard = 0; r && guard < 1000; ++guard) {
        out.push_back(r);
        if (r->next->prev != r) {
            out.push_back(nullptr);  // a broken link shows as a null entry
            break;
        }
        r = r->next;
        if (r == stage.renderers) {
            break;
        }
    }
    return out;
}
