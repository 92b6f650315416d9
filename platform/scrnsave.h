// The screen-saver framework: the program entry, command line and saver window are the
// framework's; the saver supplies the three callbacks declared here.
// Implemented by platform/hosted/scrnsave/.
#pragma once

#include "windows.h"

#define DLG_SCRNSAVECONFIGURE 2003
#define IDS_DESCRIPTION 1
#define ID_APP 100

// Supplied by the saver.
LRESULT WINAPI ScreenSaverProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
BOOL WINAPI ScreenSaverConfigureDialog(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);
BOOL WINAPI RegisterDialogClasses(HANDLE instance);

// Supplied by the framework.
LRESULT WINAPI DefScreenSaverProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

extern HINSTANCE hMainInstance;  // the saver's module instance
extern HWND hMainWindow;         // the saver window while it exists
extern BOOL fChildPreview;       // true when running as a preview inside a parent window
extern BOOL fOnWin95;            // always true here: the saver runs the Windows 95 way

#include "scrnsave_hooks.h"
