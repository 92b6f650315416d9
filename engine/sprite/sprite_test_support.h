// Test support for the sprite tests: a stage on a shown window, FLC animations written at run
// time and opened as codecs, the stage's dirty chain, the virtual clock, and a media object
// that records how it is played.
#pragma once

#include <cstdint>
#include <deque>
#include <ostream>
#include <vector>

#include "engine/director/director.h"
#include "engine/director/test_window.h"
#include "engine/flic/image_flic.h"
#include "engine/image/image.h"
#include "headless/headless.h"
#include "testing/flc_fixture.h"
#include "winmm/clock.h"

namespace spritetest {

struct Box {
    LONG left, top, right, bottom;
    bool operator==(const Box&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const Box& b) {
    return os << "(" << b.left << "," << b.top << "," << b.right << "," << b.bottom << ")";
}

inline Box BoxOf(const RECT& r) {
    return {r.left, r.top, r.right, r.bottom};
}

// The dirty chain of a stage, in chain order.
inline std::vector<Box> Chain(const mDirector& stage) {
    std::vector<Box> out;
    const DirtyRect* sentinel = &stage.dirtyNodes[0];
    for (const DirtyRect* n = sentinel->next; n != sentinel; n = n->next) {
        out.push_back({n->left, n->top, n->right, n->bottom});
    }
    return out;
}

// A rectangle as the stage marks it: left and right widened to multiples of 4.
inline Box Widened(const RECT& r) {
    return {r.left & ~3, r.top, (r.right + 3) & ~3, r.bottom};
}

// A codec reading an FLC file held by the caller (until the codec is destroyed); header not
// read yet.
inline mImageFlic* OpenFlic(const std::vector<uint8_t>& file) {
    auto* codec = new mImageFlic();
    codec->OpenMemory(file.data(), LONG(file.size()));
    return codec;
}

// A stage on a window of its own, with the FLC files its codecs read kept alive.
class Stage {
public:
    Stage(int width, int height)
        : window(width, height), stage(window.hwnd(), kDefaultDirtyCapacity) {
        stage.Present();  // the background's first paint
    }

    // A codec on an FLC file of the frames (delay in ms), header not read yet; the caller or
    // the sprite it is attached to owns it.
    mImageFlic* Flic(const std::vector<flc::IndexedImage>& frames, uint32_t delayMs) {
        return Open(flcfix::Animation(frames, delayMs));
    }
    mImageFlic* Open(std::vector<uint8_t> bytes) {
        files.push_back(std::move(bytes));
        return OpenFlic(files.back());
    }

    // Moves the virtual clock on and runs one frame of the stage.
    void Run(DWORD ms) {
        hosted::clock::Advance(ms);
        stage.RenderFrame();
    }

    // The stage bitmap's pixels inside r, row by row.
    std::vector<BYTE> Pixels(const RECT& r) const {
        std::vector<BYTE> out;
        for (LONG y = r.top; y < r.bottom; ++y) {
            for (LONG x = r.left; x < r.right; ++x) {
                out.push_back(stage.info->topRow[y * stage.info->pitch + x]);
            }
        }
        return out;
    }

    std::deque<std::vector<uint8_t>> files;  // before the stage: codecs may outlive it
    TestWindow window;
    mDirector stage;
};

// A frame's pixels row by row.
inline std::vector<BYTE> PixelsOf(const flc::IndexedImage& image) {
    return std::vector<BYTE>(image.pixels.begin(), image.pixels.end());
}

// A media object that logs its Play calls and counts its destruction.
class RecordingSound : public mImage {
public:
    struct PlayCall {
        LONG amount, repeat;
        bool operator==(const PlayCall&) const = default;
    };

    explicit RecordingSound(int* destroyed) : destroyed_(destroyed) {}
    ~RecordingSound() override { *destroyed_ += 1; }

    LONG Play(LONG amount, LONG repeat) override {
        plays.push_back({amount, repeat});
        return 1;
    }

    std::vector<PlayCall> plays;

private:
    int* destroyed_;
};

}  // namespace spritetest
