// Update regions and painting: InvalidateRect, ValidateRect, GetUpdateRect, BeginPaint,
// EndPaint, UpdateWindow. A window's update region is kept as its bounding rectangle.
#include "gdi32/device_context.h"
#include "hosted_reset.h"
#include "user32/window_manager.h"

namespace hosted::user32 {
namespace {

// Set when some window may need painting; cleared when a search finds none (the queue looks
// for paint work on every empty poll, so the search is skipped while nothing is invalid).
bool anyInvalid = false;

void ResetPaint() {
    anyInvalid = false;
}

ResetRegistrar registrar(&ResetPaint);

}  // namespace

// Adds a rectangle in client coordinates (null for the whole client area) to the window's update
// region and passes it down to the visible children it touches.
void InvalidateArea(Window* w, const RECT* rect, bool erase) {
    if (!w) {
        return;
    }
    RECT client{0, 0, w->Width(), w->Height()};
    RECT r = rect ? Intersect(*rect, client) : client;
    if (IsEmpty(r)) {
        return;
    }
    // The union is a bounding box: (0,0,10,10) and (50,50,60,60) give (0,0,60,60), so the area
    // between them is repainted too.
    w->update = Union(w->update, r);
    w->updateErase = w->updateErase || erase;
    anyInvalid = true;
    if (w->style & WS_CLIPCHILDREN) {
        return;
    }
    for (HWND c : w->children) {
        Window* child = FindRecord(c);
        if (!child || !(child->style & WS_VISIBLE)) {
            continue;
        }
        RECT overlap = Intersect(r, child->frame);
        if (!IsEmpty(overlap)) {
            // Child frames are in the parent's client coordinates. With r = (0,0,30,30) and a
            // child at (20,10,50,40), the overlap (20,10,30,30) becomes (0,0,10,20) for the child.
            RECT local = Offset(overlap, -child->frame.left, -child->frame.top);
            InvalidateArea(child, &local, erase);
        }
    }
}

// Returns the first match in pre-order, so a parent paints before its children. The update region
// stays as it is, and the same window is found again until BeginPaint or ValidateRect empties it.
HWND FindWindowToPaint(HWND filter) {
    if (!anyInvalid) {
        return nullptr;
    }
    bool pending = false;
    for (HWND h : AllWindowsPreOrder()) {
        Window* w = FindRecord(h);
        if (!w || IsEmpty(w->update)) {
            continue;
        }
        // Counted before the shown and filter tests: a hidden or filtered-out window must keep the
        // flag set, or its paint would be lost once it qualifies.
        pending = true;
        if (IsShown(w) && (!filter || IsSelfOrDescendant(filter, h))) {
            return h;
        }
    }
    anyInvalid = pending;
    return nullptr;
}

}  // namespace hosted::user32

using namespace hosted::user32;

BOOL WINAPI InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) {
    if (!hwnd) {
        // No window: every top-level window is repainted.
        for (HWND h : TopLevelWindows()) {
            InvalidateArea(FindRecord(h), nullptr, erase != FALSE);
        }
        return TRUE;
    }
    Window* w = FindRecord(hwnd);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    InvalidateArea(w, rect, erase != FALSE);
    return TRUE;
}

BOOL WINAPI ValidateRect(HWND hwnd, const RECT* rect) {
    Window* w = FindRecord(hwnd);
    if (!w) {
        return FALSE;
    }
    RECT& u = w->update;
    if (!rect || (rect->left <= u.left && rect->top <= u.top && rect->right >= u.right &&
                  rect->bottom >= u.bottom)) {
        u = RECT{0, 0, 0, 0};
        // Partial validation below leaves the erase flag alone, since the remaining area still
        // needs its background.
        w->updateErase = false;
        return TRUE;
    }
    // A rectangle that covers whole rows or columns of the update rectangle trims it.
    if (rect->left <= u.left && rect->right >= u.right) {
        if (rect->top <= u.top && rect->bottom > u.top) {
            // For an update of (0,0,100,100), validating (0,0,100,30) leaves (0,30,100,100);
            // validating (10,10,20,20) changes nothing, because the rest is no single rectangle.
            u.top = rect->bottom;
        } else if (rect->bottom >= u.bottom && rect->top < u.bottom) {
            u.bottom = rect->top;
        }
    } else if (rect->top <= u.top && rect->bottom >= u.bottom) {
        if (rect->left <= u.left && rect->right > u.left) {
            u.left = rect->right;
        } else if (rect->right >= u.right && rect->left < u.right) {
            u.right = rect->left;
        }
    }
    if (IsEmpty(u)) {
        u = RECT{0, 0, 0, 0};
    }
    return TRUE;
}

BOOL WINAPI GetUpdateRect(HWND hwnd, LPRECT rect, BOOL) {
    Window* w = FindRecord(hwnd);
    if (!w) {
        return FALSE;
    }
    if (rect) {
        *rect = w->update;
    }
    return !IsEmpty(w->update);
}

HDC WINAPI BeginPaint(HWND hwnd, PAINTSTRUCT* ps) {
    Window* w = FindRecord(hwnd);
    if (!w || !ps) {
        return nullptr;
    }
    // Copied and cleared before any message goes out, so that whatever the handlers invalidate
    // meanwhile is kept for the next WM_PAINT.
    const RECT update = w->update;
    const bool erase = w->updateErase;
    w->update = RECT{0, 0, 0, 0};
    w->updateErase = false;
    if (w->ncPaint) {
        // The frame first (a menu bar, for instance); wParam 1 means the whole frame.
        w->ncPaint = false;
        Send(hwnd, WM_NCPAINT, 1, 0);
        // The handler may have destroyed the window, so the handle is looked up again and w is not
        // used from here on.
        if (!FindRecord(hwnd)) {
            return nullptr;
        }
    }
    HDC hdc = GetDC(hwnd);
    if (auto* dc = hosted::gdi32::FindDC(hdc)) {
        dc->hasPaintClip = true;
        dc->paintClip = update;
    }
    *ps = PAINTSTRUCT{};
    ps->hdc = hdc;
    ps->rcPaint = update;
    if (erase && !IsEmpty(update)) {
        // A handler that returns 0 has not erased the background, and fErase leaves that to the
        // painter.
        ps->fErase = Send(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(hdc), 0) == 0;
    }
    return hdc;
}

BOOL WINAPI EndPaint(HWND hwnd, const PAINTSTRUCT* ps) {
    if (!ps) {
        return FALSE;
    }
    // The update region needs no work here, as BeginPaint already emptied it.
    ReleaseDC(hwnd, ps->hdc);
    return TRUE;
}

BOOL WINAPI UpdateWindow(HWND hwnd) {
    if (!FindRecord(hwnd)) {
        return FALSE;
    }
    // Sends WM_PAINT directly, past the queue. Each handle is looked up afresh because an earlier
    // handler may have destroyed, hidden or validated a later window.
    for (HWND h : SubtreePreOrder(hwnd)) {
        Window* w = FindRecord(h);
        if (w && IsShown(w) && !IsEmpty(w->update)) {
            Send(h, WM_PAINT, 0, 0);
        }
    }
    return TRUE;
}
