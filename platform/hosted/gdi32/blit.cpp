// BitBlt, StretchDIBits (1:1) and SetDIBitsToDevice. The hot path copies an 8-bit bitmap to a
// window: one table lookup per pixel into the store's RGB plane, plus the index plane (hardware
// indices on a palette display; on a true-colour display the logical-palette indices that a
// later palette animation recolours) - rows at a time, with no allocation per call.
#include <algorithm>
#include <cstring>
#include <vector>

#include "gdi32/convert_rows.h"
#include "gdi32/convert_rows8.h"
#include "gdi32/device_context.h"
#include "gdi32/dib_section.h"
#include "gdi32/gdi_objects.h"
#include "gdi32/generic_copy.h"
#include "gdi32/pixel_store.h"
#include "gdi32/store_paint.h"
#include "gdi32/system_palette.h"
#include "user32/window_store.h"

namespace hosted::gdi32 {
namespace {

// Reused by every copy, so that the hot path allocates nothing after the first call.
DrawTarget& Scratch() {
    static auto* target = new DrawTarget;
    return *target;
}

// Brings an 8-bit bitmap's tables up to date for the palette of the destination DC.
void PrepareTables(Bitmap* bitmap, Palette* palette) {
    Display& d = TheDisplay();
    BlitTables& t = bitmap->tables;
    if (t.valid && t.paletteId == palette->id && t.paletteStamp == palette->stamp &&
        t.colorStamp == bitmap->colorStamp && t.displayStamp == d.stamp) {
        return;
    }
    const uint32_t* colors = bitmap->RgbTable();
    const int n = static_cast<int>(palette->entries.size());
    const bool mapped = palette->realized && palette->hardwareMap.size() == size_t(n);
    bool identity = true;
    for (int i = 0; i < 256; ++i) {
        uint32_t c = colors[i];
        int logical = i < n && EntryRgb(palette->entries[i]) == c
                          ? i
                          : NearestEntry(palette->entries.data(), n, c);
        if (d.palette) {
            int hw = mapped ? palette->hardwareMap[logical] : NearestHardware(c);
            t.index[i] = static_cast<uint8_t>(hw);
            t.rgb[i] = d.hardwareRgb[hw];
        } else {
            t.index[i] = static_cast<uint8_t>(logical);
            t.rgb[i] = c;
        }
        identity = identity && t.index[i] == i;
    }
    t.identity = identity;
    t.paletteId = palette->id;
    t.paletteStamp = palette->stamp;
    t.colorStamp = bitmap->colorStamp;
    t.displayStamp = d.stamp;
    t.valid = true;
}

// Copies the 8-bit source rectangle at (sx, sy) to `piece` of the store: RGB through the
// table, and on a palette display the hardware indices too.
void CopyIndexed(Bitmap* bitmap, int sx, int sy, PixelStore* store, const RECT& piece,
                 bool palette) {
    const BlitTables& t = bitmap->tables;
    const int w = piece.right - piece.left;
    const RowConverter8 convert(t.rgb.data(), int64_t{w} * (piece.bottom - piece.top),
                                store->DrawsOnWindow());
    for (LONG y = piece.top; y < piece.bottom; ++y) {
        const uint8_t* src = bitmap->Row(sy + (y - piece.top)) + sx;
        size_t at = static_cast<size_t>(y) * store->Pitch() + piece.left;
        convert.Row(src, store->Rgb() + at, w);
        if (palette) {
            if (t.identity) {
                std::memcpy(store->Indices() + at, src, w);
            } else {
                TranslateRow8(src, store->Indices() + at, w, t.index.data());
            }
        }
    }
}

// Copies a 16-, 24- or 32-bit source rectangle through plain colours.
void CopyDirect(Bitmap* bitmap, int sx, int sy, DrawTarget* target, const RECT& area) {
    const int w = area.right - area.left;
    std::vector<uint32_t> rgb(static_cast<size_t>(w) * (area.bottom - area.top));
    for (LONG y = area.top; y < area.bottom; ++y) {
        const uint8_t* src = bitmap->Row(sy + (y - area.top)) + sx * (bitmap->bitCount / 8);
        uint32_t* out = rgb.data() + static_cast<size_t>(y - area.top) * w;
        switch (bitmap->bitCount) {
            case 16:
                ConvertRow16(src, out, w);
                break;
            case 24:
                ConvertRow24(src, out, w);
                break;
            default:
                ConvertRow32(src, out, w);
                break;
        }
    }
    WriteRgbBlock(target, area.left, area.top, rgb.data(), w, w, area.bottom - area.top);
}

// Clips a w x h copy from (sx, sy) of the source (srcW x srcH) to (dx, dy): adjusts all six.
bool ClipToSource(int srcW, int srcH, int* dx, int* dy, int* w, int* h, int* sx, int* sy) {
    if (*sx < 0) {
        *dx -= *sx;
        *w += *sx;
        *sx = 0;
    }
    if (*sy < 0) {
        *dy -= *sy;
        *h += *sy;
        *sy = 0;
    }
    *w = std::min(*w, srcW - *sx);
    *h = std::min(*h, srcH - *sy);
    return *w > 0 && *h > 0;
}

// Copies a rectangle of `bitmap` (displayed coordinates) to a window DC.
bool BitmapToWindow(DeviceContext* dc, int x, int y, int w, int h, Bitmap* bitmap, int sx, int sy) {
    DrawTarget& target = Scratch();
    if (!ResolveTarget(dc, &target)) {
        return false;
    }
    if (!ClipToSource(bitmap->width, bitmap->height, &x, &y, &w, &h, &sx, &sy)) {
        return true;
    }
    const RECT area{target.origin.x + x, target.origin.y + y, target.origin.x + x + w,
                    target.origin.y + y + h};
    PixelStore* store = target.store;
    if (bitmap->bitCount != 8) {
        for (const RECT& c : target.clip) {
            RECT piece = user32::Intersect(c, area);
            if (!user32::IsEmpty(piece)) {
                DrawTarget one = target;
                one.clip.assign(1, piece);
                CopyDirect(bitmap, sx + (piece.left - area.left), sy + (piece.top - area.top), &one,
                           piece);
            }
        }
        return true;
    }
    Palette* palette = FindPalette(dc->palette);
    if (!palette) {
        palette = FindPalette(StockPalette());
    }
    PrepareTables(bitmap, palette);
    const bool paletteDisplay = TheDisplay().palette;
    // On a true-colour display, what a DIB section shows through a logical palette follows
    // that palette's animation (a caller's packed DIB cannot be read again later).
    const bool linked = !paletteDisplay && !palette->stock && bitmap->id != 0;
    for (const RECT& c : target.clip) {
        RECT piece = user32::Intersect(c, area);
        if (user32::IsEmpty(piece)) {
            continue;
        }
        CopyIndexed(bitmap, sx + (piece.left - area.left), sy + (piece.top - area.top), store,
                    piece, paletteDisplay);
        if (linked) {
            store->NoteIndexedCopy(bitmap->id, palette->id, sx - area.left, sy - area.top,
                                   bitmap->tables.index.data(), piece);
        } else if (!paletteDisplay) {
            store->NotePlainWrite(piece);
        }
        store->Present(piece);
    }
    return true;
}

}  // namespace

}  // namespace hosted::gdi32

