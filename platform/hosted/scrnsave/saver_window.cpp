// The framework's windows: the saver window class, the full-screen, preview and embedded
// windows, and the message loop.
#include "scrnsave/saver_window.h"

#include <string>

#include "scrnsave.h"
#include "scrnsave/foreign_window.h"
#include "scrnsave/saver_session.h"
#include "user32/hosted_user32.h"

namespace scrnsave {
namespace {

// The class procedure of saver windows: the framework's own handling first, then the saver's.
LRESULT CALLBACK SaverWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    SaverSession& session = SaverSession::Current();
    if (hMainWindow == nullptr && (msg == WM_NCCREATE || msg == WM_CREATE)) {
        hMainWindow = hwnd;
    }
    if (msg == WM_DESTROY) {
        session.TakeScreenshot(hwnd);  // what the window shows at the end of the run
    } else if (!fChildPreview && session.InputEndsSaver(msg, lParam)) {
        PostMessageA(hwnd, WM_CLOSE, 0, 0);
    }
    LRESULT result = ScreenSaverProc(hwnd, msg, wParam, lParam);
    if (msg == WM_NCDESTROY && hwnd == hMainWindow)
        hMainWindow = nullptr;
    return result;
}

HWND CreateStandIn() {
    std::string title = SaverName();
    return CreateWindowExA(0, kSaverClass, title.c_str(),
                           WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, CW_USEDEFAULT,
                           CW_USEDEFAULT, kStandInWidth, kStandInHeight, nullptr, nullptr,
                           hMainInstance, nullptr);
}

void BeginPreview() {
    fChildPreview = TRUE;
    SaverSession::Current().SetCoversScreen(false);
}

}  // namespace

std::string SaverName() {
    char name[256] = {};
    if (LoadStringA(hMainInstance, IDS_DESCRIPTION, name, sizeof name) > 0)
        return name;
    char path[4096] = {};
    DWORD length = GetModuleFileNameA(nullptr, path, sizeof path);
    std::string file(path, length < sizeof path ? length : 0);
    return file.substr(file.find_last_of('/') + 1);
}

bool RegisterSaverClass() {
    WNDCLASSA saver{};
    saver.style = CS_VREDRAW | CS_HREDRAW | CS_SAVEBITS | CS_DBLCLKS;
    saver.lpfnWndProc = SaverWindowProc;
    saver.hInstance = hMainInstance;
    saver.hIcon = LoadIconA(hMainInstance, MAKEINTRESOURCEA(ID_APP));  // null when absent
    saver.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    saver.lpszClassName = kSaverClass;
    return RegisterClassA(&saver) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

HWND CreateScreenWindow(const CommandLine& line) {
    fChildPreview = FALSE;
    std::string title = SaverName();
    if (line.window) {
        SaverSession::Current().SetCoversScreen(false);
        int width = line.sizeGiven ? line.width : 1024;
        int height = line.sizeGiven ? line.height : 768;
        // The window plays the screen: the saver sees a desktop of the window's size and shows
        // its full scene, not the preview's.
        hosted::user32::SetDesktopSize(width, height);
        return CreateWindowExA(
            0, kSaverClass, title.c_str(), WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_VISIBLE,
            CW_USEDEFAULT, CW_USEDEFAULT, width, height, nullptr, nullptr, hMainInstance, nullptr);
    }
    // A window the size of the display rather than a full-screen mode: it works on every
    // display, also on bare X servers that have no window manager.
    SaverSession::Current().SetCoversScreen(true);
    host::ScreenInfo screen = host::Current().Screen();
    if (!line.span && line.monitor >= 0 && size_t(line.monitor) < screen.monitors.size()) {
        // One monitor of several: the saver sees a desktop of that monitor's size.
        const host::MonitorRect& monitor = screen.monitors[line.monitor];
        hosted::user32::SetDesktopSize(monitor.width, monitor.height);
        return CreateWindowExA(WS_EX_TOPMOST, kSaverClass, title.c_str(), WS_POPUP | WS_VISIBLE,
                               monitor.x, monitor.y, monitor.width, monitor.height, nullptr,
                               nullptr, hMainInstance, nullptr);
    }
    return CreateWindowExA(WS_EX_TOPMOST, kSaverClass, title.c_str(), WS_POPUP | WS_VISIBLE, 0, 0,
                           GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), nullptr,
                           nullptr, hMainInstance, nullptr);
}

HWND CreatePreviewWindow(uint64_t parent) {
    BeginPreview();
    return parent != 0 ? CreateForeignWindow(parent, kSaverClass, hMainInstance) : CreateStandIn();
}

HWND CreateEmbeddedWindow(uint64_t parent) {
    BeginPreview();
    return CreateForeignWindow(parent, kSaverClass, hMainInstance);
}

int RunMessageLoop() {
    MSG msg{};
    int code = 0;
    while (hMainWindow != nullptr) {
        BOOL got = GetMessageA(&msg, nullptr, 0, 0);
        if (got == 0) {
            code = static_cast<int>(msg.wParam);
            break;
        }
        if (got < 0) {
            code = 1;
            break;
        }
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    // The session may have asked to quit while the saver still runs: let it end properly.
    if (hMainWindow != nullptr && IsWindow(hMainWindow))
        DestroyWindow(hMainWindow);
    ReleaseForeignWindow();
    return code;
}

}  // namespace scrnsave

LRESULT WINAPI DefScreenSaverProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_SETCURSOR:
            if (!fChildPreview && scrnsave::SaverSession::Current().CoversScreen()) {
                SetCursor(nullptr);  // no pointer over the saver
                return TRUE;
            }
            break;
        case WM_SYSCOMMAND:
            if ((wParam & 0xFFF0) == SC_SCREENSAVE)
                return 0;  // it is running already
            break;
        case WM_CLOSE:
            DestroyWindow(hwnd);  // there is no password to verify first
            return 0;
        case WM_DESTROY:
            if (hwnd == hMainWindow)
                PostQuitMessage(0);
            break;
        default:
            break;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}
