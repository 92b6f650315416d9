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

// True while the framework is verifying a password before closing; never on this platform.
BOOL WINAPI ScreenSaverVerifyingPassword();

// Hooks of the hosted framework (no counterpart in the Windows library; a build against the
// real headers supplies them from its own small framework).
//
// The saver's frame loop calls this once after each frame it has drawn on `window` (null: the
// saver window). After the number of frames given with --frames the framework saves the
// --screenshot picture and posts WM_CLOSE to that window.
void WINAPI ScreenSaverFrameDone(HWND window);
// The saver's frame loop calls this as each frame starts, with the tick count at which the
// next frame is due. Until then an empty PeekMessageA sleeps until input, a posted message or
// a timer arrives instead of for at most 1 ms: the loop polls as before, but the process
// sleeps between frames.
void WINAPI ScreenSaverNextFrameDue(HWND window, DWORD dueTick);
// True, with the seed in `seed`, when the command line fixed the random seed (--seed N); the
// saver then seeds its generator with it instead of the time in seconds.
BOOL WINAPI ScreenSaverSeed(unsigned* seed);
