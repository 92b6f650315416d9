// The "SCROLLBAR" control class (SBS_HORZ, and SBS_VERT alike): arrows that step a line,
// page areas on either side of the thumb, and the thumb, which the mouse drags. Every action
// is reported to the parent as WM_HSCROLL (WM_VSCROLL) with the request code in the low word,
// the control's handle in lParam, and SB_ENDSCROLL when it is over: an arrow or page press
// sends its code at once and again while held; dragging the thumb sends SB_THUMBTRACK with
// the position under it (high word) and, on release, SB_THUMBPOSITION. With the focus, the
// arrow keys step lines, Page Up/Down pages, Home and End send SB_LEFT / SB_RIGHT (SB_TOP /
// SB_BOTTOM). The control never moves its own thumb except while it is dragged: the parent
// sets the position (SetScrollPos, SBM_SETPOS). Range and position as SetScrollRange and
// SetScrollPos give them with SB_CTL (default range 0 to 100).
#pragma once

#include "windows.h"

namespace hosted::user32 {

void RegisterScrollBarClass();

}  // namespace hosted::user32
