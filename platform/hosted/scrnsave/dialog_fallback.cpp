// Stand-ins for functions that a program may be linked without: the dialog manager and icons
// of USER, and the saver's check of command-line settings. They live in a library of their own
// that comes after the platform on the link line, so the real functions win whenever they
// exist; they are weak, so that linking both is never an error.
#include "scrnsave/dialog_fallback.h"
#include "windows.h"

__attribute__((weak)) INT_PTR WINAPI DialogBoxParamA(HINSTANCE, LPCSTR, HWND, DLGPROC, LPARAM) {
    scrnsave::NoteDialogsMissing();
    return -1;
}

__attribute__((weak)) HICON WINAPI LoadIconA(HINSTANCE, LPCSTR) {
    return nullptr;
}

// A program without a saver of its own (the framework's tests) has no limits to check.
__attribute__((weak)) BOOL WINAPI ScreenSaverCheckSettings(LPSTR, int) {
    return TRUE;
}
