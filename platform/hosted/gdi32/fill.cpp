// FillRect and GetPixel.
#include <algorithm>
#include <cstring>

#include "gdi32/device_context.h"
#include "gdi32/gdi_objects.h"
#include "gdi32/store_paint.h"
#include "gdi32/system_palette.h"

using namespace hosted::gdi32;

namespace {

// Fills a rectangle of a memory DC's bitmap with the nearest colour it holds.
void FillBitmap(Bitmap* b, const RECT& rect, uint32_t rgb) {
    // Clipping to the bitmap keeps every write below inside its rows: on an 8 x 8 bitmap, {-5, 0,
    // 10, 10} becomes {0, 0, 8, 8}.
    RECT r = hosted::user32::Intersect(rect, RECT{0, 0, b->width, b->height});
    if (hosted::user32::IsEmpty(r)) {
        return;
    }
    const int bytes = b->bitCount / 8;
    // Blue comes first, the byte order of 24- and 32-bit DIB pixels. The 8- and 16-bit cases below
    // overwrite the front of this array, and the copy loop takes only `bytes` of it.
    uint8_t pixel[4] = {static_cast<uint8_t>(rgb & 0xFF), static_cast<uint8_t>((rgb >> 8) & 0xFF),
                        static_cast<uint8_t>((rgb >> 16) & 0xFF), 0};
    if (b->bitCount == 8) {
        PALETTEENTRY entries[256];
        for (int i = 0; i < 256; ++i) {
            entries[i] =
                PALETTEENTRY{b->colors[i].rgbRed, b->colors[i].rgbGreen, b->colors[i].rgbBlue, 0};
        }
        // The count passed is at least 1, even for a bitmap whose colorCount is 0.
        pixel[0] = static_cast<uint8_t>(NearestEntry(entries, std::max(b->colorCount, 1), rgb));
    } else if (b->bitCount == 16) {
        // Packs 5-5-5 by dropping the low three bits of each channel: 0xFF8000 gives 31 << 10 | 16
        // << 5 | 0 = 0x7E00.
        uint16_t v =
            static_cast<uint16_t>((pixel[2] >> 3) << 10 | (pixel[1] >> 3) << 5 | pixel[0] >> 3);
        std::memcpy(pixel, &v, 2);
    }
    for (LONG y = r.top; y < r.bottom; ++y) {
        uint8_t* row = b->Row(y) + r.left * bytes;
        for (LONG x = 0; x < r.right - r.left; ++x) {
            std::memcpy(row + x * bytes, pixel, bytes);
        }
    }
}

}  // namespace

int WINAPI FillRect(HDC hdc, const RECT* rect, HBRUSH brush) {
    DeviceContext* dc = FindDC(hdc);
    if (!dc || !rect) {
        return 0;
    }
    bool isNull = false;
    COLORREF color = ResolveBrush(brush, &isNull);
    // ResolveBrush reports null both for a real null brush and for a handle that names no brush.
    // The second lookup tells them apart: 1 with nothing drawn, or 0.
    if (isNull) {
        return FindBrush(brush) ? 1 : 0;
    }
    if (dc->kind == DcKind::Memory) {
        Bitmap* b = FindBitmap(dc->bitmap);
        // StockBitmap hands out one shared object, so its pixel is left alone and the call still
        // returns 1.
        if (b && !b->stock) {
            FillBitmap(b, *rect, ToRgb(color));
        }
        return 1;
    }
    DrawTarget target;
    if (!ResolveTarget(dc, &target)) {
        return dc->kind == DcKind::Screen ? 1 : 0;
    }
    // The caller's rectangle is relative to the DC; adding the target's origin turns it into store
    // coordinates.
    FillStore(&target, hosted::user32::Offset(*rect, target.origin.x, target.origin.y),
              ResolveColor(dc, color));
    return 1;
}

COLORREF WINAPI GetPixel(HDC hdc, int x, int y) {
    DeviceContext* dc = FindDC(hdc);
    uint32_t rgb;
    if (!dc || !ReadPixel(dc, x, y, &rgb)) {
        return CLR_INVALID;
    }
    return ToColorRef(rgb);
}
