// The About box (dialog 100), opened from the settings dialog's menu: one of the saver's
// animations on a stage of its own, blended into the dialog by making the dialog's face colour
// (read off the screen behind the transparent picture control) palette entry 245 and the
// stage's background, with the saver's texts and three web addresses below it.
#pragma once

#include "engine/director/director.h"
#include "engine/sprite/sprite_image.h"
#include "platform/windows.h"

constexpr WORD kDialogAbout = 100;
constexpr int kIdAboutPicture = 1012;  // transparent static: the animation area
constexpr int kIdAboutWeb1 = 1047;     // edits holding the three web addresses
constexpr int kIdAboutWeb2 = 1049;
constexpr int kIdAboutWeb3 = 1050;
constexpr int kCmdAboutDone = 104;  // posted by AboutLoop: tear down and end the box
constexpr UINT_PTR kAboutTimerId = 1;

// The palette entry that becomes the dialog's face colour: black and unused by the art.
constexpr LONG kFaceEntry = 245;

// The web addresses shown in edits 1047, 1049 and 1050.
extern const char* const kAboutWebAddresses[3];

struct AboutState {
    HWND picture;          // control 1012
    POINT pictureOrigin;   // its top-left corner in dialog client coordinates
    mSpriteImage* sprite;  // owned; holds the animation
    mDirector* stage;      // owned; null until AboutInit has made it and after the teardown
    UINT_PTR timerId;      // the start timer, 0 when none is running
    bool closeRequest;     // OK or Cancel while the animation runs
    bool looping;          // AboutLoop is running
};

// The process's About-box state.
AboutState& About();

// The dialog procedure.
INT_PTR CALLBACK AboutProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);
// The animation, its picture sized to the frame, the stage, the start timer and the texts.
void AboutInit(HWND dialog);
// WM_COMMAND; the result is the dialog procedure's.
INT_PTR AboutCommand(int id, HWND dialog);
// Takes the face colour into the stage's palette and background, then renders a frame every
// About frame period, the thread's messages taken and dispatched in between, until OK,
// Cancel, Enter or Escape; then posts command 104 and returns.
void AboutLoop(HWND dialog);
// Takes the sprite off the stage and deletes both (once).
void AboutRelease();
