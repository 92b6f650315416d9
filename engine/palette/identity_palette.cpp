// The stage's identity palette: a logical palette whose entries match the surface's colour
// table index for index, with the display's static colours kept at both ends, so that the
// stage's pixels reach a palette device untranslated.
#include <algorithm>
#include <cstddef>

#include "engine/bitmap/bitmap.h"

namespace {

constexpr int kPaletteEntries = 256;
constexpr size_t kLogPaletteBytes =
    offsetof(LOGPALETTE, palPalEntry) + kPaletteEntries * sizeof(PALETTEENTRY);

PALETTEENTRY* EntriesOf(LOGPALETTE* palette) {
    return reinterpret_cast<PALETTEENTRY*>(reinterpret_cast<BYTE*>(palette) +
                                           offsetof(LOGPALETTE, palPalEntry));
}

void TakeColor(PALETTEENTRY* entry, const RGBQUAD* colors, int i, BYTE flags) {
    if (colors) {
        entry->peRed = colors[i].rgbRed;
        entry->peGreen = colors[i].rgbGreen;
        entry->peBlue = colors[i].rgbBlue;
    }
    entry->peFlags = flags;
}

// Palette device with static colours: s of them at each end keep the system's colours.
void LayOutWithStatics(PALETTEENTRY* e, const RGBQUAD* colors, int n, int s) {
    for (int i = 0; i < s; ++i) {
        e[i].peFlags = 0;
    }
    for (int i = s; i < n - s; ++i) {
        TakeColor(&e[i], colors, i, PC_RESERVED);
    }
    for (int i = std::max(n - s, s); i <= 255 - s; ++i) {
        e[i].peFlags = PC_RESERVED;
    }
    for (int i = 256 - s; i < 256; ++i) {
        e[i].peFlags = 0;
    }
}

// No static colours (released, or no palette device): the surface's colours everywhere, with
// black at 0 and white at 255.
void LayOutWithoutStatics(PALETTEENTRY* e, const RGBQUAD* colors, int n) {
    for (int i = 0; i < n; ++i) {
        TakeColor(&e[i], colors, i, PC_RESERVED);
    }
    for (int i = n; i < 256; ++i) {
        e[i].peFlags = PC_RESERVED;
    }
    e[0] = {0, 0, 0, 0};
    e[255] = {255, 255, 255, 0};
}

// Applies the logical palette's colours to the surface, entries 0 .. n - 1.
void ApplyToSurface(mBitmap* bitmap, const PALETTEENTRY* e, int n) {
    HGLOBAL memory = GlobalAlloc(GHND, kPaletteEntries * sizeof(RGBQUAD));
    RGBQUAD* table = memory ? static_cast<RGBQUAD*>(GlobalLock(memory)) : nullptr;
    if (!table) {
        if (memory) {
            GlobalFree(memory);
        }
        return;
    }
    for (int i = 0; i < n; ++i) {
        table[i] = {e[i].peBlue, e[i].peGreen, e[i].peRed, 0};
    }
    bitmap->SetColors(table, 0, kPaletteEntries);
    GlobalUnlock(memory);
    GlobalFree(memory);
}

}  // namespace

HPALETTE mBitmap::CreateIdentityPalette() {
    if (surface.bitsPerPixel > 8) {
        return nullptr;
    }
    const int n = 1 << surface.bitsPerPixel;
    HGLOBAL memory = GlobalAlloc(GHND, kLogPaletteBytes);
    LOGPALETTE* logical = memory ? static_cast<LOGPALETTE*>(GlobalLock(memory)) : nullptr;
    if (!logical) {
        if (memory) {
            GlobalFree(memory);
        }
        return nullptr;
    }
    logical->palVersion = 0x300;
    logical->palNumEntries = kPaletteEntries;
    PALETTEENTRY* e = EntriesOf(logical);

    HDC screen = GetDC(nullptr);
    if (screen) {
        GetSystemPaletteEntries(screen, 0, kPaletteEntries, e);
    }
    for (int i = 0; i < kPaletteEntries; ++i) {
        e[i].peFlags = PC_NOCOLLAPSE;
    }
    // Realising the system's own colours once gives the palette device a clean slate.
    if (HPALETTE clean = screen ? CreatePalette(logical) : nullptr) {
        HPALETTE former = SelectPalette(screen, clean, FALSE);
        RealizePalette(screen);
        SelectPalette(screen, former, FALSE);
        DeleteObject(clean);
    }

    const bool statics = screen && GetSystemPaletteUse(screen) != SYSPAL_NOSTATIC &&
                         (GetDeviceCaps(screen, RASTERCAPS) & RC_PALETTE) != 0;
    if (statics) {
        const int s = std::clamp(GetDeviceCaps(screen, NUMCOLORS), 0, 256) / 2;
        LayOutWithStatics(e, surface.colors, n, s);
    } else {
        LayOutWithoutStatics(e, surface.colors, n);
    }
    if (screen) {
        ReleaseDC(nullptr, screen);
    }

    ApplyToSurface(this, e, n);
    HPALETTE palette = CreatePalette(logical);
    GlobalUnlock(memory);
    GlobalFree(memory);
    return palette;
}
