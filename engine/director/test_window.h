// Test support for the stage's tests (director, renderer and blit tests): a shown top-level
// window of a given client size, and what the headless backend shows of it.
#pragma once

#include <cstdint>

#include "headless/headless.h"
#include "platform/windows.h"
#include "user32/window_store.h"

class TestWindow {
public:
    TestWindow(int width, int height) {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = DefWindowProcA;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "VelmoraStageTest";
        RegisterClassA(&wc);  // a second registration is no failure
        hwnd_ = CreateWindowExA(0, "VelmoraStageTest", "stage", WS_POPUP | WS_VISIBLE, 0, 0, width,
                                height, nullptr, nullptr, wc.hInstance, nullptr);
    }
    ~TestWindow() {
        if (IsWindow(hwnd_)) {
            DestroyWindow(hwnd_);
        }
    }
    TestWindow(const TestWindow&) = delete;
    TestWindow& operator=(const TestWindow&) = delete;

    HWND hwnd() const { return hwnd_; }

    // The headless record of what the window shows (0x00RRGGBB pixels), or null.
    const headless::WindowRecord* Shown() const {
        const hosted::user32::Window* w = hosted::user32::FindRecord(hwnd_);
        return w && w->native ? headless::Current()->Window(w->native) : nullptr;
    }

    // The colour the window shows at (x, y) as 0x00RRGGBB, or all ones when unknown.
    uint32_t ShownPixel(int x, int y) const {
        const headless::WindowRecord* r = Shown();
        if (!r || x < 0 || y < 0 || x >= r->width || y >= r->height) {
            return 0xFFFFFFFFu;
        }
        return r->pixels[static_cast<size_t>(y) * r->width + x];
    }

private:
    HWND hwnd_ = nullptr;
};

// 0x00RRGGBB of a colour entry.
inline uint32_t Rgb32(const RGBQUAD& c) {
    return uint32_t{c.rgbRed} << 16 | uint32_t{c.rgbGreen} << 8 | c.rgbBlue;
}
