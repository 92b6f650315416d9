// The copies that are not on the hot path: between memory DCs, from windows, and from 16-,
// 24- and 32-bit bitmaps to windows, pixel by pixel through RGB.
#include "gdi32/generic_copy.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "gdi32/convert_rows.h"
#include "gdi32/gdi_objects.h"
#include "gdi32/pixel_store.h"
#include "gdi32/store_paint.h"
#include "gdi32/system_palette.h"
#include "user32/window_store.h"

namespace hosted::gdi32 {

// Copies rectangles between DCs by way of a temporary block of 0x00RRGGBB pixels. GenericCopy
// clips the request to the source, fills the block through ReadPixel, then hands it to WriteBitmap
// for a memory DC or to WriteRgbBlock for a window. As the whole block is read before anything is
// written, source and destination may overlap. ReadPixel serves single reads too; when it returns
// false it leaves the output value untouched.
bool ReadPixel(DeviceContext* dc, int x, int y, uint32_t* rgb) {
    if (dc->kind == DcKind::Memory) {
        Bitmap* b = FindBitmap(dc->bitmap);
        if (!b || x < 0 || y < 0 || x >= b->width || y >= b->height) {
            return false;
        }
        // Row allows for bottom-up storage, and bitCount / 8 gives 1, 2, 3 or 4 bytes per pixel.
        const uint8_t* p = b->Row(y) + x * (b->bitCount / 8);
        switch (b->bitCount) {
            case 8:
                *rgb = b->RgbTable()[*p];
                break;
            case 16:
                ConvertRow16(p, rgb, 1);
                break;
            case 24:
                ConvertRow24(p, rgb, 1);
                break;
            default:
                ConvertRow32(p, rgb, 1);
                break;
        }
        return true;
    }
    DrawTarget t;
    if (!ResolveTarget(dc, &t)) {
        return false;
    }
    int sx = t.origin.x + x;
    int sy = t.origin.y + y;
    // x and y are checked against the window, sx and sy against the store. Both are needed, since
    // a child can reach past the store, and a point outside the child can still lie inside it.
    if (x < 0 || y < 0 || x >= t.window->Width() || y >= t.window->Height() || sx < 0 || sy < 0 ||
        sx >= t.store->Width() || sy >= t.store->Height()) {
        return false;
    }
    *rgb = t.store->Rgb()[static_cast<size_t>(sy) * t.store->Pitch() + sx];
    return true;
}

namespace {

// Writes RGB pixels into a memory DC's bitmap (the nearest colour for 8 bits).
void WriteBitmap(Bitmap* b, int x, int y, const uint32_t* rgb, int pitch, int w, int h) {
    PALETTEENTRY entries[256];
    for (int i = 0; i < 256; ++i) {
        entries[i] =
            PALETTEENTRY{b->colors[i].rgbRed, b->colors[i].rgbGreen, b->colors[i].rgbBlue, 0};
    }
    // The top byte is set, which no 0x00RRGGBB colour has, so the first pixel does not match and
    // gets a real search.
    uint32_t lastRgb = 0xFFFFFFFF;
    uint8_t lastIndex = 0;
    const int bytes = b->bitCount / 8;
    for (int row = 0; row < h; ++row) {
        int ty = y + row;
        // Destination clipping happens here, row by row and column by column. Skipped pixels do
        // not shift the others, because the source index uses `row` and `col`.
        if (ty < 0 || ty >= b->height) {
            continue;
        }
        for (int col = 0; col < w; ++col) {
            int tx = x + col;
            if (tx < 0 || tx >= b->width) {
                continue;
            }
            uint32_t c = rgb[static_cast<size_t>(row) * pitch + col];
            uint8_t* p = b->Row(ty) + tx * bytes;
            uint8_t r = (c >> 16) & 0xFF;
            uint8_t g = (c >> 8) & 0xFF;
            uint8_t bl = c & 0xFF;
            switch (b->bitCount) {
                case 8:
                    // Remembering the last match saves a palette search for each pixel in a run of
                    // one colour.
                    if (c != lastRgb) {
                        lastRgb = c;
                        lastIndex = static_cast<uint8_t>(
                            NearestEntry(entries, std::max(b->colorCount, 1), c));
                    }
                    *p = lastIndex;
                    break;
                case 16: {
                    // 5-5-5 keeps the top five bits per channel: 0x0AC81E gives 1 << 10 | 25 << 5
                    // | 3 = 0x0723.
                    uint16_t v = static_cast<uint16_t>((r >> 3) << 10 | (g >> 3) << 5 | bl >> 3);
                    std::memcpy(p, &v, 2);
                    break;
                }
                default:
                    p[0] = bl;
                    p[1] = g;
                    p[2] = r;
                    // At 24 bits the fourth byte belongs to the next pixel or lies past the row's
                    // pixels, so only 32-bit pixels get it cleared.
                    if (bytes == 4) {
                        p[3] = 0;
                    }
                    break;
            }
        }
    }
}

// The size of what a DC can be read from; false for the screen.
bool SourceSize(DeviceContext* dc, int* w, int* h) {
    if (dc->kind == DcKind::Memory) {
        Bitmap* b = FindBitmap(dc->bitmap);
        if (!b) {
            return false;
        }
        *w = b->width;
        *h = b->height;
        return true;
    }
    DrawTarget t;
    if (!ResolveTarget(dc, &t)) {
        return false;
    }
    *w = t.window->Width();
    *h = t.window->Height();
    return true;
}

}  // namespace

bool GenericCopy(DeviceContext* dst, int x, int y, int w, int h, DeviceContext* src, int sx,
                 int sy) {
    int srcW;
    int srcH;
    if (!SourceSize(src, &srcW, &srcH)) {
        return false;
    }
    // Only the part of the rectangle that the source holds is copied.
    if (sx < 0) {
        // x and w must be adjusted before sx is zeroed. With x = 10, w = 8 and sx = -3, the copy
        // becomes x = 13, w = 5, sx = 0, so the remaining pixels land where they would have
        // anyway.
        x -= sx;
        w += sx;
        sx = 0;
    }
    if (sy < 0) {
        y -= sy;
        h += sy;
        sy = 0;
    }
    // A start beyond the source makes the size negative, and the next test catches it.
    w = std::min(w, srcW - sx);
    h = std::min(h, srcH - sy);
    if (w <= 0 || h <= 0) {
        // An empty copy counts as success, and the destination is not looked at.
        return true;
    }
    // Pixels that ReadPixel refuses, such as parts of a source window outside its store, stay 0
    // and are copied as black.
    std::vector<uint32_t> rgb(static_cast<size_t>(w) * h, 0);
    for (int row = 0; row < h; ++row) {
        for (int col = 0; col < w; ++col) {
            ReadPixel(src, sx + col, sy + row, &rgb[static_cast<size_t>(row) * w + col]);
        }
    }
    if (dst->kind == DcKind::Memory) {
        Bitmap* b = FindBitmap(dst->bitmap);
        // The shared stock bitmap is refused as a destination, and here, unlike in FillRect, that
        // is reported as failure.
        if (!b || b->stock) {
            return false;
        }
        WriteBitmap(b, x, y, rgb.data(), w, w, h);
        return true;
    }
    DrawTarget target;
    if (!ResolveTarget(dst, &target)) {
        // A screen DC with no target to draw on counts as success with nothing drawn; other kinds
        // fail.
        return dst->kind == DcKind::Screen;
    }
    WriteRgbBlock(&target, target.origin.x + x, target.origin.y + y, rgb.data(), w, w, h);
    return true;
}

}  // namespace hosted::gdi32
