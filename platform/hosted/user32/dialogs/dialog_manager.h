// The dialog manager's keyboard and focus rules, for the controls and the modal loop.
//
// Tab and Shift+Tab move the focus among the WS_TABSTOP controls, the arrow keys within a
// WS_GROUP group, Enter presses the default button (the focused push button, else the
// DM_SETDEFID or template default, else IDOK) and Escape presses IDCANCEL, each unless the
// focused control asks for the key through WM_GETDLGCODE. The rules apply both through
// IsDialogMessageA and when a loop of the program's own dispatches key messages straight to
// the controls: the controls hand their key-downs to ForwardDialogKey first.
#pragma once

#include "windows.h"

namespace hosted::user32 {

// A key-down the control `from` received (or the dialog itself, when it has the focus).
// True when the dialog manager (or an open menu) handled it.
bool ForwardDialogKey(HWND from, WPARAM vk);
// A character the control received: true when an open menu takes it instead.
bool ForwardDialogChar(HWND from, WPARAM ch);
// A character typed with Alt (WM_SYSCHAR): true when it opened the menu bar's pop-up whose
// title has that "&" letter.
bool ForwardDialogSysChar(HWND from, WPARAM ch);

// A control got the focus: a focused push button shows as the default one, and when the focus
// leaves the push buttons the dialog's default button shows so again.
void NoteControlFocus(HWND control);

// Gives the focus to a control as the dialog manager does (an edit's text is selected).
void SetDialogFocus(HWND dialog, HWND control);

// True for a child window that is one of a dialog's controls (not a menu's pop-up window).
bool IsDialogControl(HWND hwnd);

// The id Enter presses: DM_GETDEFID's, else IDOK.
int DefaultCommandId(HWND dialog);

// Moves the focus as WM_NEXTDLGCTL asks.
void NextDialogControl(HWND dialog, WPARAM wParam, LPARAM lParam);

}  // namespace hosted::user32
