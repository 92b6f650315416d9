// Window geometry: client and window rectangles, coordinate conversion, moving and sizing,
// the desktop window and the system metrics.
#include <algorithm>

#include "gdi32/pixel_store.h"
#include "host.h"
#include "hosted_reset.h"
#include "user32/hosted_user32.h"
#include "user32/window_manager.h"

namespace hosted::user32 {
namespace {

// Either both sides are positive or both are 0, which SetDesktopSize ensures.
SIZE g_desktopSize{0, 0};  // 0 x 0: the screen's own size

void ResetDesktopSize() {
    g_desktopSize = SIZE{0, 0};
}
ResetRegistrar registrar(&ResetDesktopSize);

// Starts at 0,0, so right and bottom are also the width and height; GetSystemMetrics relies on
// that. Without an override the host is asked on each call and nothing is cached.
RECT ScreenRect() {
    if (g_desktopSize.cx > 0 && g_desktopSize.cy > 0) {
        return RECT{0, 0, g_desktopSize.cx, g_desktopSize.cy};
    }
    host::ScreenInfo s = host::Current().Screen();
    return RECT{0, 0, s.width, s.height};
}

// Moves a child within its parent's z-order.
void Reorder(Window* w, HWND insertAfter) {
    // A top-level window has no parent record and so no sibling list to reorder.
    Window* parent = FindRecord(w->parent);
    if (!parent) {
        return;
    }
    auto& c = parent->children;
    // Removed before the search, so the handle never appears twice. A window told to go after
    // itself is then not found and ends up last.
    c.erase(std::remove(c.begin(), c.end(), w->handle), c.end());
    // The front of the list is the top of the z-order. With children A, B, C, placing C after A
    // first leaves A, B and then gives A, C, B.
    if (insertAfter == HWND_TOP || insertAfter == HWND_TOPMOST) {
        c.insert(c.begin(), w->handle);
    } else if (auto it = std::find(c.begin(), c.end(), insertAfter);
               insertAfter != HWND_BOTTOM && it != c.end()) {
        c.insert(it + 1, w->handle);
    } else {
        // HWND_BOTTOM lands here, and so does a handle that is not a sibling.
        c.push_back(w->handle);
    }
}

}  // namespace

void SetDesktopSize(int width, int height) {
    // One side that is not positive drops both: 800 x 0 is stored as 0 x 0.
    g_desktopSize = width > 0 && height > 0 ? SIZE{width, height} : SIZE{0, 0};
}

// Takes over a size the host reports, so nothing is sent back to the host. Children are ignored.
void ApplyTopLevelSize(HWND hwnd, int width, int height) {
    Window* w = FindRecord(hwnd);
    if (!w || w->parent) {
        return;
    }
    width = std::max(width, 0);
    height = std::max(height, 0);
    // A size already in the frame, for instance one SetWindowPos has just set, causes no second
    // WM_SIZE.
    if (width == w->FrameWidth() && height == w->FrameHeight()) {
        return;
    }
    w->frame.right = w->frame.left + width;
    w->frame.bottom = w->frame.top + height;
    // The store covers the whole frame, not just the client area, so it takes the outer size.
    w->store->Resize(width, height);
    w->ncPaint = true;
    InvalidateArea(w, nullptr, true);
    Send(hwnd, WM_SIZE, 0, MAKELPARAM(w->Width(), w->Height()));
}

// The frame stays put and the client area gives way: raising the top inset from 0 to 18 moves the
// client origin down by 18 and makes the client 18 lower. Negative insets count as 0.
void SetNonClientInsets(HWND hwnd, const RECT& insets) {
    Window* w = FindRecord(hwnd);
    if (!w) {
        return;
    }
    w->nonClient = RECT{std::max<LONG>(insets.left, 0), std::max<LONG>(insets.top, 0),
                        std::max<LONG>(insets.right, 0), std::max<LONG>(insets.bottom, 0)};
    w->ncPaint = true;
    InvalidateArea(w, nullptr, true);
    if (Window* parent = FindRecord(w->parent)) {
        InvalidateArea(parent, &w->frame, true);
    }
    // Sent last, because the handler may destroy the window; `w` is not used afterwards.
    Send(hwnd, WM_SIZE, 0, MAKELPARAM(w->Width(), w->Height()));
}

}  // namespace hosted::user32

using namespace hosted::user32;

HWND WINAPI GetDesktopWindow() {
    return DesktopHandle();
}

BOOL WINAPI GetClientRect(HWND hwnd, LPRECT rect) {
    if (!rect) {
        return FALSE;
    }
    // The desktop is answered from ScreenRect, so it follows SetDesktopSize.
    if (hwnd == DesktopHandle()) {
        *rect = ScreenRect();
        return TRUE;
    }
    Window* w = FindRecord(hwnd);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    *rect = RECT{0, 0, w->Width(), w->Height()};
    return TRUE;
}

BOOL WINAPI GetWindowRect(HWND hwnd, LPRECT rect) {
    if (!rect) {
        return FALSE;
    }
    if (hwnd == DesktopHandle()) {
        *rect = ScreenRect();
        return TRUE;
    }
    Window* w = FindRecord(hwnd);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    // ScreenOrigin gives the client origin, so the insets are taken off to reach the frame's
    // corner. A client origin of (104, 72) with insets of 4 and 22 gives (100, 50).
    POINT o = ScreenOrigin(w);
    o.x -= w->nonClient.left;
    o.y -= w->nonClient.top;
    *rect = RECT{o.x, o.y, o.x + w->FrameWidth(), o.y + w->FrameHeight()};
    return TRUE;
}

