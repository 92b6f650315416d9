// The fixed palette to which deep-colour input (16-bit Video 1, 24-bit uncompressed) is
// reduced, and the nearest-colour lookup into it.
//
// The palette: entries 0 to 215 are a 6 x 6 x 6 colour cube, entry 36 r + 6 g + b holding red
// r x 51, green g x 51, blue b x 51; entries 216 to 255 are a grey ramp, entry 216 + i holding
// grey i x 255 / 39 (integer division). A colour becomes the entry nearest to it (squared RGB
// distance, the lowest index on ties), worked out once per distinct 5-5-5 colour and kept.
#pragma once

#include <cstdint>
#include <vector>

#include "windows.h"

namespace hosted {

class ReducedPalette {
public:
    ReducedPalette();

    // The 256 fixed entries.
    static const RGBQUAD* Colors();

    // The entry for a 5-5-5 colour (blue bits 0-4, green 5-9, red 10-14; bit 15 ignored).
    BYTE Index555(WORD color) {
        const uint16_t key = color & 0x7FFF;
        const uint16_t cached = cache_[key];
        return cached != kUnknown ? BYTE(cached) : Lookup(key);
    }
    // The entry for an 8-bit-per-channel colour, through its top five bits of each.
    BYTE IndexRgb(BYTE red, BYTE green, BYTE blue) {
        return Index555(WORD((red >> 3) << 10 | (green >> 3) << 5 | (blue >> 3)));
    }

private:
    static constexpr uint16_t kUnknown = 0xFFFF;
    BYTE Lookup(uint16_t key);

    std::vector<uint16_t> cache_;  // 32768 entries, kUnknown until worked out
};

// Writes the 256 fixed entries into the colour table that follows `out`.
void WriteReducedPalette(BITMAPINFOHEADER* out);

}  // namespace hosted
