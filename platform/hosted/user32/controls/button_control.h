// The "BUTTON" control class: push buttons (BS_PUSHBUTTON, and BS_DEFPUSHBUTTON with its black
// frame) and group boxes (BS_GROUPBOX, an etched frame with its title; clicks pass through it).
// A push button presses with the left button or the space bar and reports BN_CLICKED to its
// parent when released over it; BM_CLICK, BM_SETSTYLE, BM_GETSTATE and BM_SETSTATE work as on
// Windows. Enter, Escape and Tab go to the dialog manager.
#pragma once

#include "windows.h"

namespace hosted::user32 {

void RegisterButtonClass();

}  // namespace hosted::user32