using namespace hosted::gdi32;

namespace {

bool FillRop(DeviceContext* dc, int x, int y, int w, int h, DWORD rop) {
    DrawTarget target;
    if (!ResolveTarget(dc, &target)) {
        return dc->kind == DcKind::Screen;
    }
    RECT area{target.origin.x + x, target.origin.y + y, target.origin.x + x + w,
              target.origin.y + y + h};
    FillStore(&target, area, ColorForRgb(rop == WHITENESS ? 0xFFFFFF : 0));
    return true;
}

// A bitmap object that views a caller's packed DIB (no copy of the pixels).
bool ViewDib(const void* bits, const BITMAPINFO* info, UINT usage, HDC hdc, Bitmap* view) {
    view->ownsBits = false;
    if (!bits || !DescribeDib(info, usage, hdc, view)) {
        return false;
    }
    view->bits = static_cast<uint8_t*>(const_cast<void*>(bits));
    return true;
}

}  // namespace

BOOL WINAPI BitBlt(HDC dest, int x, int y, int width, int height, HDC src, int sx, int sy,
                   DWORD rop) {
    DeviceContext* dst = FindDC(dest);
    if (!dst || width < 0 || height < 0) {
        return FALSE;
    }
    if (rop == BLACKNESS || rop == WHITENESS) {
        return FillRop(dst, x, y, width, height, rop);
    }
    DeviceContext* source = FindDC(src);
    if (rop != SRCCOPY || !source) {
        return FALSE;
    }
    if (width == 0 || height == 0) {
        return TRUE;
    }
    if (dst->kind == DcKind::Window && source->kind == DcKind::Memory) {
        Bitmap* bitmap = FindBitmap(source->bitmap);
        return bitmap && BitmapToWindow(dst, x, y, width, height, bitmap, sx, sy);
    }
    if (dst->kind == DcKind::Screen) {
        return TRUE;  // there is no screen store to draw on
    }
    return GenericCopy(dst, x, y, width, height, source, sx, sy);
}

