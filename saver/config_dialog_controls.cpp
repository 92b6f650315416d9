// Helpers that the settings dialog and the About box share.
#include "saver/config_dialog_controls.h"

#include "platform/scrnsave.h"
#include "saver/animation_resource.h"

// Turns the screen coordinates that GetWindowRect reports into the client coordinates that
// MoveWindow needs for a child control, which is how ResizeControl keeps a control's corner in
// place.
POINT ControlCorner(HWND dialog, HWND control) {
    RECT r = {0, 0, 0, 0};
    GetWindowRect(control, &r);
    POINT corner = {r.left, r.top};
    ScreenToClient(dialog, &corner);
    return corner;
}

void ResizeControl(HWND dialog, HWND control, LONG width, LONG height) {
    const POINT corner = ControlCorner(dialog, control);
    MoveWindow(control, corner.x, corner.y, width, height, TRUE);
    InvalidateRect(control, nullptr, TRUE);
}

mImageFlic* OpenDialogAnimation(WORD resourceId) {
    return OpenAnimationResource(hMainInstance, resourceId);
}

void CentreOnDesktop(HWND dialog) {
    RECT desktop = {0, 0, 0, 0};
    RECT window = {0, 0, 0, 0};
    GetWindowRect(GetDesktopWindow(), &desktop);
    GetWindowRect(dialog, &window);
    const LONG width = window.right - window.left;
    const LONG height = window.bottom - window.top;
    // The desktop's rectangle starts at (0, 0), so its right and bottom edges serve as width and
    // height. SWP_NOSIZE makes the two zero sizes ignored.
    SetWindowPos(dialog, HWND_TOP, (desktop.right - width) / 2, (desktop.bottom - height) / 2, 0, 0,
                 SWP_NOSIZE | SWP_SHOWWINDOW);
}
