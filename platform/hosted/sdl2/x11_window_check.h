// Asks the X server whether a window id names a live window, without letting a dead id end the
// process through Xlib's default error handler.
#pragma once

#include <cstdint>

namespace sdl2 {

// True when the X server of $DISPLAY knows the window; false for a dead id, no X server, or a
// session that is not X11.
bool X11WindowExists(uint64_t windowId);

}  // namespace sdl2
