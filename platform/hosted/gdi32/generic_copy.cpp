// The copies that are not on the hot path: between memory DCs, from windows, and from 16-,
// 24- and 32-bit bitmaps to windows, pixel by pixel through RGB.
#include "gdi32/generic_copy.h"

#include <cstring>
#include <vector>

#include "gdi32/convert_rows.h"
#include "gdi32/gdi_objects.h"
#include "gdi32/pixel_store.h"
#include "gdi32/store_paint.h"
#include "gdi32/system_palette.h"
#include "user32/window_store.h"

namespace hosted::gdi32 {

bool ReadPixel(DeviceContext* dc, int x, int y, uint32_t* rgb) {
    if (dc->kind == DcKind::Memory) {
        Bitmap* b = FindBitmap(dc->bitmap);
        if (!b || x < 0 || y < 0 || x >= b->width || y >= b->height) {
            return false;
        }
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
    if (x < 0 || y < 0 || x >= t.window->Width() || y >= t.window->Height() || sx < 0 ||
        sy < 0 || sx >= t.store->Width() || sy >= t.store->Height()) {
        return false;
    }
    *rgb = t.store->Rgb()[static_cast<size_t>(sy) * t.store->Pitch() + sx];
    return true;
}

namespace {

// Writes RGB pixels into a memory DC's bitmap (the nearest colour for 8 bits).
void WriteBitmap(Bitmap* b, int x, int y, const uint32_t* rgb, int pitch, int w, int h) {
    for (int row = 0; row < h; ++row) {
        int ty = y + row;
        if (ty < 0 || ty >= b->height) {
            continue;
        }
        for (int col = 0; col < w; ++col) {
            int tx = x + col;
            if (tx < 0 || tx >= b->width) {
                continue;
            }
            uint32_t c = rgb[static_cast<size_t>(row) * pitch + col];
            uint8_t* p = b->Row(ty) + tx * (b->bitCount / 8);
            uint8_t r = (c >> 16) & 0xFF;
            uint8_t g = (c >> 8) & 0xFF;
            uint8_t bl = c & 0xFF;
            switch (b->bitCount) {
                case 8: {
                    PALETTEENTRY entries[256];
                    for (int i = 0; i < 256; ++i) {
                        entries[i] = PALETTEENTRY{b->colors[i].rgbRed, b->colors[i].rgbGreen,
                                                  b->colors[i].rgbBlue, 0};
                    }
                    *p = static_cast<uint8_t>(NearestEntry(entries, b->colorCount, c));
                    break;
                }
                case 16: {
                    uint16_t v = static_cast<uint16_t>((r >> 3) << 10 | (g >> 3) << 5 | bl >> 3);
                    std::memcpy(p, &v, 2);
                    break;
                }
                case 24:
                    p[0] = bl;
                    p[1] = g;
                    p[2] = r;
                    break;
                default:
                    p[0] = bl;
                    p[1] = g;
                    p[2] = r;
                    p[3] = 0;
                    break;
            }
        }
    }
}

}  // namespace

// Every copy other than bitmap-to-window: read the source as RGB, write the destination.
bool GenericCopy(DeviceContext* dst, int x, int y, int w, int h, DeviceContext* src, int sx,
                 int sy) {
    std::vector<uint32_t> rgb(static_cast<size_t>(w) * h, 0);
    std::vector<uint8_t> have(rgb.size(), 0);
    for (int row = 0; row < h; ++row) {
        for (int col = 0; col < w; ++col) {
            size_t i = static_cast<size_t>(row) * w + col;
            have[i] = ReadPixel(src, sx + col, sy + row, &rgb[i]);
        }
    }
    if (dst->kind == DcKind::Memory) {
        Bitmap* b = FindBitmap(dst->bitmap);
        if (!b || b->stock) {
            return false;
        }
        // Only the pixels that the source holds are written.
        for (int row = 0; row < h; ++row) {
            for (int col = 0; col < w; ++col) {
                size_t i = static_cast<size_t>(row) * w + col;
                if (have[i]) {
                    WriteBitmap(b, x + col, y + row, &rgb[i], 1, 1, 1);
                }
            }
        }
        return true;
    }
    DrawTarget target;
    if (!ResolveTarget(dst, &target)) {
        return dst->kind == DcKind::Screen;
    }
    WriteRgbBlock(&target, target.origin.x + x, target.origin.y + y, rgb.data(), w, w, h);
    return true;
}

}  // namespace hosted::gdi32
