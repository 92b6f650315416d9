// X11 services for wrapped foreign windows: asking whether a window id is alive without letting
// a dead id end the process through Xlib's default error handler, making SDL hear a foreign
// window's size changes, and noticing when such a window has gone.
#pragma once

#include <SDL.h>

#include <cstdint>

namespace sdl2 {

// True when the X server of $DISPLAY knows the window; false for a dead id, no X server, or a
// session that is not X11.
bool X11WindowExists(uint64_t windowId);

// The root window of the default screen of $DISPLAY; 0 without an X server.
uint64_t X11RootWindow();

// Makes X errors on vanished windows recorded instead of fatal, from now on. Called before SDL
// starts its video, SDL keeps this handler as the one it restores when it quits: errors of
// requests to a vanished window that arrive only then (SDL's own wake-up events sent to a
// wrapped window) do not end the program either.
void CatchGoneX11WindowErrors();

// Asks the X server to tell SDL's connection of `window`'s size changes and exposures (a window
// SDL wraps but did not create selects no events of its own), and makes X errors on vanished
// windows recorded instead of fatal. Does nothing off X11.
void WatchForeignX11Window(SDL_Window* window);

// True once (and then false again) when a request on the X window `windowId` failed because
// the window or drawable no longer exists.
bool TakeX11WindowGone(uint64_t windowId);

}  // namespace sdl2
