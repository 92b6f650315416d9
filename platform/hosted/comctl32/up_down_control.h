// The up-down control (UPDOWN_CLASSA, "msctls_updown32"): two arrow buttons that step a
// position within a range. Every click reports WM_VSCROLL (WM_HSCROLL with UDS_HORZ) to the
// parent with SB_THUMBPOSITION in the low word, the position in the high word and the control's
// handle in lParam, even when the position stays at a limit; releasing the button reports
// SB_ENDSCROLL. The default range has its maximum 0 and its minimum 100, so the up arrow, which
// steps toward the maximum, lowers the position. UDS_WRAP wraps at the limits.
//
// With UDS_AUTOBUDDY the control preceding it in the z-order becomes its buddy; UDS_ALIGNRIGHT
// (UDS_ALIGNLEFT) then narrows the buddy by the up-down's width and puts the up-down at the
// buddy's right (left) edge, as tall as the buddy. Only with UDS_SETBUDDYINT does the control
// read and write the buddy's text. UDM_SETRANGE, UDM_GETRANGE, UDM_SETPOS, UDM_GETPOS,
// UDM_SETBUDDY and UDM_GETBUDDY work as on Windows.
#pragma once

#include "windows.h"

namespace hosted::comctl32 {

void RegisterUpDownClass();

}  // namespace hosted::comctl32
