// Saver windows that draw into a native window of another program: the preview area of a
// settings program, or the window a screen-saver daemon gives its hacks. The native window is
// wrapped by USER as a top-level window; the saver window is its child, filling it and
// following its size.
#pragma once

#include <cstdint>

#include "windows.h"

namespace scrnsave {

// Creates a visible child window of `className` filling the wrapped native window `handle`
// (an X window id). It gets no input from there. Null when the handle names no window of this
// display.
HWND CreateForeignWindow(uint64_t handle, LPCSTR className, HINSTANCE instance);

// Lets go of the wrapped native window, if any (the native window itself stays).
void ReleaseForeignWindow();

}  // namespace scrnsave