int WINAPI StretchDIBits(HDC hdc, int x, int y, int width, int height, int sx, int sy, int srcWidth,
                         int srcHeight, const void* bits, const BITMAPINFO* info, UINT usage,
                         DWORD rop) {
    DeviceContext* dc = FindDC(hdc);
    // Only 1:1 copies are drawn.
    if (!dc || rop != SRCCOPY || width != srcWidth || height != srcHeight || width <= 0 ||
        height <= 0) {
        return 0;
    }
    Bitmap view;
    if (!ViewDib(bits, info, usage, hdc, &view)) {
        return 0;
    }
    // The source rectangle of a bottom-up DIB is measured from its bottom row.
    int top = view.topDown ? sy : view.height - sy - srcHeight;
    if (dc->kind == DcKind::Window) {
        return BitmapToWindow(dc, x, y, width, height, &view, sx, top) ? height : 0;
    }
    return dc->kind == DcKind::Screen ? height : 0;
}

int WINAPI SetDIBitsToDevice(HDC hdc, int x, int y, DWORD width, DWORD height, int sx, int sy,
                             UINT startScan, UINT lines, const void* bits, const BITMAPINFO* info,
                             UINT usage) {
    DeviceContext* dc = FindDC(hdc);
    if (!dc || !info || lines == 0 || width > 0x7FFFFFFF || height > 0x7FFFFFFF) {
        return 0;
    }
    // The bits hold `lines` scan lines starting at `startScan` (counted from the bottom of a
    // bottom-up DIB): view them as a DIB of that many rows.
    BITMAPINFOHEADER header = info->bmiHeader;
    LONG fullHeight = header.biHeight < 0 ? -header.biHeight : header.biHeight;
    if (header.biHeight == 0 || startScan >= static_cast<UINT>(fullHeight)) {
        return 0;
    }
    lines = std::min<UINT>(lines, fullHeight - startScan);
    const bool topDown = header.biHeight < 0;
    struct {
        BITMAPINFOHEADER header;
        RGBQUAD colors[256];
    } partial;
    partial.header = header;
    partial.header.biSize = sizeof(BITMAPINFOHEADER);
    partial.header.biHeight = topDown ? -static_cast<LONG>(lines) : static_cast<LONG>(lines);
    size_t colorBytes = header.biBitCount == 8
                            ? (header.biClrUsed ? std::min<DWORD>(header.biClrUsed, 256) : 256) *
                                  (usage == DIB_PAL_COLORS ? 2 : 4)
                            : 0;
    std::memcpy(partial.colors, reinterpret_cast<const uint8_t*>(info) + header.biSize, colorBytes);
    Bitmap view;
    if (!ViewDib(bits, reinterpret_cast<const BITMAPINFO*>(&partial), usage, hdc, &view)) {
        return 0;
    }
    int w = static_cast<int>(width);
    int h = static_cast<int>(height);
    int top =
        topDown ? sy - static_cast<int>(startScan) : static_cast<int>(startScan + lines) - (sy + h);
    if (dc->kind == DcKind::Window) {
        return BitmapToWindow(dc, x, y, w, h, &view, sx, top) ? static_cast<int>(lines) : 0;
    }
    return dc->kind == DcKind::Screen ? static_cast<int>(lines) : 0;
}
