// The Windows framework's saver window: its class, the full-screen and preview windows,
// closing on input, and DefScreenSaverProc.
#include <windows.h>
#include <scrnsave.h>

#include "platform/windows/scrnsave/framework.h"

namespace winsaver {
namespace {

// Input that ends a saver covering the screen: a key, a button, leaving the application, or
// a pointer move of more than a few pixels from where it was first seen.
bool InputEndsSaver(UINT msg, WPARAM wParam, LPARAM lParam) {
    Session& s = TheSession();
    if (!s.coversScreen) {
        return false;
    }
    switch (msg) {
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN:
            return true;
        case WM_ACTIVATEAPP:
            return wParam == FALSE;
        case WM_MOUSEMOVE: {
            const POINT p{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
            if (!s.pointerSeen) {
                s.pointerSeen = true;
                s.pointer = p;
                return false;
            }
            return abs(p.x - s.pointer.x) > kMoveThreshold ||
                   abs(p.y - s.pointer.y) > kMoveThreshold;
        }
        default:
            return false;
    }
}

// The class procedure: the framework's own handling first, then the saver's.
LRESULT CALLBACK SaverWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (hMainWindow == nullptr && (msg == WM_NCCREATE || msg == WM_CREATE)) {
        hMainWindow = hwnd;
    }
    if (InputEndsSaver(msg, wParam, lParam)) {
        PostMessageA(hwnd, WM_CLOSE, 0, 0);
    }
    const LRESULT result = ScreenSaverProc(hwnd, msg, wParam, lParam);
    if (msg == WM_NCDESTROY && hwnd == hMainWindow) {
        hMainWindow = nullptr;
    }
    return result;
}

}  // namespace

void SaverName(char* name, int size) {
    if (LoadStringA(hMainInstance, IDS_DESCRIPTION, name, size) <= 0) {
        lstrcpynA(name, "Screen saver", size);
    }
}

bool RegisterSaverClass() {
    WNDCLASSA saver{};
    saver.style = CS_VREDRAW | CS_HREDRAW | CS_SAVEBITS | CS_DBLCLKS;
    saver.lpfnWndProc = SaverWindowProc;
    saver.hInstance = hMainInstance;
    saver.hIcon = LoadIconA(hMainInstance, MAKEINTRESOURCEA(ID_APP));
    saver.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    saver.lpszClassName = kSaverClass;
    return RegisterClassA(&saver) != 0;
}

HWND CreateScreenWindow() {
    Session& s = TheSession();
    fChildPreview = FALSE;
    char title[64];
    SaverName(title, sizeof title);
    if (s.line.headless) {
        // A window of the given client size at the top left, which input does not close: the
        // run ends after its frames.
        RECT r{0, 0, s.line.width, s.line.height};
        AdjustWindowRectEx(&r, WS_POPUP, FALSE, 0);
        return CreateWindowExA(0, kSaverClass, title, WS_POPUP | WS_VISIBLE, 0, 0,
                               r.right - r.left, r.bottom - r.top, nullptr, nullptr,
                               hMainInstance, nullptr);
    }
    s.coversScreen = true;
    const int x = GetSystemMetrics(SM_XVIRTUALSCREEN);
    const int y = GetSystemMetrics(SM_YVIRTUALSCREEN);
    return CreateWindowExA(WS_EX_TOPMOST, kSaverClass, title, WS_POPUP | WS_VISIBLE, x, y,
                           GetSystemMetrics(SM_CXVIRTUALSCREEN),
                           GetSystemMetrics(SM_CYVIRTUALSCREEN), nullptr, nullptr, hMainInstance,
                           nullptr);
}

HWND CreatePreviewWindow(HWND parent) {
    if (!IsWindow(parent)) {
        return nullptr;
    }
    fChildPreview = TRUE;
    RECT r;
    GetClientRect(parent, &r);
    char title[64];
    SaverName(title, sizeof title);
    return CreateWindowExA(0, kSaverClass, title, WS_CHILD | WS_VISIBLE, 0, 0, r.right, r.bottom,
                           parent, nullptr, hMainInstance, nullptr);
}

}  // namespace winsaver

LRESULT WINAPI DefScreenSaverProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_SETCURSOR:
            if (winsaver::TheSession().coversScreen) {
                SetCursor(nullptr);  // no pointer over the saver
                return TRUE;
            }
            break;
        case WM_SYSCOMMAND:
            if ((wParam & 0xFFF0) == SC_SCREENSAVE) {
                return 0;  // it is running already
            }
            break;
        case WM_CLOSE:
            DestroyWindow(hwnd);  // no password to verify first
            return 0;
        case WM_DESTROY:
            if (hwnd == hMainWindow) {
                PostQuitMessage(0);
            }
            break;
        default:
            break;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}
