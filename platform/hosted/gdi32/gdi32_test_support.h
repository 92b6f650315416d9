// Test helpers for GDI: windows to draw on, 8-bit DIB sections in memory DCs, and reading what
// windows show.
#pragma once

#include <cstring>
#include <vector>

#include "gdi32/gdi_test_api.h"
#include "windows.h"

namespace gdi32_test {

inline void RegisterPlain(HBRUSH background = nullptr) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.lpszClassName = "plain";
    wc.hbrBackground = background;
    RegisterClassA(&wc);
}

inline HWND Window(int w, int h, DWORD style = WS_POPUP | WS_VISIBLE) {
    return CreateWindowExA(0, "plain", "", style, 0, 0, w, h, nullptr, nullptr, nullptr, nullptr);
}

inline HWND ChildWindow(HWND parent, int x, int y, int w, int h) {
    return CreateWindowExA(0, "plain", "", WS_CHILD | WS_VISIBLE, x, y, w, h, parent, nullptr,
                           nullptr, nullptr);
}

// An 8-bit DIB section selected into its own memory DC.
struct Dib {
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ former = nullptr;
    uint8_t* bits = nullptr;
    int width = 0;
    int height = 0;
    int stride = 0;

    // height > 0: bottom-up rows, as the stage makes them.
    Dib(int w, int h, const RGBQUAD* colors) : width(w), height(h < 0 ? -h : h) {
        struct {
            BITMAPINFOHEADER header;
            RGBQUAD colors[256];
        } info{};
        info.header.biSize = sizeof(BITMAPINFOHEADER);
        info.header.biWidth = w;
        info.header.biHeight = h;
        info.header.biPlanes = 1;
        info.header.biBitCount = 8;
        std::memcpy(info.colors, colors, sizeof info.colors);
        HDC screen = GetDC(nullptr);
        dc = CreateCompatibleDC(screen);
        ReleaseDC(nullptr, screen);
        void* p = nullptr;
        bitmap = CreateDIBSection(dc, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, &p,
                                  nullptr, 0);
        bits = static_cast<uint8_t*>(p);
        former = SelectObject(dc, bitmap);
        stride = (w + 3) & ~3;
        topDown = h < 0;
    }
    ~Dib() {
        SelectObject(dc, former);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    bool topDown = false;
    // Pixel at displayed (x, y).
    uint8_t& At(int x, int y) { return bits[(topDown ? y : height - 1 - y) * stride + x]; }
    void Fill(uint8_t index) { std::memset(bits, index, static_cast<size_t>(stride) * height); }
};

// A colour table where entry i is (i, 255 - i, i / 2).
inline std::vector<RGBQUAD> Ramp() {
    std::vector<RGBQUAD> c(256);
    for (int i = 0; i < 256; ++i) {
        c[i] =
            RGBQUAD{static_cast<BYTE>(i / 2), static_cast<BYTE>(255 - i), static_cast<BYTE>(i), 0};
    }
    return c;
}

inline uint32_t RgbOf(const RGBQUAD& q) {
    return (uint32_t{q.rgbRed} << 16) | (uint32_t{q.rgbGreen} << 8) | q.rgbBlue;
}

inline uint32_t Pixel(HWND hwnd, int x, int y) {
    uint32_t rgb = 0xDEADBEEF;
    hosted::gdi32::WindowPixel(hwnd, x, y, &rgb);
    return rgb;
}

// Copies the whole DIB to (x, y) of the window.
inline BOOL Blit(HWND hwnd, Dib& dib, int x = 0, int y = 0) {
    HDC dc = GetDC(hwnd);
    BOOL ok = BitBlt(dc, x, y, dib.width, dib.height, dib.dc, 0, 0, SRCCOPY);
    ReleaseDC(hwnd, dc);
    return ok;
}

}  // namespace gdi32_test
