// The window records of the hosted window manager, for the USER modules (windows, dialogs,
// controls, menus, the screen-saver framework) and for GDI, which draws into them.
//
// Every window is an ordinary record: class, procedure, styles, text, control id, extra bytes,
// parent and children. A top-level window owns the pixel store that it and all its children
// draw into, and (while it is shown) a native host window that the store is presented on.
// A window's non-client area is an inset on each side of its frame (none unless a module sets
// one, as a menu bar does with SetNonClientInsets); the native window shows the whole frame.
//
// Records are found by handle; a record lives until DestroyWindow has sent WM_NCDESTROY, so code
// that calls out into window procedures must look the handle up again afterwards.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host.h"
#include "user32/rect_ops.h"
#include "user32/window_class.h"
#include "windows.h"

namespace hosted::gdi32 {
class PixelStore;
}

namespace hosted::user32 {

// Private state that a window class keeps per window (a control's value, a dialog's state);
// it is destroyed with the window, after WM_NCDESTROY.
struct WindowExtension {
    virtual ~WindowExtension() = default;
};

struct Window {
    HWND handle = nullptr;
    std::shared_ptr<WindowClass> windowClass;
    WNDPROC proc = nullptr;
    DWORD style = 0;  // WS_VISIBLE and WS_DISABLED are the visibility and enabled state
    DWORD exStyle = 0;
    std::string text;
    LONG_PTR id = 0;       // GWL_ID: a child's control id (the hMenu given to CreateWindowExA)
    HMENU menu = nullptr;  // a top-level window's menu bar (SetMenu)
    HICON icon = nullptr;  // WM_SETICON; a window without one shows its class icon
    HINSTANCE instance = nullptr;
    LONG_PTR userData = 0;            // GWL_USERDATA
    std::vector<uint8_t> extraBytes;  // the class's cbWndExtra, zeroed; DWL_* offsets live here

    HWND parent = nullptr;       // null for a top-level window (its parent is the desktop)
    HWND owner = nullptr;        // a top-level window's owner
    std::vector<HWND> children;  // in z-order, topmost first (new children go to the bottom)

    RECT frame{};          // in the parent's client coordinates; screen coordinates at top level
    RECT nonClient{};      // thickness of the non-client area on each side of the frame
    bool ncPaint = false;  // the non-client area needs WM_NCPAINT
    RECT update{};         // invalid part of the client area, in client coordinates
    bool updateErase = false;
    bool destroying = false;

    host::NativeId native = 0;                 // the host window while a top-level window is shown
    bool foreign = false;                      // wraps a native window of another program
    std::unique_ptr<gdi32::PixelStore> store;  // top-level windows only

    std::unique_ptr<WindowExtension> extension;

    bool IsChild() const { return parent != nullptr; }
    LONG FrameWidth() const { return frame.right - frame.left; }
    LONG FrameHeight() const { return frame.bottom - frame.top; }
    // The client area's size.
    LONG Width() const {
        LONG w = FrameWidth() - nonClient.left - nonClient.right;
        return w > 0 ? w : 0;
    }
    LONG Height() const {
        LONG h = FrameHeight() - nonClient.top - nonClient.bottom;
        return h > 0 ? h : 0;
    }
};

// The record of a live window; null for null, stale or foreign handles and the desktop.
Window* FindRecord(HWND hwnd);

// The private state of type T that a window's class keeps (Window::extension); null for a
// window without one, of another class, or gone.
template <class T>
T* ExtensionOf(HWND hwnd) {
    Window* w = FindRecord(hwnd);
    return w ? dynamic_cast<T*>(w->extension.get()) : nullptr;
}

// The desktop window's handle (GetDesktopWindow); it has no record.
HWND DesktopHandle();

// The top-level window that holds `w` (itself at top level).
Window* TopLevelOf(Window* w);

// True when `w` is `ancestor` or lies below it.
bool IsSelfOrDescendant(HWND ancestor, HWND w);

// Top-level windows in creation order.
std::vector<HWND> TopLevelWindows();

// `root` and every window below it, parents before their children.
std::vector<HWND> SubtreePreOrder(HWND root);

// Every window, top-level windows in creation order, each followed by its subtree.
std::vector<HWND> AllWindowsPreOrder();

// True when the window and all its ancestors have WS_VISIBLE.
bool IsShown(const Window* w);

// Where the window's client (0, 0) lies in its top-level window's pixel store (which holds
// the top-level window's whole frame).
POINT StoreOrigin(const Window* w);

// Where the window's client (0, 0) lies on the screen.
POINT ScreenOrigin(const Window* w);

// The part of the window's client area that drawing may touch, in store coordinates: the
// client rectangle clipped by every ancestor, without the visible children when the window has
// WS_CLIPCHILDREN and without the siblings above it when it has WS_CLIPSIBLINGS. Empty when the
// window is not shown (a hidden top-level window still draws into its store).
void VisibleRegion(const Window* w, RectList* region);

// The deepest shown child of `w` under the client point (x, y) (w itself when no child is);
// `point` is turned into that window's client coordinates.
Window* ChildAtPoint(Window* w, POINT* point);

// Creates a record and its handle; the caller fills it in. Thread-safe lookups of handles by
// PostMessageA see it from now on.
Window* NewRecord();

// Adds a new top-level window to the creation-order list.
void RegisterTopLevel(HWND hwnd);

// Frees the record of a destroyed window.
void FreeRecord(HWND hwnd);

// True for a handle of a live window (safe from any thread).
bool IsLiveHandle(HWND hwnd);

}  // namespace hosted::user32
