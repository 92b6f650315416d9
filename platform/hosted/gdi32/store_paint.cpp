// Plain-colour writes into window pixel stores.
#include "gdi32/store_paint.h"

#include <algorithm>
#include <cstring>

#include "gdi32/gdi_objects.h"
#include "gdi32/pixel_store.h"
#include "gdi32/system_palette.h"

namespace hosted::gdi32 {

// Turns colours into a pair of RGB value and hardware index, and writes fills, pixel blocks and
// masks into a window's store. On a palette display the RGB written is the colour of the chosen
// hardware slot, so both planes agree; on true colour the index is just 0. The three writers take
// the target's clip rectangles one by one, write the pixels, unlink the area from palette
// animation and then present it. Presenting comes last so that the screen shows the finished
// pixels.
StoreColor ColorForRgb(uint32_t rgb) {
    Display& d = TheDisplay();
    if (!d.palette) {
        return StoreColor{rgb & 0xFFFFFF, 0};
    }
    uint8_t index = NearestHardware(rgb & 0xFFFFFF);
    return StoreColor{d.hardwareRgb[index], index};
}

StoreColor ResolveColor(const DeviceContext* dc, COLORREF color) {
    Palette* palette = dc ? FindPalette(dc->palette) : nullptr;
    // The top byte of a COLORREF gives its kind: 1 is a palette index, 2 an RGB value to be
    // matched within the palette.
    DWORD kind = color >> 24;
    if (palette && !palette->entries.empty() && (kind == 1 || kind == 2)) {
        int n = static_cast<int>(palette->entries.size());
        // An index past the end takes the last entry: 0x0100012C asks for entry 300, which becomes
        // 255 in a 256-entry palette.
        int logical = kind == 1 ? std::min<int>(color & 0xFFFF, n - 1)
                                : NearestEntry(palette->entries.data(), n, ToRgb(color));
        Display& d = TheDisplay();
        // A realised palette names its hardware slot directly. The size test ensures the map has a
        // slot for each logical index before it is read.
        if (d.palette && palette->realized && palette->hardwareMap.size() == size_t(n)) {
            uint8_t index = palette->hardwareMap[logical];
            return StoreColor{d.hardwareRgb[index], index};
        }
        // Without a usable map, the entry's colour is handled like any plain RGB value.
        return ColorForRgb(EntryRgb(palette->entries[logical]));
    }
    // Palette kinds also end up here when the DC has no usable palette; the mask then drops the
    // kind byte.
    return ColorForRgb(ToRgb(color & 0xFFFFFF));
}

void Unlink(PixelStore* store, const RECT& area) {
    store->NotePlainWrite(area);
}

void FillStore(DrawTarget* target, const RECT& area, StoreColor color) {
    PixelStore* store = target->store;
    // An area outside all clip rectangles writes and presents nothing.
    for (const RECT& c : target->clip) {
        RECT r = user32::Intersect(c, area);
        if (user32::IsEmpty(r)) {
            continue;
        }
        for (LONG y = r.top; y < r.bottom; ++y) {
            // Offset of the row's first pixel, shared by both planes: with pitch 100, row 2 and
            // left 5 give 205.
            size_t at = static_cast<size_t>(y) * store->Pitch() + r.left;
            std::fill_n(store->Rgb() + at, r.right - r.left, color.rgb);
            std::memset(store->Indices() + at, color.index, r.right - r.left);
        }
        Unlink(store, r);
        store->Present(r);
    }
}

void WriteRgbBlock(DrawTarget* target, int x, int y, const uint32_t* rgb, int pitch, int width,
                   int height) {
    PixelStore* store = target->store;
    const bool palette = TheDisplay().palette;
    RECT block{x, y, x + width, y + height};
    // A one-entry cache: neighbouring pixels usually share their colour.
    uint32_t lastRgb = 0xFFFFFFFF;
    StoreColor last;
    for (const RECT& c : target->clip) {
        RECT r = user32::Intersect(c, block);
        if (user32::IsEmpty(r)) {
            continue;
        }
        for (LONG row = r.top; row < r.bottom; ++row) {
            // Skips the part of the block that was clipped away. For a block at (10, 18) and a
            // clip starting at (15, 20), reading begins 2 rows down and 5 pixels in.
            const uint32_t* src = rgb + static_cast<size_t>(row - y) * pitch + (r.left - x);
            size_t at = static_cast<size_t>(row) * store->Pitch() + r.left;
            for (LONG i = 0; i < r.right - r.left; ++i) {
                // On true colour the top byte is cleared to keep the 0x00RRGGBB form, and the
                // index plane is not touched.
                if (!palette) {
                    store->Rgb()[at + i] = src[i] & 0xFFFFFF;
                    continue;
                }
                // Looking up the nearest hardware colour is repeated only when the source value
                // changes. The cache also carries over between rows and clip rectangles.
                if (src[i] != lastRgb) {
                    lastRgb = src[i];
                    last = ColorForRgb(src[i]);
                }
                store->Rgb()[at + i] = last.rgb;
                store->Indices()[at + i] = last.index;
            }
        }
        Unlink(store, r);
        store->Present(r);
    }
}

void BlendMask(DrawTarget* target, int x, int y, const uint8_t* mask, int pitch, int width,
               int height, StoreColor color) {
    PixelStore* store = target->store;
    const bool palette = TheDisplay().palette;
    RECT block{x, y, x + width, y + height};
    for (const RECT& c : target->clip) {
        RECT r = user32::Intersect(c, block);
        if (user32::IsEmpty(r)) {
            continue;
        }
        for (LONG row = r.top; row < r.bottom; ++row) {
            const uint8_t* m = mask + static_cast<size_t>(row - y) * pitch + (r.left - x);
            size_t at = static_cast<size_t>(row) * store->Pitch() + r.left;
            for (LONG i = 0; i < r.right - r.left; ++i) {
                uint32_t a = m[i];
                // Zero coverage leaves the pixel as it was in both modes.
                if (a == 0) {
                    continue;
                }
                if (palette) {
                    // No blending on a palette display: covered pixels take the colour.
                    if (a >= 128) {
                        store->Rgb()[at + i] = color.rgb;
                        store->Indices()[at + i] = color.index;
                    }
                    continue;
                }
                // Blending reads what is in the store now, so drawing the same mask twice makes
                // partly covered pixels stronger.
                uint32_t under = store->Rgb()[at + i];
                uint32_t out = 0;
                for (int shift = 0; shift <= 16; shift += 8) {
                    uint32_t s = (color.rgb >> shift) & 0xFF;
                    uint32_t d = (under >> shift) & 0xFF;
                    // Adding 127 rounds to the nearest value. With source 200, background 100 and
                    // coverage 128 the sum is 38427, which gives 150; coverage 255 gives exactly
                    // the source.
                    out |= ((s * a + d * (255 - a) + 127) / 255) << shift;
                }
                store->Rgb()[at + i] = out;
            }
        }
        // The whole clipped block becomes plain colour, including the pixels that the mask left
        // alone.
        Unlink(store, r);
        store->Present(r);
    }
}

}  // namespace hosted::gdi32
