// CreateWindowExA, DestroyWindow and the foreign-window extension.
#include <algorithm>

#include "gdi32/pixel_store.h"
#include "host.h"
#include "user32/hosted_user32.h"
#include "user32/window_manager.h"

namespace hosted::user32 {
namespace {

// Builds and tears down windows, sending the lifecycle messages in a fixed order. Creation
// validates its input, fills a record, links it to its parent or the top-level list, and only then
// calls the window procedure. Destruction hides the window, sends WM_DESTROY downwards and
// WM_NCDESTROY upwards, and frees each record after its last message. Any message may run code
// that destroys windows, so record pointers are looked up again by handle after a send. Foreign
// native windows take the same path with an already created native id.
constexpr int kDefaultWidth = 640;
constexpr int kDefaultHeight = 480;
const char kForeignClass[] = "HostedForeignWindow";

struct Placement {
    int x, y, width, height;
};

// CW_USEDEFAULT: a top-level window gets a default size, centred on the screen.
Placement Place(bool child, int x, int y, int width, int height) {
    // A child has no default size or centring: each CW_USEDEFAULT becomes 0 by itself.
    if (child) {
        return Placement{x == CW_USEDEFAULT ? 0 : x, y == CW_USEDEFAULT ? 0 : y,
                         width == CW_USEDEFAULT ? 0 : std::max(width, 0),
                         height == CW_USEDEFAULT ? 0 : std::max(height, 0)};
    }
    host::ScreenInfo screen = host::Current().Screen();
    // Tested before the clamp below, since CW_USEDEFAULT is negative and would be lost as 0. A
    // default width also replaces the height passed in.
    if (width == CW_USEDEFAULT) {
        width = std::min(kDefaultWidth, screen.width);
        height = std::min(kDefaultHeight, screen.height);
    }
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (x == CW_USEDEFAULT) {
        // Needs the final size: on a 1024 by 768 screen, 640 by 480 lands at 192, 144. A default x
        // replaces y as well.
        x = (screen.width - width) / 2;
        y = (screen.height - height) / 2;
    }
    return Placement{x, y, width, height};
}

// Removes a window's record after WM_NCDESTROY.
void FinishRecord(HWND hwnd) {
    Window* w = FindRecord(hwnd);
    if (!w) {
        return;
    }
    // Children made while the window was being destroyed go with it.
    while (!w->children.empty()) {
        HWND late = w->children.front();
        DestroyWindow(late);
        // DestroyWindow runs window procedures, which may have freed this record, so the old
        // pointer cannot be used.
        if (!(w = FindRecord(hwnd))) {
            return;
        }
        auto& c = w->children;
        // DestroyWindow returns at once for a child already marked destroying and leaves it
        // listed. Removing it here makes sure the loop ends.
        c.erase(std::remove(c.begin(), c.end(), late), c.end());
    }
    if (Window* parent = FindRecord(w->parent)) {
        auto& c = parent->children;
        c.erase(std::remove(c.begin(), c.end(), hwnd), c.end());
    }
    if (w->native && host::Installed()) {
        if (w->store) {
            w->store->SetNative(0);  // it may draw into the native window's memory
        }
        host::Current().DestroyNativeWindow(w->native);
        w->native = 0;
    }
    // Must come before FreeRecord, while w is still valid. This count is what lets
    // UnregisterClassA succeed.
    --w->windowClass->windowCount;
    FreeRecord(hwnd);
}

ATOM ForeignClass() {
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.lpszClassName = kForeignClass;
    // Can be called for each foreign window: a repeat only refills the existing class.
    return RegisterSystemClass(wc);
}

}  // namespace

// Creates a window: the record, then WM_NCCREATE, WM_CREATE, WM_SIZE and WM_MOVE, then shows it
// when WS_VISIBLE was asked for. `native` is a foreign native window to wrap (top level only).
HWND CreateWindowRecord(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x,
                        int y, int width, int height, HWND parent, HMENU menu, HINSTANCE instance,
                        LPVOID param, host::NativeId native) {
    auto cls = FindClass(className);
    if (!cls) {
        SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
        return nullptr;
    }
    // The desktop counts as no parent, so WS_CHILD with the desktop as parent is refused below.
    if (parent == DesktopHandle()) {
        parent = nullptr;
    }
    Window* parentRecord = FindRecord(parent);
    if (parent && !parentRecord) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    const bool child = (style & WS_CHILD) != 0;
    if (child && !parentRecord) {
        SetLastError(ERROR_TLW_WITH_WSCHILD);
        return nullptr;
    }
    Placement at = Place(child, x, y, width, height);
    // All argument checks are done by now, so the early returns above have nothing to undo.
    Window* w = NewRecord();
    HWND hwnd = w->handle;
    w->windowClass = cls;
    ++cls->windowCount;
    w->proc = cls->info.lpfnWndProc;
    w->style = style & ~WS_VISIBLE;  // shown after WM_CREATE
    w->exStyle = exStyle;
    w->instance = instance;
    w->extraBytes.assign(cls->info.cbWndExtra, 0);
    // Right and bottom are exclusive: 200 by 100 at 10, 20 gives {10, 20, 210, 120}. A child's
    // frame is in its parent's coordinates.
    w->frame = RECT{at.x, at.y, at.x + at.width, at.y + at.height};
    if (child) {
        w->parent = parent;
        // For a child the menu argument carries the control id, not a menu.
        w->id = reinterpret_cast<LONG_PTR>(menu);
        parentRecord->children.push_back(hwnd);
    } else {
        // Without WS_CHILD the parent argument names an owner. If it is itself a child, its
        // top-level window becomes the owner.
        w->owner = parentRecord ? TopLevelOf(parentRecord)->handle : nullptr;
        w->menu = menu;
        w->store = std::make_unique<gdi32::PixelStore>(hwnd, at.width, at.height);
        if (native) {
            w->native = native;
            w->foreign = true;
            w->store->SetNative(native);
        }
        RegisterTopLevel(hwnd);
    }
    // CREATESTRUCTA lists height before width and y before x. The style is the one asked for, with
    // WS_VISIBLE still in it.
    CREATESTRUCTA cs{param,      instance,  menu,
                     parent,     at.height, at.width,
                     at.y,       at.x,      static_cast<LONG>(style),
                     windowName, className, exStyle};
    if (!Send(hwnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs))) {
        // A refused WM_NCCREATE gets WM_NCDESTROY but no WM_DESTROY. The lookup covers a procedure
        // that destroyed the window itself.
        if (FindRecord(hwnd)) {
            Send(hwnd, WM_NCDESTROY, 0, 0);
            FinishRecord(hwnd);
        }
        return nullptr;
    }
    if (Send(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        // From WM_CREATE on, a refusal goes through the full destroy sequence, children included.
        DestroyWindow(hwnd);
        return nullptr;
    }
    if (!FindRecord(hwnd)) {
        return nullptr;  // destroyed while it was being created
    }
    Send(hwnd, WM_SIZE, 0, MAKELPARAM(at.width, at.height));
    Send(hwnd, WM_MOVE, 0, MAKELPARAM(at.x, at.y));
    // Tests the style argument, because the record's own style had WS_VISIBLE removed.
    if ((style & WS_VISIBLE) && FindRecord(hwnd)) {
        ShowWindow(hwnd, SW_SHOW);
    }
    return FindRecord(hwnd) ? hwnd : nullptr;
}

HWND CreateForeignWindow(uint64_t nativeHandle) {
    if (!host::Installed() || !ForeignClass()) {
        return nullptr;
    }
    host::WindowDesc desc;
    desc.flags = host::kWindowForeign;
    desc.foreignHandle = nativeHandle;
    host::NativeId native = host::Current().CreateNativeWindow(desc);
    int width = 0;
    int height = 0;
    if (!native || !host::Current().NativeWindowSize(native, &width, &height)) {
        // The native window exists but its size could not be read. No record owns it yet, so it is
        // released here.
        if (native) {
            host::Current().DestroyNativeWindow(native);
        }
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    // The record takes over the native id, and FinishRecord later hands it back to the host.
    return CreateWindowRecord(0, kForeignClass, "", WS_POPUP | WS_VISIBLE, 0, 0, width, height,
                              nullptr, nullptr, nullptr, nullptr, native);
}

uint32_t NativeWindowOf(HWND hwnd) {
    Window* w = FindRecord(hwnd);
    return w ? w->native : 0;
}

}  // namespace hosted::user32

using namespace hosted::user32;

HWND WINAPI CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x,
                            int y, int width, int height, HWND parent, HMENU menu,
                            HINSTANCE instance, LPVOID param) {
    return CreateWindowRecord(exStyle, className, windowName, style, x, y, width, height, parent,
                              menu, instance, param, 0);
}

