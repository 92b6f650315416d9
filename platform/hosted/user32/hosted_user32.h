// Hosted extensions of USER that have no Windows counterpart, for the screen-saver framework.
#pragma once

#include <cstdint>

#include "windows.h"

namespace hosted::user32 {

// Creates a shown top-level window that wraps a native window of another program (on X11, a
// window id given on the command line as the preview's parent): the window takes its size,
// follows its resizes (WM_SIZE) and presents into it; it receives no input. Child windows of
// it draw into that native window. Returns null (ERROR_INVALID_WINDOW_HANDLE) when the host
// cannot wrap the handle.
HWND CreateForeignWindow(uint64_t nativeHandle);

// The native host window of a top-level window (0 while it is hidden or for a child).
uint32_t NativeWindowOf(HWND hwnd);

// Makes the desktop (GetDesktopWindow's rectangle, SM_CXSCREEN and SM_CYSCREEN) `width` x
// `height` pixels instead of the screen's size, for a program that runs in an ordinary window
// as if that window were the screen; 0 x 0 returns to the screen's size. A host reset clears it.
void SetDesktopSize(int width, int height);

}  // namespace hosted::user32
