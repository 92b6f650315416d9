// Visibility, enabled state, activation, focus and capture: ShowWindow, EnableWindow,
// SetActiveWindow, SetFocus, SetCapture and their queries, and the native windows that follow
// a top-level window's visibility.
#include "gdi32/pixel_store.h"
#include "host.h"
#include "hosted_reset.h"
#include "user32/controls/icon_store.h"
#include "user32/window_manager.h"

namespace hosted::user32 {
namespace {

// Keeps one active window, one focus and one capture for the whole process, and changes visibility
// and enabled state around them. Activation and focus store the new handle first and send the
// messages afterwards, so a procedure that asks sees the new state. Each message may destroy
// windows or move the focus again, so handles are looked up and compared once more before the next
// step. Activate and SetFocus call each other; the tests for an unchanged window end that
// recursion. ShowWindow brings the native window into line through SyncNative after the style has
// changed.
struct Focus {
    HWND active = nullptr;
    HWND focus = nullptr;
    HWND capture = nullptr;
};

// The same object is returned for the whole run, so callers may hold the reference across messages
// and reread its fields to notice nested changes.
Focus& TheFocus() {
    static auto* focus = new Focus;  // never destroyed
    return *focus;
}

// Overwrites the object in place, so references from TheFocus stay valid, and sends no
// deactivation or focus messages.
void ResetFocus() {
    TheFocus() = Focus();
}

ResetRegistrar registrar(&ResetFocus);

// What a shown top-level window asks of the host.
uint32_t NativeFlags(const Window* w) {
    uint32_t flags = 0;
    if (w->style & WS_POPUP) {
        flags |= host::kWindowBorderless;
        host::ScreenInfo screen = host::Current().Screen();
        // Only a popup that covers the whole screen is fullscreen. On a 1920 by 1080 screen a
        // frame of (0, 0, 1920, 1080) qualifies, while one with bottom 1079 is merely borderless.
        if (w->frame.left <= 0 && w->frame.top <= 0 && w->frame.right >= screen.width &&
            w->frame.bottom >= screen.height) {
            flags |= host::kWindowFullscreen;
        }
    }
    if (w->exStyle & WS_EX_TOPMOST) {
        flags |= host::kWindowTopmost;
    }
    if (w->style & WS_THICKFRAME) {
        flags |= host::kWindowResizable;
    }
    return flags;
}

// After a window went away or was hidden: its owner (or nothing) becomes active.
void ActivateSuccessor(const Window* w) {
    Window* owner = FindRecord(w->owner);
    HWND next =
        owner && (owner->style & WS_VISIBLE) && !owner->destroying ? owner->handle : nullptr;
    // Cleared before Activate so that the window being left is not sent WM_ACTIVATE. Without a
    // visible owner that is not being destroyed, no window is active afterwards.
    TheFocus().active = nullptr;
    if (next) {
        Activate(next);
    }
}

}  // namespace

// Safe to repeat: it acts only when WS_VISIBLE and the existence of the native window disagree.
// Null is accepted, so callers can pass a fresh lookup directly. Children are skipped because they
// draw into their top-level window's store.
void SyncNative(Window* w) {
    if (!w || w->parent || w->foreign || !host::Installed()) {
        return;
    }
    const bool shown = (w->style & WS_VISIBLE) != 0;
    if (shown && !w->native) {
        host::WindowDesc desc;
        desc.title = w->text;
        desc.x = w->frame.left;
        desc.y = w->frame.top;
        desc.width = w->FrameWidth();
        desc.height = w->FrameHeight();
        desc.flags = NativeFlags(w);
        // The window's icon, else its class icon, becomes the native window's icon (square
        // images only).
        const HICON chosen = w->icon ? w->icon
                                     : (w->windowClass ? w->windowClass->info.hIcon : nullptr);
        const IconImage* icon = FindIcon(chosen);
        if (icon && icon->width == icon->height && !icon->argb.empty()) {
            // The descriptor only points at the icon's pixels; they remain in the icon image,
            // which must outlive the call below.
            desc.iconPixels = icon->argb.data();
            desc.iconSize = icon->width;
        }
        w->native = host::Current().CreateNativeWindow(desc);
        w->store->SetNative(w->native);
        // Shows what was drawn while the window was hidden, since drawing goes into the store even
        // then.
        w->store->PresentAll();
    } else if (!shown && w->native) {
        w->store->SetNative(0);  // the store takes its pixels back first
        host::Current().DestroyNativeWindow(w->native);
        w->native = 0;
    }
}

void Activate(HWND hwnd) {
    Focus& f = TheFocus();
    // Also ends the recursion when a WM_ACTIVATE handler calls SetFocus, which would otherwise
    // activate the same window again.
    if (f.active == hwnd) {
        return;
    }
    HWND old = f.active;
    f.active = hwnd;
    if (FindRecord(old)) {
        Send(old, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 0), reinterpret_cast<LPARAM>(hwnd));
    }
    // The old window's procedure may have destroyed hwnd or activated another window; then this
    // activation is dropped. A null hwnd also stops here, so it only deactivates the old window.
    if (FindRecord(hwnd) && f.active == hwnd) {
        Send(hwnd, WM_ACTIVATE, MAKEWPARAM(WA_ACTIVE, 0), reinterpret_cast<LPARAM>(old));
        // The focus moves into the newly active window if it is elsewhere.
        if (f.active == hwnd && !IsSelfOrDescendant(hwnd, f.focus)) {
            SetFocus(hwnd);
        }
    }
}

