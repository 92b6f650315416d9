// A top-level window's menu bar (SetMenu): a row of the window's non-client area above its
// client area, painted flat in the menu colour with its items' titles. A click on a title
// opens that item's pop-up menu (or sends a plain item's WM_COMMAND); the open title is drawn
// sunken. Pop-ups are in popup_menu.h.
#pragma once

#include "windows.h"

namespace hosted::user32 {

// The height of the bar in pixels.
int MenuBarHeight();

// Bar item `index` in the window's frame coordinates; false when there is no such item.
bool MenuBarItemRect(HWND hwnd, int index, RECT* rect);
// The bar item under a point in screen coordinates; -1 for none.
int MenuBarItemAt(HWND hwnd, POINT screen);

// Paints the bar (nothing for a window without a menu).
void PaintMenuBar(HWND hwnd);
// The item whose pop-up is open (-1: none), drawn sunken.
void SetOpenMenuBarItem(HWND hwnd, int index);
int OpenMenuBarItem(HWND hwnd);

// A left-button press on the bar at a screen point: opens or closes a pop-up, or sends the
// command of a plain item.
void PressMenuBar(HWND hwnd, POINT screen);

// What a window with a menu bar does with the messages that concern it (WM_NCPAINT,
// WM_NCLBUTTONDOWN on HTMENU, deactivation and destruction); true when the message was
// for the bar. The dialog manager calls it; so should DefWindowProcA for other windows.
bool MenuBarMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);

}  // namespace hosted::user32
