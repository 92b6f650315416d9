// mBitmap's solid fill of rectangles and the 1:1 copy of a surface rectangle to a window.
#include <algorithm>
#include <cstring>

#include "engine/bitmap/bitmap.h"
#include "engine/blit/blit_rows.h"

// Each rectangle is cut to the rows of the surface: the right edge may reach into the row
// padding (the stage widens dirty rectangles to whole 32-bit words) but never beyond a row.
void mBitmap::FillRects(DWORD index, const RECT* rects, LONG count) {
    if (!rects || surface.bitsPerPixel != 8) {
        return;
    }
    const uint8_t value = static_cast<uint8_t>(index);
    for (LONG i = 0; i < count; ++i) {
        const LONG left = std::max<LONG>(rects[i].left, 0);
        const LONG top = std::max<LONG>(rects[i].top, 0);
        const LONG right = std::min<LONG>(rects[i].right, surface.stride);
        const LONG bottom = std::min<LONG>(rects[i].bottom, surface.height);
        if (left >= right || top >= bottom) {
            continue;
        }
        BYTE* row = surface.topRow + static_cast<ptrdiff_t>(top) * surface.pitch + left;
        blit::FillRect(row, surface.pitch, static_cast<size_t>(right - left), bottom - top, value);
    }
}

void mBitmap::DrawToWindow(HDC hdc, const RECT* rect, LONG sourceX, LONG sourceY) {
    if (!rect) {
        return;
    }
    const LONG width = rect->right - rect->left;
    const LONG height = rect->bottom - rect->top;
    if (width <= 0 || height <= 0) {
        return;
    }
    if (surface.memoryDC) {
        BitBlt(hdc, rect->left, rect->top, width, height, surface.memoryDC, sourceX, sourceY,
               SRCCOPY);
        return;
    }
    if (!drawHeader) {
        return;  // the empty state has nothing to show
    }
    // The packed header always describes bottom-up rows, whose source rectangle is counted
    // from the bottom row. A top-down surface is drawn through a copy of the header with a
    // negative height, whose rows count from the top.
    if (!surface.topDown) {
        StretchDIBits(hdc, rect->left, rect->top, width, height, sourceX,
                      surface.height - sourceY - height, width, height, surface.pixels, drawHeader,
                      DIB_RGB_COLORS, SRCCOPY);
        return;
    }
    struct {
        BITMAPINFOHEADER header;
        RGBQUAD colors[256];
    } topDown = {};
    const int entries = surface.bitsPerPixel <= 8 ? 1 << surface.bitsPerPixel : 0;
    std::memcpy(&topDown, drawHeader, sizeof(BITMAPINFOHEADER) + entries * sizeof(RGBQUAD));
    topDown.header.biHeight = -surface.height;
    StretchDIBits(hdc, rect->left, rect->top, width, height, sourceX, sourceY, width, height,
                  surface.pixels, reinterpret_cast<BITMAPINFO*>(&topDown), DIB_RGB_COLORS, SRCCOPY);
}
