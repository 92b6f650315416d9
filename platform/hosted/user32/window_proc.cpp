// Calling window procedures: SendMessageA, CallWindowProcA, DefWindowProcA; and the window
// data reached through messages or the window record: window longs and window text.
#include <algorithm>
#include <cstring>

#include "gdi32/device_context.h"
#include "user32/window_manager.h"

namespace hosted::user32 {

// Delivers messages by calling window procedures directly on the caller's stack and supplies the
// default answers for what a procedure passes on. The text calls become WM_SETTEXT, WM_GETTEXT and
// WM_GETTEXTLENGTH, so a window's own procedure sees them first and the default handler then works
// on the record's text. Window longs are read and written straight in the record, without a
// message; replacing the procedure there redirects the next Send. A procedure may destroy its
// window, so a record pointer must not be used after a message has been sent.
LRESULT Send(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* w = FindRecord(hwnd);
    if (!w || !w->proc) {
        return 0;
    }
    return w->proc(hwnd, message, wParam, lParam);
}

namespace {

// Returns 1 only when a brush filled the client area; a class without a brush gets 0, which tells
// the sender of WM_ERASEBKGND that the background is still not erased.
LRESULT EraseBackground(HWND hwnd, HDC hdc) {
    Window* w = FindRecord(hwnd);
    HBRUSH brush = w ? w->windowClass->info.hbrBackground : nullptr;
    if (!brush) {
        return 0;
    }
    RECT client{0, 0, w->Width(), w->Height()};
    FillRect(hdc, &client, brush);
    return 1;
}

// Truncates to the buffer and counts the characters without the terminator. With the text "Hello"
// and max 5, n is min(5, 4) = 4, the buffer holds "Hell" plus the zero, and 4 is returned.
LRESULT CopyText(Window* w, int max, char* buffer) {
    if (!buffer || max <= 0) {
        return 0;
    }
    int n = std::min<int>(static_cast<int>(w->text.size()), max - 1);
    std::memcpy(buffer, w->text.data(), n);
    buffer[n] = '\0';
    return n;
}

}  // namespace

}  // namespace hosted::user32

using namespace hosted::user32;

// Runs the procedure to its end before returning; nothing passes through the queue. The lookup
// here exists to report a bad handle through the last error, which Send does not do.
LRESULT WINAPI SendMessageA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (!FindRecord(hwnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    return Send(hwnd, msg, wParam, lParam);
}

// Calls the given procedure without looking at the record, so a subclass can pass messages to the
// former procedure that SetWindowLongPtrA returned for GWL_WNDPROC. Going through Send instead
// would call the subclass again.
LRESULT WINAPI CallWindowProcA(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return proc ? proc(hwnd, msg, wParam, lParam) : 0;
}

LRESULT WINAPI DefWindowProcA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    Window* w = FindRecord(hwnd);
    if (!w) {
        return 0;
    }
    switch (msg) {
        case WM_NCCREATE: {
            const auto* cs = reinterpret_cast<const CREATESTRUCTA*>(lParam);
            // The name can be a small integer resource id instead of a pointer; reading that as a
            // string would access an invalid address.
            if (cs && cs->lpszName && !IS_INTRESOURCE(cs->lpszName)) {
                w->text = cs->lpszName;
            }
            return TRUE;
        }
        case WM_CLOSE:
            // The record may be gone after this call, so the case returns without touching w
            // again.
            DestroyWindow(hwnd);
            return 0;
        // The empty BeginPaint and EndPaint pair validates the update region; without it the
        // window would keep being asked to paint.
        case WM_PAINT: {
            PAINTSTRUCT ps;
            BeginPaint(hwnd, &ps);
            EndPaint(hwnd, &ps);
            return 0;
        }
        case WM_ERASEBKGND:
            return EraseBackground(hwnd, reinterpret_cast<HDC>(wParam));
        case WM_SETTEXT:
            w->text = lParam ? reinterpret_cast<const char*>(lParam) : "";
            return TRUE;
        case WM_GETTEXT:
            return CopyText(w, static_cast<int>(wParam), reinterpret_cast<char*>(lParam));
        case WM_GETTEXTLENGTH:
            return static_cast<LRESULT>(w->text.size());
        case WM_SETICON: {
            // One icon serves both sizes. The native window takes it when it is next shown
            // (dialogs set theirs in WM_INITDIALOG, before they appear).
            HICON previous = w->icon;
            w->icon = reinterpret_cast<HICON>(lParam);
            return reinterpret_cast<LRESULT>(previous);
        }
        case WM_GETICON:
            return reinterpret_cast<LRESULT>(w->icon);
        case WM_ACTIVATE:
            // Activate has already stored this window as active when it sends the message, so
            // SetFocus does not activate it a second time.
            if (LOWORD(wParam) != WA_INACTIVE) {
                SetFocus(hwnd);
            }
            return 0;
        case WM_SYSCOMMAND:
            // The low four bits of a system command are reserved for the system, so they are
            // masked off before comparing: 0xF063 still counts as SC_CLOSE (0xF060).
            if ((wParam & 0xFFF0) == SC_CLOSE) {
                Send(hwnd, WM_CLOSE, 0, 0);
            }
            return 0;
        case WM_SYSKEYDOWN:
            // Alt+F4 closes the top-level window.
            if (wParam == 0x73 && (lParam & (LPARAM{1} << 29))) {
                if (Window* top = TopLevelOf(w)) {
                    Send(top->handle, WM_SYSCOMMAND, SC_CLOSE, 0);
                }
            }
            return 0;
        case WM_NCHITTEST: {
            // The non-client area: a menu bar at the top, or the caption.
            POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            POINT o = ScreenOrigin(w);
            if (p.x >= o.x && p.y >= o.y && p.x < o.x + w->Width() && p.y < o.y + w->Height()) {
                return HTCLIENT;
            }
            // o is the client origin, so the top inset lies just above it. With o.y at 120 and an
            // inset of 20, y from 100 to 119 is in the strip and y 99 is not.
            if (p.y < o.y && p.y >= o.y - w->nonClient.top) {
                return w->menu ? HTMENU : HTCAPTION;
            }
            return HTNOWHERE;
        }
        case WM_MOUSEACTIVATE:
            return 1;  // MA_ACTIVATE
        case WM_NCACTIVATE:
            return TRUE;
        default:
            return 0;
    }
}