BOOL WINAPI DestroyWindow(HWND hwnd) {
    Window* w = FindRecord(hwnd);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    if (w->destroying) {
        return TRUE;  // already on its way (a destroy from inside WM_DESTROY)
    }
    // Windows owned by a top-level window go before it.
    if (!w->parent) {
        for (HWND other : TopLevelWindows()) {
            Window* o = FindRecord(other);
            if (o && o->owner == hwnd) {
                DestroyWindow(other);
            }
        }
        // Destroying owned windows ran their procedures, which may have destroyed this one too.
        // That still counts as success.
        if (!(w = FindRecord(hwnd))) {
            return TRUE;
        }
    }
    // A snapshot of handles, parents before children. Windows created from here on are not in it
    // and are left to FinishRecord.
    std::vector<HWND> subtree = SubtreePreOrder(hwnd);
    for (HWND h : subtree) {
        // The whole subtree is marked before any message goes out, so a procedure that destroys a
        // descendant gets TRUE at once and causes no second round of messages.
        FindRecord(h)->destroying = true;
    }
    // The window disappears first: a shown child leaves its area to its parent.
    if (w->parent && (w->style & WS_VISIBLE)) {
        if (Window* parent = FindRecord(w->parent)) {
            InvalidateArea(parent, &w->frame, true);
        }
    }
    w->style &= ~WS_VISIBLE;
    LeaveSubtree(hwnd);
    if (!w->parent) {
        SyncNative(w);
    }
    // WM_DESTROY goes to the window, then to the windows below it; WM_NCDESTROY the other way.
    for (HWND h : subtree) {
        // A procedure called earlier in the loop may have removed this window.
        if (FindRecord(h)) {
            Send(h, WM_DESTROY, 0, 0);
        }
    }
    // For A holding B and D, with C inside B, WM_DESTROY goes A, B, C, D and WM_NCDESTROY goes D,
    // C, B, A. Each child is thus unlinked before its parent's record is freed.
    for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
        if (FindRecord(*it)) {
            Send(*it, WM_NCDESTROY, 0, 0);
            FinishRecord(*it);
        }
    }
    // What was queued for the windows, and their timers, goes with them.
    for (HWND h : subtree) {
        // Done after the last message, so a timer set during WM_DESTROY goes too. Timers are
        // matched by handle alone, so the freed records are not needed.
        KillTimersOf(h);
    }
    DiscardQueued(subtree);
    return TRUE;
}