// Must run while the records still exist, because the ancestry test walks them from the focused
// window up to root. Capture and focus are cleared without messages, and before a successor is
// activated, so its handlers do not see handles from the leaving subtree.
void LeaveSubtree(HWND root) {
    Focus& f = TheFocus();
    if (f.capture && IsSelfOrDescendant(root, f.capture)) {
        f.capture = nullptr;
    }
    if (f.focus && IsSelfOrDescendant(root, f.focus)) {
        f.focus = nullptr;
    }
    if (f.active && IsSelfOrDescendant(root, f.active)) {
        ActivateSuccessor(FindRecord(f.active));
    }
}

}  // namespace hosted::user32

using namespace hosted::user32;

BOOL WINAPI IsWindow(HWND hwnd) {
    // The desktop has a handle but no record, so it needs its own comparison.
    return FindRecord(hwnd) || hwnd == DesktopHandle();
}

BOOL WINAPI IsWindowVisible(HWND hwnd) {
    Window* w = FindRecord(hwnd);
    return w && IsShown(w);
}

// Looks at the window's own style only; a disabled parent does not make the child report as
// disabled.
BOOL WINAPI IsWindowEnabled(HWND hwnd) {
    Window* w = FindRecord(hwnd);
    return w && !(w->style & WS_DISABLED);
}

HWND WINAPI GetParent(HWND hwnd) {
    Window* w = FindRecord(hwnd);
    if (!w) {
        return nullptr;
    }
    // A top-level window answers with its owner, so a non-null result does not prove that the
    // window is a child.
    return w->parent ? w->parent : w->owner;
}

// Works on a snapshot, so the callback may create or destroy windows; new ones are not visited.
// The result is TRUE even when the callback stops the walk early.
BOOL WINAPI EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM lParam) {
    if (!FindRecord(parent) || proc == nullptr) {
        return FALSE;
    }
    // The descendants as they are now; windows destroyed meanwhile are passed over.
    for (HWND h : SubtreePreOrder(parent)) {
        if (h != parent && FindRecord(h) && !proc(h, lParam)) {
            break;
        }
    }
    return TRUE;
}

int WINAPI GetDlgCtrlID(HWND hwnd) {
    Window* w = FindRecord(hwnd);
    return w && w->parent ? static_cast<int>(w->id) : 0;
}

