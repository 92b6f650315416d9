// The settings dialog's procedure until the dialog itself is built: it closes the dialog as
// soon as it opens. saver/config_dialog.cpp takes its place (the build then leaves this file
// out).
#include "platform/scrnsave.h"
#include "platform/windows.h"

// A stand-in for the dialog manager's EndDialog while the platform has none; the platform's
// own definition wins whenever it is linked.
__attribute__((weak)) BOOL WINAPI EndDialog(HWND, INT_PTR) {
    return FALSE;
}

BOOL WINAPI ScreenSaverConfigureDialog(HWND dialog, UINT msg, WPARAM, LPARAM) {
    if (msg == WM_INITDIALOG) {
        EndDialog(dialog, 0);
        return TRUE;
    }
    return FALSE;
}
