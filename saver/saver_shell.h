// The saver shell: what the screen-saver framework calls (ScreenSaverProc,
// RegisterDialogClasses; ScreenSaverConfigureDialog is the settings dialog's), the shell's
// flags and the frame loop that runs the scene inside the handling of the first WM_TIMER.
#pragma once

#include "platform/scrnsave.h"
#include "platform/windows.h"

// The id of the timer that starts the frame loop.
constexpr UINT_PTR kStartTimerId = 1;

struct ShellState {
    // The frame loop must not run or must end; the scene is not running. Set at start, cleared
    // by the timer that starts a loop, set again by TearDownScene.
    BOOL stopped;
    // The scene window is as large as the desktop (set by BuildScene).
    BOOL fullScreen;
    UINT_PTR timerId;  // the start timer, 0 when none is running
    BOOL looping;      // a frame loop is running on the saver window
};

// The process's shell state.
ShellState& Shell();

// Runs frames of the scene on `window`, one at most every frame period of the edition, taking
// and dispatching the window's messages in between, until the scene is torn down (stopped) or
// WM_DESTROY is taken from the queue; then sends WM_CLOSE to the window.
void RunFrameLoop(HWND window);

// Back to the state at program start (stopped and fullScreen set, no timer). The scene must
// have been torn down.
void ResetShell();

// Gives a dialog of the program the program's icon (ID_APP) for its title bar.
void SetProgramIcon(HWND dialog);
