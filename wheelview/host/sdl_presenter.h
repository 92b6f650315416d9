// SdlPresenter: a window that shows the mode-13h screen scaled to 4:3 while the card is in that
// mode, and the window's keyboard as the PC's. Text mode is the terminal's own output.
#pragma once

#include <stdint.h>

#include <string>

#include "wheelview/host/presenter.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

class SdlPresenter : public Presenter {
public:
    // Paced to at most 70 frames per second, as a VGA refreshes, unless unthrottled.
    explicit SdlPresenter(bool unthrottled);
    ~SdlPresenter() override;

    // Starts SDL's video; false, with SDL's reason in error, when there is no display.
    bool Open(std::string& error);

    void ModeChanged(Machine& machine) override;
    void KeyboardPolled(Machine& machine) override;
    void WaitForKey(Machine& machine) override;

    // Whether the window could not be opened (the program was then ended with a key).
    bool failed() const { return failed_; }

private:
    bool OpenWindow();
    void CloseWindow();
    void Present(const Machine& machine);
    void Pace();
    // Takes the window's pending events; returns whether a key went into the keyboard buffer.
    bool PumpEvents(Machine& machine, int waitMs);

    bool unthrottled_;
    bool videoStarted_ = false;
    bool failed_ = false;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    uint64_t nextFrame_ = 0;  // performance-counter time the next frame may start
};
