// The "EDIT" control class, single-line: typing and Backspace/Delete, the caret and its keys
// (Left, Right, Home, End, with Shift to select), selection with the mouse, ES_LEFT / ES_CENTER /
// ES_RIGHT alignment, ES_AUTOHSCROLL (without it, text that would not fit is refused), ES_NUMBER
// (only digits; anything else is refused with a beep), EM_SETSEL / EM_GETSEL / EM_REPLACESEL /
// EM_LIMITTEXT. It reports EN_SETFOCUS, EN_KILLFOCUS (whenever it loses the focus), EN_UPDATE
// and EN_CHANGE (after every change of its text, WM_SETTEXT included) to its parent. A
// selection replaced by typing goes; the dialog manager selects the whole text when it moves
// the focus into the control. Enter, Escape and Tab go to the dialog manager.
#pragma once

#include "windows.h"

namespace hosted::user32 {

void RegisterEditClass();

}  // namespace hosted::user32
