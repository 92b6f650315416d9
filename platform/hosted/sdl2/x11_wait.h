// Waiting on SDL's X connection itself: one sleep that ends on input, on a wake from another
// thread, or at a time given to the microsecond, where SDL's own event wait counts whole
// milliseconds from the call (and so needs a second sleep to end on time).
#pragma once

#include <SDL.h>

#include <chrono>

namespace sdl2 {

class X11Wait {
public:
    X11Wait();
    ~X11Wait();
    X11Wait(const X11Wait&) = delete;
    X11Wait& operator=(const X11Wait&) = delete;

    // Sleeps until the X connection `window` is drawn through has input, Wake is called, or
    // `end`; returns at once when SDL's queue or Xlib's already holds an event. False, without
    // sleeping, when the window is not on X11: the caller then waits another way.
    bool Until(SDL_Window* window, std::chrono::steady_clock::time_point end);
    // Safe from any thread: ends the Until under way, or makes the next one return at once.
    void Wake();

private:
    int wakeFd_ = -1;
};

}  // namespace sdl2
