// Colour matching on an mBitmap's table: the nearest entry of a colour and the remap table
// that translates a source surface's indices into a destination's colours.
#include <cstdint>

#include "engine/bitmap/bitmap.h"

// Returns the index with the smallest squared RGB distance. The strict comparison below keeps the
// lowest index among equals.
LONG mBitmap::NearestColor(const RGBQUAD* color) {
    if (surface.bitsPerPixel > 8 || !surface.colors || !color) {
        return 0;
    }
    const int n = 1 << surface.bitsPerPixel;
    // The largest possible distance is 3 * 255 * 255 = 195075, so entry 0 beats this start value
    // and -1 is replaced in the first pass.
    uint32_t best = UINT32_MAX;
    LONG result = -1;
    for (int i = 0; i < n; ++i) {
        const RGBQUAD& e = surface.colors[i];
        const int dr = color->rgbRed - e.rgbRed;
        const int dg = color->rgbGreen - e.rgbGreen;
        const int db = color->rgbBlue - e.rgbBlue;
        const uint32_t d = static_cast<uint32_t>(dr * dr + dg * dg + db * db);
        if (d < best) {
            result = i;
            best = d;
            // An entry at distance 1 ends the search even if an exact match follows later.
            if (d <= 1) {
                return i;  // close enough: the search ends at the first near match
            }
        }
    }
    return result;
}

DWORD mBitmap::PrepareRemap(mBitmap* destination) {
    // Every early way out leaves no usable table: the copies then go untranslated.
    surface.remapNeeded = 0;
    remapTarget = nullptr;
    if (!destination) {
        // A null destination is the release path: the block is unlocked, freed and forgotten, so a
        // later call allocates afresh.
        if (remapBlock) {
            GlobalUnlock(remapBlock);
            GlobalFree(remapBlock);
            remapBlock = nullptr;
        }
        surface.remapTable = nullptr;
        return 0;
    }
    if (surface.bitsPerPixel > 8 || !surface.colors || !destination->surface.colors) {
        return 0;
    }
    const int n = 1 << surface.bitsPerPixel;
    // The block is kept between calls and stays locked, because remapTable points straight into
    // it.
    if (!remapBlock) {
        HGLOBAL memory = GlobalAlloc(GHND, n);
        BYTE* table = memory ? static_cast<BYTE*>(GlobalLock(memory)) : nullptr;
        if (!table) {
            if (memory) {
                GlobalFree(memory);
            }
            Error(kClassBitmap, kErrOutOfMemory);
            return 0;
        }
        remapBlock = memory;
        surface.remapTable = table;
    }

    const RGBQUAD* own = surface.colors;
    const RGBQUAD* theirs = destination->surface.colors;
    // A destination deeper than 8 bits counts as having no entries, so each index goes through
    // NearestColor, which returns 0 for it.
    const int theirCount =
        destination->surface.bitsPerPixel <= 8 ? 1 << destination->surface.bitsPerPixel : 0;
    DWORD needed = 0;
    for (int i = 0; i < n; ++i) {
        BYTE mapped;
        // An exact match at the same index wins before any search. Otherwise a duplicate colour at
        // a lower index would be picked and the remap would seem needed.
        if (i < theirCount && own[i].rgbRed == theirs[i].rgbRed &&
            own[i].rgbGreen == theirs[i].rgbGreen && own[i].rgbBlue == theirs[i].rgbBlue) {
            mapped = static_cast<BYTE>(i);
        } else {
            mapped = static_cast<BYTE>(destination->NearestColor(&own[i]));
        }
        surface.remapTable[i] = mapped;
        // Becomes 1 as soon as one index moves; it is a flag, not a count.
        needed |= mapped != i;
    }
    surface.remapNeeded = needed;
    remapTarget = destination;
    // Notes which state of the destination's colours the table was built from.
    remapStamp = destination->surface.colorStamp;
    return needed;
}