namespace {

// Moves a point by the screen position of the window's client origin, `sign` times.
BOOL ShiftByClientOrigin(HWND hwnd, LPPOINT point, LONG sign) {
    if (!point) {
        return FALSE;
    }
    // The desktop's client origin is 0,0, so the point is already right.
    if (hwnd == DesktopHandle()) {
        return TRUE;
    }
    Window* w = FindRecord(hwnd);
    if (!w) {
        return FALSE;
    }
    POINT o = ScreenOrigin(w);
    point->x += sign * o.x;
    point->y += sign * o.y;
    return TRUE;
}

}  // namespace

BOOL WINAPI ScreenToClient(HWND hwnd, LPPOINT point) {
    return ShiftByClientOrigin(hwnd, point, -1);
}

BOOL WINAPI ClientToScreen(HWND hwnd, LPPOINT point) {
    return ShiftByClientOrigin(hwnd, point, 1);
}

// Works out the new frame, stores it, then updates painting, pixel store and native window, and
// only then sends messages, so handlers see the finished geometry.
BOOL WINAPI SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
    Window* w = FindRecord(hwnd);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    const RECT old = w->frame;
    RECT next = old;
    if (!(flags & SWP_NOMOVE)) {
        // Shifts both corners, which keeps the size when SWP_NOSIZE is set.
        next = Offset(next, x - old.left, y - old.top);
    }
    if (!(flags & SWP_NOSIZE)) {
        // Measured from the corner as already moved, so this must follow the move.
        next.right = next.left + std::max(cx, 0);
        next.bottom = next.top + std::max(cy, 0);
    }
    if (!(flags & SWP_NOZORDER)) {
        // Only children have a kept order here; for a top-level window just the topmost style bit
        // changes.
        if (w->parent) {
            Reorder(w, insertAfter);
        } else if (insertAfter == HWND_TOPMOST) {
            w->exStyle |= WS_EX_TOPMOST;
        } else if (insertAfter == HWND_NOTOPMOST) {
            w->exStyle &= ~WS_EX_TOPMOST;
        }
    }
    // What really changed decides, not the flags: passing the current position and size sends
    // neither WM_MOVE nor WM_SIZE.
    const bool moved = next.left != old.left || next.top != old.top;
    const bool sized = next.right - next.left != old.right - old.left ||
                       next.bottom - next.top != old.bottom - old.top;
    w->frame = next;
    if ((moved || sized) && !(flags & SWP_NOREDRAW)) {
        if (Window* parent = FindRecord(w->parent); parent && (w->style & WS_VISIBLE)) {
            // The parent repaints where the child was; the child repaints where it is.
            InvalidateArea(parent, &old, true);
            InvalidateArea(w, nullptr, true);
        }
    }
    if (!w->parent) {
        if (sized) {
            // Resized even under SWP_NOREDRAW, since the store has to match the frame.
            w->store->Resize(w->FrameWidth(), w->FrameHeight());
            if (!(flags & SWP_NOREDRAW)) {
                w->ncPaint = true;
                InvalidateArea(w, nullptr, true);
            }
        }
        // A foreign window's native window belongs to another program and is left where it is.
        if ((moved || sized) && w->native && !w->foreign) {
            host::Current().SetNativeWindowGeometry(w->native, next.left, next.top, w->FrameWidth(),
                                                    w->FrameHeight());
        }
    }
    if (moved) {
        Send(hwnd, WM_MOVE, 0, MAKELPARAM(next.left, next.top));
    }
    // The WM_MOVE handler may have destroyed the window, so the record is looked up again before
    // its size is read.
    if (sized && (w = FindRecord(hwnd))) {
        Send(hwnd, WM_SIZE, 0, MAKELPARAM(w->Width(), w->Height()));
    }
    if ((flags & SWP_SHOWWINDOW) && FindRecord(hwnd)) {
        ShowWindow(hwnd, (flags & SWP_NOACTIVATE) ? SW_SHOWNA : SW_SHOW);
    } else if ((flags & SWP_HIDEWINDOW) && FindRecord(hwnd)) {
        ShowWindow(hwnd, SW_HIDE);
    }
    return TRUE;
}

BOOL WINAPI MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
    // SWP_NOZORDER matters: a null `insertAfter` equals HWND_TOP and would otherwise raise a
    // child.
    return SetWindowPos(hwnd, nullptr, x, y, width, height,
                        SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

int WINAPI GetSystemMetrics(int index) {
    const RECT screen = ScreenRect();
    switch (index) {
        case SM_CXSCREEN:
            return screen.right;
        case SM_CYSCREEN:
            return screen.bottom;
        case 2:   // SM_CXVSCROLL
        case 3:   // SM_CYHSCROLL
        case 9:   // SM_CYVTHUMB
        case 10:  // SM_CXHTHUMB
        case 20:  // SM_CYVSCROLL
        case 21:  // SM_CXHSCROLL
            return 16;
        case 4:   // SM_CYCAPTION
        case 15:  // SM_CYMENU
            return 18;
        case 5:  // SM_CXBORDER
        case 6:  // SM_CYBORDER
            return 1;
        case 7:  // SM_CXDLGFRAME
        case 8:  // SM_CYDLGFRAME
            return 3;
        case 11:  // SM_CXICON
        case 12:  // SM_CYICON
        case 13:  // SM_CXCURSOR
        case 14:  // SM_CYCURSOR
            return 32;
        case 19:  // SM_MOUSEPRESENT
            return 1;
        case 32:  // SM_CXFRAME
        case 33:  // SM_CYFRAME
            return 4;
        case 49:  // SM_CXSMICON
        case 50:  // SM_CYSMICON
            return 16;
        // An index not listed yields 0, which a caller cannot tell from a metric that is really 0.
        default:
            return 0;
    }
}
