// The menu bar: layout, painting, presses, SetMenu and GetMenu.
#include "user32/dialogs/menu_bar.h"

#include <unordered_map>

#include "gdi32/device_context.h"
#include "hosted_reset.h"
#include "user32/controls/win95_painter.h"
#include "user32/dialogs/menu_loop.h"
#include "user32/dialogs/menu_store.h"
#include "user32/dialogs/popup_menu.h"
#include "user32/window_manager.h"

namespace hosted::user32 {
namespace {

// Lays out, paints and hit-tests the row of titles above a top-level window's client area, and
// turns a press on a title into an open pop-up, a closed one or a posted WM_COMMAND. Titles are
// measured afresh from the menu record, so the only state kept here is the map from window to open
// title. The calls run both ways: a press calls OpenPopup or ClosePopup, and these report back
// through SetOpenMenuBarItem, which repaints the bar when the open title changed.
constexpr int kSmCyMenu = 15;    // GetSystemMetrics index of the menu bar height
constexpr int kItemPadding = 6;  // each side of a title

// The open title of each window's bar.
std::unordered_map<HWND, int>& OpenItems() {
    static auto* items = new std::unordered_map<HWND, int>;  // never destroyed
    return *items;
}

void ResetBars() {
    OpenItems().clear();
}

ResetRegistrar registrar(&ResetBars);

// Null for an unknown window, a child window or a menu handle without a live record; callers treat
// all three as "no bar".
Menu* BarMenu(HWND hwnd) {
    Window* w = FindRecord(hwnd);
    return w && !w->parent ? FindMenu(w->menu) : nullptr;
}

}  // namespace

int MenuBarHeight() {
    return GetSystemMetrics(kSmCyMenu);
}

// Adds up widths from the left edge, and writes `rect` only on success. If two titles measure 30
// and 40 pixels, item 0 spans x 0 to 42 and item 1 spans 42 to 94.
bool MenuBarItemRect(HWND hwnd, int index, RECT* rect) {
    Menu* menu = BarMenu(hwnd);
    if (!menu || index < 0 || index >= static_cast<int>(menu->items.size())) {
        return false;
    }
    HDC dc = gdi32::GetFrameDC(hwnd);
    Win95Painter paint(dc);
    int x = 0;
    // Needs no end test: the check above guarantees that `i` reaches `index`. Leaving by break,
    // not return, lets the DC be released.
    for (int i = 0;; ++i) {
        const int width = paint.Measure(menu->items[i].text).cx + 2 * kItemPadding;
        if (i == index) {
            *rect = RECT{x, 1, x + width, MenuBarHeight() - 1};
            break;
        }
        x += width;
    }
    ReleaseDC(hwnd, dc);
    return true;
}

int MenuBarItemAt(HWND hwnd, POINT screen) {
    Window* w = FindRecord(hwnd);
    Menu* menu = BarMenu(hwnd);
    if (!w || !menu) {
        return -1;
    }
    // Frame coordinates.
    const POINT p{screen.x - w->frame.left, screen.y - w->frame.top};
    if (p.y < 0 || p.y >= MenuBarHeight()) {
        return -1;
    }
    for (int i = 0; i < static_cast<int>(menu->items.size()); ++i) {
        RECT r;
        // Only x is compared. The row was tested against the full bar height, so a press on the
        // pixel above or below a title's rectangle still counts.
        if (MenuBarItemRect(hwnd, i, &r) && p.x >= r.left && p.x < r.right) {
            return i;
        }
    }
    return -1;
}

void PaintMenuBar(HWND hwnd) {
    Window* w = FindRecord(hwnd);
    Menu* menu = BarMenu(hwnd);
    if (!w || !menu) {
        return;
    }
    HDC dc = gdi32::GetFrameDC(hwnd);
    Win95Painter paint(dc);
    paint.Fill(RECT{0, 0, w->FrameWidth(), MenuBarHeight()}, COLOR_MENU);
    const int open = OpenMenuBarItem(hwnd);
    for (int i = 0; i < static_cast<int>(menu->items.size()); ++i) {
        RECT r;
        if (!MenuBarItemRect(hwnd, i, &r)) {
            break;
        }
        if (i == open) {
            paint.HalfSunkenEdge(r);
        }
        const RECT text = i == open ? Offset(r, 1, 1) : r;
        const MenuItem& item = menu->items[i];
        const UINT format = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
        if (item.flags & (MF_GRAYED | MF_DISABLED)) {
            paint.GrayText(item.text, text, format);
        } else {
            paint.Text(item.text, text, format, COLOR_MENUTEXT);
        }
    }
    ReleaseDC(hwnd, dc);
}

void SetOpenMenuBarItem(HWND hwnd, int index) {
    auto& items = OpenItems();
    // Read before the map changes, so that closing when nothing is open (-1 to -1) causes no
    // repaint.
    const int former = OpenMenuBarItem(hwnd);
    if (index < 0) {
        items.erase(hwnd);
    } else {
        items[hwnd] = index;
    }
    if (former != index) {
        PaintMenuBar(hwnd);
    }
}

int OpenMenuBarItem(HWND hwnd) {
    auto it = OpenItems().find(hwnd);
    return it == OpenItems().end() ? -1 : it->second;
}

void PressMenuBar(HWND hwnd, POINT screen) {
    Menu* menu = BarMenu(hwnd);
    const int index = MenuBarItemAt(hwnd, screen);
    if (!menu || index < 0) {
        return;
    }
    // A copy, because closing a pop-up destroys a window and may run handlers that change the menu
    // before `item.id` is used.
    const MenuItem item = menu->items[index];
    if (!item.Enabled()) {
        return;
    }
    if (OpenMenuBarItem(hwnd) == index) {
        ClosePopup(hwnd);
    } else if (item.popup) {
        OpenPopup(hwnd, index);
    } else {
        ClosePopup(hwnd);
        // Posted, not sent, so the handler runs from the message queue after this press has
        // returned.
        PostMessageA(hwnd, WM_COMMAND, MAKEWPARAM(item.id, 0), 0);
    }
}

bool MenuBarMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    Window* w = FindRecord(hwnd);
    if (!w || w->parent) {
        return false;
    }
    *result = 0;
    switch (message) {
        case WM_NCPAINT:
            PaintMenuBar(hwnd);
            return w->menu != nullptr;
        case WM_NCLBUTTONDOWN:
            if (wParam == HTMENU && w->menu) {
                PressMenuBar(hwnd, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
                // Returns at once when the press left no pop-up open, or when the loop is already
                // running further up the stack.
                TrackMenu(hwnd);
                return true;
            }
            return false;
        case WM_ACTIVATE:
            if (LOWORD(wParam) == WA_INACTIVE) {
                ClosePopup(hwnd);
            }
            return false;
        case WM_DESTROY:
            ClosePopup(hwnd);
            OpenItems().erase(hwnd);
            return false;
        default:
            return false;
    }
}

}  // namespace hosted::user32

using namespace hosted::user32;

HMENU WINAPI GetMenu(HWND hwnd) {
    Window* w = FindRecord(hwnd);
    return w && !w->parent ? w->menu : nullptr;
}

// A null `menu` removes the bar. The former menu's records are not freed here; they stay in the
// table until DestroyMenu.
BOOL WINAPI SetMenu(HWND hwnd, HMENU menu) {
    Window* w = FindRecord(hwnd);
    if (!w || w->parent) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    if (menu && !FindMenu(menu)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    ClosePopup(hwnd);
    // Looked up again, since closing the pop-up can run window procedures, and one of them may
    // have destroyed this window.
    if (!(w = FindRecord(hwnd))) {
        return FALSE;
    }
    const bool had = w->menu != nullptr;
    w->menu = menu;
    // Only a bar that appears or vanishes changes the client area. Swapping one menu for another
    // keeps the height and needs just a repaint.
    if (had != (menu != nullptr)) {
        // The bar is a row of the frame: the client area below it shrinks or grows back.
        RECT insets = w->nonClient;
        insets.top = menu ? MenuBarHeight() : 0;
        SetNonClientInsets(hwnd, insets);
    } else {
        PaintMenuBar(hwnd);
    }
    return TRUE;
}
