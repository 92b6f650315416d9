// The settings dialog (dialog 2003): the speed bar, the two sprite counts with their spin
// controls, a live preview of the scene on the left that follows every change, a still
// thumbnail of each sprite kind above its count, and the About box on its menu. OK saves the
// settings, Cancel leaves them. The dialog runs its own paced preview loop inside the handling
// of its first WM_TIMER and dispatches the thread's messages from there.
//
// ScreenSaverConfigureDialog (platform/scrnsave.h) is the dialog procedure; the steps below
// are its parts.
#pragma once

#include "engine/director/director.h"
#include "platform/windows.h"
#include "saver/config_dialog_preview_sprite.h"

// Controls of dialog 2003.
constexpr int kIdPreview = 1008;     // black rectangle: the scene is built on it
constexpr int kIdSpeedBar = 1006;    // horizontal scroll bar, 10 (left) .. 100 (right)
constexpr int kIdThumbnail1 = 1015;  // black rectangles holding the thumbnails
constexpr int kIdThumbnail2 = 1016;
constexpr int kIdCount1 = 1028;  // edits of "sprite 1 count" and "sprite 2 count"
constexpr int kIdCount2 = 1029;
constexpr int kIdSpin1 = 1027;  // their up-down controls
constexpr int kIdSpin2 = 1030;

// Commands of dialog 2003 besides IDOK and IDCANCEL.
constexpr int kCmdAbout = 16;          // the item of the "&About" menu
constexpr int kCmdPaintThumbs = 1024;  // posted on WM_PAINT: render the thumbnails

// Resources of the dialog and of its menu.
constexpr WORD kDialogSettings = 2003;
constexpr WORD kMenuSettings = 112;

// The timer that starts (and after a rebuild restarts) the preview loop.
constexpr UINT_PTR kPreviewTimerId = 1;

// Longest text read from a count edit.
constexpr int kCountTextMax = 40;

struct ConfigDialogState {
    HWND dialog;
    LONG speed;       // shown and saved; read unclamped, clamped by every change of the bar
    HWND preview;     // control 1008
    LONG lastShown1;  // the sprites of each kind the preview shows now
    LONG lastShown2;
    LONG lastSpin1;  // the last position each spin control reported
    LONG lastSpin2;
    PreviewSprite* thumbSprites[2];  // owned; kind 1 (animation 122) and kind 2 (124)
    mDirector* thumbStages[2];       // owned; on controls 1015 and 1016
    bool thumbRendering[2];          // a thumbnail stage is inside its RenderFrame
    LONG nextThumbDepth;
    UINT_PTR timerId;  // the start timer, 0 when none is running
    bool closing;      // OK or Cancel: the preview loop tears down and ends the dialog
    bool applying;     // ApplyCountEdits is writing the edits
    bool looping;      // a preview loop is running
};

// The process's dialog state.
ConfigDialogState& ConfigDialog();

// Reads the settings, fills the controls, makes the thumbnails and builds the preview scene;
// edition V centres the dialog on the desktop.
void InitDialog(HWND dialog);
// The two thumbnail sprites, their controls sized to their frames and a stage on each.
void CreateThumbnails(HWND dialog);
// Frames of the preview scene at the edition's dialog period, the thread's messages taken and
// dispatched in between, until the scene is torn down (a rebuild: returns and leaves
// everything in place) or the dialog closes (tears everything down and ends the dialog).
void PreviewLoop(HWND dialog);
// WM_COMMAND, WM_HSCROLL (the speed bar) and WM_VSCROLL (the spin controls); their results
// are the dialog procedure's.
INT_PTR OnCommand(HWND dialog, WPARAM wParam, LPARAM lParam);
INT_PTR OnSpeedScroll(HWND dialog, WPARAM wParam, LPARAM lParam);
INT_PTR OnSpin(HWND dialog, WPARAM wParam, LPARAM lParam);
// Takes both counts from their edits after `changed` (an edit or a spin control) changed one:
// clamped, the count the user did not touch yielding when the sum is above the cap; writes
// them back and rebuilds the preview when what it shows changed.
void ApplyCountEdits(HWND changed);
// Writes a count into its edit in decimal.
void ShowCount(HWND dialog, int id, LONG value);
// Rebuilds the preview scene when the counts it would show differ from what it shows.
void RebuildPreviewIfNeeded();
// RenderFrame on both thumbnail stages (one already rendering is left alone).
void RenderThumbnails();
// Releases the preview scene, the thumbnails and their stages (each once).
void ReleaseDialogScenes();
