// The saver window and its message loop: the window class whose procedure turns input into
// WM_CLOSE before it hands every message to the saver's ScreenSaverProc, the full-screen
// window of "s", the preview of "p" and the loop that runs until the saver window is gone.
//
// A preview draws into the native window it is given, as the child of a window wrapping it.
// Without a native window the preview is a 152 x 112 top-level window of its own: the
// saver window itself, not a child of a stand-in parent, so that closing it reaches the queue
// that the saver's frame loop reads (it takes only its own window's messages).
#pragma once

#include <cstdint>

#include "scrnsave/command_line.h"
#include "windows.h"

namespace scrnsave {

// The class of saver windows (its name is what the saver sees with GetClassNameA).
inline constexpr const char* kSaverClass = "WindowsScreenSaverClass";
inline constexpr int kStandInWidth = 152;
inline constexpr int kStandInHeight = 112;

// Registers the class for hMainInstance (black background, icon 100). False on failure.
bool RegisterSaverClass();

// "s": a topmost borderless window covering the screen (all monitors), or only monitor N with
// --monitor N (the saver then sees a desktop of that monitor's size), or with --window an
// ordinary window (1024 x 768 unless --size says otherwise). Null when it cannot be created.
HWND CreateScreenWindow(const CommandLine& line);

// "p": the saver window drawing into `parent`, a native window of the display (an X window
// id), at its size; without a parent (0), a 152 x 112 stand-in window titled with the saver's
// name. Null on failure, and when `parent` names no window of this display.
HWND CreatePreviewWindow(uint64_t parent);

// --window-id, --root: the saver window drawing into the native window `parent` (0: the
// display's root window), with no stand-in. Null when the window cannot be used.
HWND CreateEmbeddedWindow(uint64_t parent);

// Takes and dispatches messages until the saver window has been destroyed (a saver window
// still open when the session asked to quit is destroyed then). Returns the quit code.
int RunMessageLoop();

// The saver's display name: string resource 1, else the program's file name.
std::string SaverName();

}  // namespace scrnsave
