// The modal loop of an open menu. While a pop-up of a window's menu bar is open, the menu owns
// the thread's input, as on Windows: keys go to the menu (Enter chooses the highlighted item,
// Escape closes the menu, arrows and "&" letters move and choose) instead of reaching the
// window or a loop of the program's own; every other message is dispatched as usual, so that
// timers, painting and the mouse (captured by the pop-up) keep working.
#pragma once

#include "windows.h"

namespace hosted::user32 {

// Runs the loop until no pop-up of `owner` is open. A loop already running (a pop-up changed
// from inside it) is not started again. A WM_QUIT taken from the queue closes the menu and is
// posted again for the loops outside.
void TrackMenu(HWND owner);

}  // namespace hosted::user32
