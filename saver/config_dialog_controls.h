// Helpers that the settings dialog and the About box share: their animations from the
// program's resources, sizing their picture controls, centring them on the desktop.
#pragma once

#include "platform/windows.h"

class mImageFlic;

// The "flic" resource `resourceId` of the program as an FLC codec on its bytes; null when the
// program has no such resource.
mImageFlic* OpenDialogAnimation(WORD resourceId);

// The top-left corner of a control in its dialog's client coordinates.
POINT ControlCorner(HWND dialog, HWND control);
// Sizes a control to `width` x `height` pixels, keeping its top-left corner, and repaints it.
void ResizeControl(HWND dialog, HWND control, LONG width, LONG height);

// Places a dialog in the middle of the desktop, keeping its size, shown and at the top of the
// z-order.
void CentreOnDesktop(HWND dialog);
