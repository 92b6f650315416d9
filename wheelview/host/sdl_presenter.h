// SdlPresenter: a window that shows the mode-13h screen scaled to 4:3 while the card is in that
// mode, and the window's keyboard as the PC's. Text mode is the terminal's own output. The
// window's own surface is painted directly (no renderer), only where the frame changed, and
// between frames the presenter sleeps in SDL's event wait, which a key press ends early.
#pragma once

#include <stdint.h>

#include <string>

#include "wheelview/host/presenter.h"
#include "wheelview/host/window_painter.h"

struct SDL_Window;
struct SDL_Surface;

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
    // Sleeps until the next frame is due (at most 70 a second), or until a key is pressed.
    void Pace(Machine& machine);
    // Takes the window's events, waiting up to waitMs for the first; returns whether a key
    // went into the keyboard buffer.
    bool PumpEvents(Machine& machine, int waitMs);

    bool unthrottled_;
    bool videoStarted_ = false;
    bool failed_ = false;
    SDL_Window* window_ = nullptr;
    SDL_Surface* shadow_ = nullptr;  // painted instead when the window's surface is not 32-bit
    WindowPainter painter_;
    bool resized_ = true;     // the painter must learn the window's size
    bool exposed_ = false;    // the window must be shown again in whole
    uint64_t nextFrame_ = 0;  // performance-counter time the next frame may start
};
