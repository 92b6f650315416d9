// The fixed deep-colour palette and its nearest-colour cache.
#include "msvfw32/reduced_palette.h"

#include <array>
#include <cstring>

namespace hosted {
namespace {

// Builds a fixed 256-entry colour table once and maps 15-bit colours to their nearest entry in it.
// Colors hands out the shared table, WriteReducedPalette copies it behind a bitmap header, and
// Lookup searches it when a cache slot is still unknown. Lookup stores its result in that slot, so
// a later request for the same key needs no search.
std::array<RGBQUAD, 256> MakeColors() {
    std::array<RGBQUAD, 256> colors{};
    for (int r = 0; r < 6; ++r) {
        for (int g = 0; g < 6; ++g) {
            for (int b = 0; b < 6; ++b) {
                colors[36 * r + 6 * g + b] = RGBQUAD{BYTE(b * 51), BYTE(g * 51), BYTE(r * 51), 0};
            }
        }
    }
    for (int i = 0; i < 40; ++i) {
        const BYTE grey = BYTE(i * 255 / 39);
        colors[216 + i] = RGBQUAD{grey, grey, grey, 0};
    }
    return colors;
}

// A 5-bit component widened to 8 bits.
int Widen5(int c) {
    // Repeating the top bits at the bottom makes 31 give 255 (248 | 7) rather than 248.
    return c << 3 | c >> 2;
}

}  // namespace

ReducedPalette::ReducedPalette() : cache_(32768, kUnknown) {}

const RGBQUAD* ReducedPalette::Colors() {
    static const std::array<RGBQUAD, 256> colors = MakeColors();
    return colors.data();
}

void WriteReducedPalette(BITMAPINFOHEADER* out) {
    // The caller must have 1024 writable bytes here, biSize bytes after the start of the header.
    RGBQUAD* table = reinterpret_cast<RGBQUAD*>(reinterpret_cast<BYTE*>(out) + out->biSize);
    std::memcpy(table, ReducedPalette::Colors(), 256 * sizeof(RGBQUAD));
}

BYTE ReducedPalette::Lookup(uint16_t key) {
    const int red = Widen5(key >> 10 & 31);
    const int green = Widen5(key >> 5 & 31);
    const int blue = Widen5(key & 31);
    const RGBQUAD* colors = Colors();
    int best = 0;
    int bestDistance = 1 << 30;
    for (int i = 0; i < 256; ++i) {
        const int dr = colors[i].rgbRed - red;
        const int dg = colors[i].rgbGreen - green;
        const int db = colors[i].rgbBlue - blue;
        const int distance = dr * dr + dg * dg + db * db;
        // Level 4 widens to 33, so the colour (4, 4, 4) gets entry 221, grey 32 at distance 3, and
        // not the cube's 51.
        if (distance < bestDistance) {
            bestDistance = distance;
            best = i;
        }
    }
    cache_[key] = uint16_t(best);
    return BYTE(best);
}

}  // namespace hosted
