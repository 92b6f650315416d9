// Pop-up menus of a menu bar. A pop-up is a child window of the menu's window, above all its
// other children, just under its title; while it is open it holds the mouse capture and the
// keyboard: a click on an item sends WM_COMMAND (the item's id in the low word, 0 above it) to
// the window and closes the pop-up, a click elsewhere closes it (on another title: opens that
// one), Escape closes it, Up and Down move the highlight, Enter and an item's "&" letter
// choose, Left and Right move to the neighbouring pop-up. Opening sends WM_INITMENU and
// WM_INITMENUPOPUP to the window.
#pragma once

#include "windows.h"

namespace hosted::user32 {

// Opens the pop-up of bar item `index` of `owner`'s menu (closing any other).
void OpenPopup(HWND owner, int index);
// Opens the pop-up whose bar title has the "&" letter `letter` (Alt+letter), with its first
// item highlighted; false when no title has it.
bool OpenPopupByLetter(HWND owner, char letter);
// Closes the pop-up open on `owner`, if any.
void ClosePopup(HWND owner);
// The open pop-up window of `owner`; null when none is open.
HWND OpenPopupOf(HWND owner);
// True for a pop-up menu window.
bool IsPopupMenu(HWND hwnd);

// A key while a pop-up of `owner` is open: true (the menu takes every key) when one is.
bool PopupKey(HWND owner, WPARAM vk);

// Item `index` of a pop-up in its client coordinates; false when there is none.
bool PopupItemRect(HWND popup, int index, RECT* rect);
// The index of the item with command `id` in an open pop-up; -1 when it has none.
int PopupItemOf(HWND popup, UINT id);

void RegisterPopupMenuClass();

}  // namespace hosted::user32