// Returns whether the window was visible before the call, not whether the call succeeded.
BOOL WINAPI ShowWindow(HWND hwnd, int cmdShow) {
    Window* w = FindRecord(hwnd);
    if (!w) {
        return FALSE;
    }
    const bool was = (w->style & WS_VISIBLE) != 0;
    const bool show = cmdShow != SW_HIDE;
    const bool activate = show && cmdShow != SW_SHOWNA && !w->parent;
    if (show != was) {
        Send(hwnd, WM_SHOWWINDOW, show, 0);
        // WM_SHOWWINDOW is sent before the style changes, and its handler may destroy the window.
        if (!(w = FindRecord(hwnd))) {
            return was;
        }
        if (show) {
            w->style |= WS_VISIBLE;
            // Invalidating a WS_CLIPCHILDREN window does not reach its children, so each window of
            // the subtree is marked on its own.
            for (HWND h : SubtreePreOrder(hwnd)) {
                Window* r = FindRecord(h);
                r->ncPaint = true;
                InvalidateArea(r, nullptr, true);
            }
        } else {
            w->style &= ~WS_VISIBLE;
            if (Window* parent = FindRecord(w->parent)) {
                // The frame is already in the parent's client coordinates, so it serves directly
                // as the uncovered area to repaint. A top-level window has no parent record and
                // skips this.
                InvalidateArea(parent, &w->frame, true);
            }
            Focus& f = TheFocus();
            if (f.focus && IsSelfOrDescendant(hwnd, f.focus)) {
                SetFocus(nullptr);
            }
            if (f.active == hwnd) {
                ActivateSuccessor(w);
            }
        }
        SyncNative(FindRecord(hwnd));
    }
    // Outside the visibility test on purpose: showing a window that is already visible still
    // activates it.
    if (activate && (w = FindRecord(hwnd)) && !(w->style & WS_DISABLED)) {
        Activate(hwnd);
    }
    return was;
}

// Returns the former disabled state: enabling a disabled window gives TRUE, and a second call
// gives FALSE and sends no WM_ENABLE.
BOOL WINAPI EnableWindow(HWND hwnd, BOOL enable) {
    Window* w = FindRecord(hwnd);
    if (!w) {
        return FALSE;
    }
    const bool wasDisabled = (w->style & WS_DISABLED) != 0;
    if (enable && wasDisabled) {
        w->style &= ~WS_DISABLED;
        Send(hwnd, WM_ENABLE, TRUE, 0);
    } else if (!enable && !wasDisabled) {
        w->style |= WS_DISABLED;
        Focus& f = TheFocus();
        // A disabled window must not keep the keyboard or the mouse, and the same goes for windows
        // below it.
        if (f.focus && IsSelfOrDescendant(hwnd, f.focus)) {
            SetFocus(nullptr);
        }
        if (f.capture && IsSelfOrDescendant(hwnd, f.capture)) {
            f.capture = nullptr;
        }
        Send(hwnd, WM_ENABLE, FALSE, 0);
    }
    return wasDisabled;
}

HWND WINAPI GetActiveWindow() {
    return TheFocus().active;
}

HWND WINAPI SetActiveWindow(HWND hwnd) {
    Window* w = FindRecord(hwnd);
    // Null is allowed and deactivates the current window; a child is refused. A null result can
    // also mean that nothing was active before.
    if (hwnd && (!w || w->parent)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    HWND old = TheFocus().active;
    Activate(hwnd);
    return old;
}

HWND WINAPI GetForegroundWindow() {
    return TheFocus().active;
}

BOOL WINAPI SetForegroundWindow(HWND hwnd) {
    // Accepts a child handle and activates the top-level window holding it, where SetActiveWindow
    // would fail.
    Window* top = TopLevelOf(FindRecord(hwnd));
    if (!top) {
        return FALSE;
    }
    Activate(top->handle);
    return TRUE;
}

HWND WINAPI GetFocus() {
    return TheFocus().focus;
}

HWND WINAPI SetFocus(HWND hwnd) {
    Focus& f = TheFocus();
    if (hwnd) {
        Window* w = FindRecord(hwnd);
        if (!w) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return nullptr;
        }
        Window* top = TopLevelOf(w);
        // Activation comes first because it can move the focus itself; the old focus is therefore
        // read only after it.
        if (f.active != top->handle) {
            Activate(top->handle);
        }
        if (!FindRecord(hwnd)) {
            return nullptr;
        }
    }
    HWND old = f.focus;
    if (old == hwnd) {
        return old;
    }
    // Stored before WM_KILLFOCUS, whose handler may set the focus elsewhere; the test below then
    // withholds the outdated WM_SETFOCUS.
    f.focus = hwnd;
    if (FindRecord(old)) {
        Send(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
    }
    if (hwnd && f.focus == hwnd && FindRecord(hwnd)) {
        Send(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
    }
    return old;
}

HWND WINAPI SetCapture(HWND hwnd) {
    Focus& f = TheFocus();
    HWND old = f.capture;
    // A null or stale handle releases the capture instead of failing.
    f.capture = FindRecord(hwnd) ? hwnd : nullptr;
    return old;
}

BOOL WINAPI ReleaseCapture() {
    TheFocus().capture = nullptr;
    return TRUE;
}

HWND WINAPI GetCapture() {
    return TheFocus().capture;
}
