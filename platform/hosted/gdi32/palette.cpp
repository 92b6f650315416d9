// Logical palettes: CreatePalette, SelectPalette, RealizePalette, AnimatePalette, the entry
// functions and GetNearestPaletteIndex. On a true-colour display an animation repaints the
// pixels that windows show through the palette; on a palette display it changes the hardware
// entries, and every window follows.
#include <algorithm>

#include "gdi32/device_context.h"
#include "gdi32/gdi_objects.h"
#include "gdi32/gdi_records.h"
#include "gdi32/pixel_store.h"
#include "gdi32/system_palette.h"

using namespace hosted::gdi32;

namespace {

// Keeps logical palettes as objects behind handles and ties them to device contexts and to the
// screen. A device context holds just a handle, so the object is looked up again on each call.
// Selecting a palette only stores the handle; realising it sets up the map from logical entries to
// hardware slots, which animation then needs to reach the hardware. The palette's stamp moves on
// whenever its entries or its map change.
constexpr WORD kPaletteVersion = 0x300;

// The palette's colours as 0x00RRGGBB per logical index (256 entries, black past the end).
void PaletteRgb(const Palette& p, uint32_t* rgb) {
    std::fill(rgb, rgb + 256, 0u);
    size_t n = std::min<size_t>(p.entries.size(), 256);
    for (size_t i = 0; i < n; ++i) {
        rgb[i] = EntryRgb(p.entries[i]);
    }
}

}  // namespace

HPALETTE WINAPI CreatePalette(const LOGPALETTE* logical) {
    // The null test comes first because the other tests read through the pointer. A count of 256
    // passes, 0 and 257 are refused.
    if (!logical || logical->palVersion != kPaletteVersion || logical->palNumEntries == 0 ||
        logical->palNumEntries > 256) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto palette = std::make_unique<Palette>();
    // The structure has a variable length, so the caller must supply palNumEntries entries behind
    // it. The palette keeps its own copy of them.
    palette->entries.assign(logical->palPalEntry, logical->palPalEntry + logical->palNumEntries);
    return static_cast<HPALETTE>(AddObject(std::move(palette)));
}

HPALETTE WINAPI SelectPalette(HDC hdc, HPALETTE palette, BOOL forceBackground) {
    DeviceContext* dc = FindDC(hdc);
    // An unknown DC or palette handle returns null and leaves the DC as it was.
    if (!dc || !FindPalette(palette)) {
        return nullptr;
    }
    HPALETTE former = dc->palette;
    dc->palette = palette;
    dc->paletteBackground = forceBackground != FALSE;
    return former;
}

UINT WINAPI RealizePalette(HDC hdc) {
    DeviceContext* dc = FindDC(hdc);
    Palette* palette = dc ? FindPalette(dc->palette) : nullptr;
    if (!palette) {
        return GDI_ERROR;
    }
    // Realize works on the palette in place, so the old map has to be copied first. Comparing the
    // two keeps the stamp still when realising again gives the same map.
    std::vector<uint8_t> before = palette->hardwareMap;
    // A stock palette is realised as a background one, whatever the DC's flag says.
    UINT changed = Realize(palette, dc->paletteBackground || palette->stock);
    if (palette->hardwareMap != before) {
        ++palette->stamp;
    }
    return changed;
}

BOOL WINAPI AnimatePalette(HPALETTE handle, UINT start, UINT count, const PALETTEENTRY* entries) {
    Palette* palette = FindPalette(handle);
    if (!palette || !entries || palette->stock) {
        return FALSE;
    }
    UINT n = static_cast<UINT>(palette->entries.size());
    if (start >= n) {
        return FALSE;
    }
    // The subtraction cannot wrap because start is below n here. With 256 entries, start 250 and
    // count 10, six entries remain.
    count = std::min(count, n - start);
    Display& display = TheDisplay();
    // Hardware slots are written only for the foreground palette with one map slot per entry;
    // otherwise just the logical entries change.
    bool hardware =
        display.palette && display.foreground == palette->id && palette->hardwareMap.size() == n;
    bool hardwareChanged = false;
    bool changed = false;
    // Only entries created with PC_RESERVED may be animated; their flags stay.
    for (UINT i = 0; i < count; ++i) {
        PALETTEENTRY& e = palette->entries[start + i];
        if (!(e.peFlags & PC_RESERVED)) {
            continue;
        }
        const PALETTEENTRY& to = entries[i];
        if (e.peRed == to.peRed && e.peGreen == to.peGreen && e.peBlue == to.peBlue) {
            continue;
        }
        e.peRed = to.peRed;
        e.peGreen = to.peGreen;
        e.peBlue = to.peBlue;
        changed = true;
        if (hardware) {
            int slot = palette->hardwareMap[start + i];
            // A fixed slot keeps its colour on screen, though the logical entry has already
            // changed.
            if (!display.fixed[slot]) {
                display.hardware[slot] = PALETTEENTRY{to.peRed, to.peGreen, to.peBlue, 0};
                display.hardwareRgb[slot] = EntryRgb(to);
                hardwareChanged = true;
            }
        }
    }
    // The call is recorded even when no entry changed, with the clamped count and the whole entry
    // list.
    RecordAnimate(handle, start, count, palette->entries);
    if (!changed) {
        return TRUE;
    }
    ++palette->stamp;
    if (hardwareChanged) {
        HardwareChanged();
    } else if (!display.palette) {
        // True colour: what windows show through this palette follows at once.
        uint32_t rgb[256];
        PaletteRgb(*palette, rgb);
        for (PixelStore* store : PixelStore::All()) {
            store->ApplyAnimation(palette->id, start, count, rgb);
        }
    }
    return TRUE;
}

UINT WINAPI GetPaletteEntries(HPALETTE handle, UINT start, UINT count, LPPALETTEENTRY entries) {
    Palette* palette = FindPalette(handle);
    if (!palette) {
        return 0;
    }
    UINT n = static_cast<UINT>(palette->entries.size());
    // A null buffer asks for the palette's size, and start is not looked at.
    if (!entries) {
        return n;
    }
    if (start >= n) {
        return 0;
    }
    count = std::min(count, n - start);
    std::copy_n(palette->entries.begin() + start, count, entries);
    return count;
}

UINT WINAPI SetPaletteEntries(HPALETTE handle, UINT start, UINT count,
                              const PALETTEENTRY* entries) {
    Palette* palette = FindPalette(handle);
    if (!palette || palette->stock || !entries) {
        return 0;
    }
    UINT n = static_cast<UINT>(palette->entries.size());
    if (start >= n) {
        return 0;
    }
    count = std::min(count, n - start);
    // Flags are copied along with the colours, unlike in AnimatePalette, so this can set or clear
    // PC_RESERVED.
    std::copy_n(entries, count, palette->entries.begin() + start);
    ++palette->stamp;  // takes effect on screen at the next realisation
    return count;
}

UINT WINAPI GetNearestPaletteIndex(HPALETTE handle, COLORREF color) {
    Palette* palette = FindPalette(handle);
    if (!palette || palette->entries.empty()) {
        return CLR_INVALID;
    }
    // The mask drops the type byte of a COLORREF: 0x02FF0000 is looked up as plain blue,
    // 0x00FF0000.
    return static_cast<UINT>(NearestEntry(palette->entries.data(),
                                          static_cast<int>(palette->entries.size()),
                                          ToRgb(color & 0xFFFFFF)));
}