// Negative indices name fields of the record; indices from 0 up are byte offsets into the extra
// bytes. A result of 0 can be a real value, so only the last error tells a failure apart.
LONG_PTR WINAPI GetWindowLongPtrA(HWND hwnd, int index) {
    Window* w = FindRecord(hwnd);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    switch (index) {
        case GWL_WNDPROC:
            return reinterpret_cast<LONG_PTR>(w->proc);
        case GWL_HINSTANCE:
            return reinterpret_cast<LONG_PTR>(w->instance);
        case GWL_ID:
            return w->id;
        case GWL_STYLE:
            // Going through LONG sign-extends the value: a style with WS_POPUP (0x80000000) set
            // comes back as a negative LONG_PTR.
            return static_cast<LONG>(w->style);
        case GWL_EXSTYLE:
            return static_cast<LONG>(w->exStyle);
        case GWL_USERDATA:
            return w->userData;
        default:
            break;
    }
    // Extra bytes: a pointer-sized value, or a LONG when only four bytes remain.
    size_t size = w->extraBytes.size();
    // The sign test must come first. Cast to size_t, -1 plus 4 wraps round to 3 and would pass the
    // size test.
    if (index < 0 || static_cast<size_t>(index) + sizeof(LONG) > size) {
        SetLastError(ERROR_INVALID_INDEX);
        return 0;
    }
    // With 12 extra bytes and 8-byte pointers, index 0 reads 8 bytes, index 8 reads the last 4 as
    // a LONG, and index 9 has already failed above. memcpy is used because an offset need not be
    // aligned.
    if (static_cast<size_t>(index) + sizeof(LONG_PTR) <= size) {
        LONG_PTR value;
        std::memcpy(&value, &w->extraBytes[index], sizeof value);
        return value;
    }
    LONG value;
    std::memcpy(&value, &w->extraBytes[index], sizeof value);
    return value;
}

LONG_PTR WINAPI SetWindowLongPtrA(HWND hwnd, int index, LONG_PTR value) {
    Window* w = FindRecord(hwnd);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    // Must be read before the switch overwrites the field, since the former value is the result.
    LONG_PTR former = GetWindowLongPtrA(hwnd, index);
    switch (index) {
        case GWL_WNDPROC:
            w->proc = reinterpret_cast<WNDPROC>(value);
            return former;
        case GWL_HINSTANCE:
            w->instance = reinterpret_cast<HINSTANCE>(value);
            return former;
        case GWL_ID:
            w->id = value;
            return former;
        case GWL_STYLE: {
            const DWORD before = w->style;
            w->style = static_cast<DWORD>(value);
            // The XOR leaves WS_VISIBLE set only when that bit flipped, so other style changes do
            // not reach the native window. Unlike ShowWindow, this path sends no WM_SHOWWINDOW.
            if ((before ^ w->style) & WS_VISIBLE) {
                SyncNative(w);
            }
            return former;
        }
        case GWL_EXSTYLE:
            w->exStyle = static_cast<DWORD>(value);
            return former;
        case GWL_USERDATA:
            w->userData = value;
            return former;
        default:
            break;
    }
    size_t size = w->extraBytes.size();
    if (index < 0 || static_cast<size_t>(index) + sizeof(LONG) > size) {
        SetLastError(ERROR_INVALID_INDEX);
        return 0;
    }
    if (static_cast<size_t>(index) + sizeof(LONG_PTR) <= size) {
        std::memcpy(&w->extraBytes[index], &value, sizeof value);
    } else {
        // Only four to seven bytes remain from this offset, so the low 32 bits are stored; writing
        // the full value would run past the end of the vector.
        LONG narrow = static_cast<LONG>(value);
        std::memcpy(&w->extraBytes[index], &narrow, sizeof narrow);
    }
    return former;
}

// Success is whatever the procedure answers to WM_SETTEXT, so a window that handles the message
// itself must return nonzero.
BOOL WINAPI SetWindowTextA(HWND hwnd, LPCSTR text) {
    if (!FindRecord(hwnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    return Send(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : "")) != 0;
}

int WINAPI GetWindowTextA(HWND hwnd, LPSTR buffer, int max) {
    if (!buffer || max <= 0) {
        return 0;
    }
    // Set before anything can fail, so the caller gets a terminated string for a bad handle or
    // when the procedure writes nothing.
    buffer[0] = '\0';
    if (!FindRecord(hwnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    return static_cast<int>(Send(hwnd, WM_GETTEXT, max, reinterpret_cast<LPARAM>(buffer)));
}

// The length leaves out the terminator, so a buffer for GetWindowTextA needs one more character
// than this returns.
int WINAPI GetWindowTextLengthA(HWND hwnd) {
    if (!FindRecord(hwnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    return static_cast<int>(Send(hwnd, WM_GETTEXTLENGTH, 0, 0));
}
