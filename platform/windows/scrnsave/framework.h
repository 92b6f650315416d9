// The state of the Windows screen-saver framework shared by its files: the parsed command line
// and the counters of a run.
#pragma once

#include <windows.h>

#include "platform/windows/scrnsave/command_line.h"

namespace winsaver {

constexpr char kSaverClass[] = "VelmoraScreenSaverClass";
constexpr int kMoveThreshold = 4;  // pixels the pointer may wander before the saver closes

struct Session {
    CommandLine line;
    bool coversScreen = false;  // "s" without --headless: input closes the saver
    bool pointerSeen = false;   // the first pointer position is known
    POINT pointer{};
    int framesDone = 0;
    bool dueAnnounced = false;  // the frame loop told when its next frame is due
    DWORD dueTick = 0;
};

Session& TheSession();

// The program's display name (string IDS_DESCRIPTION), else "Screen saver".
void SaverName(char* name, int size);

// Registers the saver window class; false when it cannot be had.
bool RegisterSaverClass();
// The saver window covering the screen ("s"), or a plain window of --size (--headless).
HWND CreateScreenWindow();
// The saver window filling `parent` ("p"); null when `parent` is not a window.
HWND CreatePreviewWindow(HWND parent);

// Saves the client area of `window` as a PNG; false when it cannot be written.
bool SaveWindowPicture(HWND window, const char* path);

}  // namespace winsaver
