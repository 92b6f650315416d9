// The framework's hooks for the saver's loops: sleeping until the next frame is due, counting
// frames for --frames, the --screenshot picture, the --seed, and the password check that never
// happens.
#include <windows.h>
#include <scrnsave.h>

#include <cstdio>
#include <vector>

#include "platform/scrnsave_hooks.h"
#include "platform/windows/scrnsave/framework.h"
#include "platform/windows/scrnsave/png_file.h"

namespace winsaver {

bool SaveWindowPicture(HWND window, const char* path) {
    RECT r;
    if (!GetClientRect(window, &r) || r.right <= 0 || r.bottom <= 0) {
        return false;
    }
    const int width = r.right;
    const int height = r.bottom;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HDC screen = GetDC(window);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP section = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    bool saved = false;
    if (memory != nullptr && section != nullptr) {
        HGDIOBJ old = SelectObject(memory, section);
        // A window inside another program's window may refuse to be read through its own DC:
        // the screen shows the same pixels.
        POINT origin{0, 0};
        ClientToScreen(window, &origin);
        HDC desktop = GetDC(nullptr);
        const bool copied =
            BitBlt(memory, 0, 0, width, height, screen, 0, 0, SRCCOPY) ||
            BitBlt(memory, 0, 0, width, height, desktop, origin.x, origin.y, SRCCOPY);
        ReleaseDC(nullptr, desktop);
        if (copied) {
            GdiFlush();
            std::vector<uint32_t> pixels(static_cast<const uint32_t*>(bits),
                                         static_cast<const uint32_t*>(bits) +
                                             static_cast<size_t>(width) * height);
            for (uint32_t& p : pixels) {
                p &= 0x00FFFFFF;
            }
            saved = WritePng(path, pixels.data(), width, height, width);
        }
        SelectObject(memory, old);
    }
    if (section != nullptr) {
        DeleteObject(section);
    }
    if (memory != nullptr) {
        DeleteDC(memory);
    }
    ReleaseDC(window, screen);
    return saved;
}

}  // namespace winsaver

void WINAPI ScreenSaverNextFrameDue(HWND, DWORD dueTick) {
    winsaver::Session& s = winsaver::TheSession();
    s.dueTick = dueTick;
    s.dueAnnounced = true;
}

// The thread sleeps until input, a posted message or a timer arrives, or the announced frame
// is due; the saver's loop then polls as it always does. A reached due tick is spent: until the
// next announcement nothing sleeps.
static void SleepUntilDue(winsaver::Session& s) {
    if (!s.dueAnnounced) {
        return;
    }
    const LONG left = static_cast<LONG>(s.dueTick - GetTickCount());
    if (left <= 0) {
        s.dueAnnounced = false;
        return;
    }
    MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(left), QS_ALLINPUT);
}

void WINAPI ScreenSaverIdle(HWND) {
    SleepUntilDue(winsaver::TheSession());
}

void WINAPI ScreenSaverFrameDone(HWND window) {
    winsaver::Session& s = winsaver::TheSession();
    HWND target = window != nullptr ? window : hMainWindow;
    if (s.line.frames <= 0 || target == nullptr || ++s.framesDone != s.line.frames) {
        SleepUntilDue(s);
        return;
    }
    if (!s.line.screenshot.empty() &&
        !winsaver::SaveWindowPicture(target, s.line.screenshot.c_str())) {
        std::fprintf(stderr, "cannot write %s\n", s.line.screenshot.c_str());
    }
    PostMessageA(target, WM_CLOSE, 0, 0);
}

BOOL WINAPI ScreenSaverSeed(unsigned* seed) {
    const winsaver::Session& s = winsaver::TheSession();
    if (!s.line.seedGiven) {
        return FALSE;
    }
    *seed = s.line.seed;
    return TRUE;
}

BOOL WINAPI ScreenSaverRunSetting(int which, LONG* value) {
    const winsaver::Session& s = winsaver::TheSession();
    if (which < 0 || which > 2 || !s.line.settingGiven[which]) {
        return FALSE;
    }
    *value = static_cast<LONG>(s.line.setting[which]);
    return TRUE;
}

BOOL WINAPI ScreenSaverVerifyingPassword() {
    return FALSE;
}
