// The ramp palette: seven ramps of 36 shades made from a base triple each, in DAC registers 1
// to 252.
#include "wheelview/core/wheel.h"

namespace {

// Base red, green and blue levels of ramps 1 to 7.
constexpr uint8_t kRampBases[kRamps][3] = {
    {1, 0, 15}, {1, 13, 0}, {1, 11, 15}, {15, 1, 0}, {2, 1, 1}, {15, 6, 1}, {15, 15, 15},
};

// The 6-bit level of shade s for a component of base b. The brighter half climbs faster
// (0.7 and 1.35 per shade); integer arithmetic gives the exact truncated products.
uint8_t ShadeLevel(int b, int s) {
    const int half = kRampShades / 2;
    if (b == 0) {
        return 0;
    }
    if (b == 1) {
        return uint8_t(s < half ? s / 2 + 1 : 7 * s / 10 + 1);
    }
    return uint8_t(s < half ? b + s : b + 135 * s / 100);
}

}  // namespace

void ComputePalette(uint8_t (&table)[kPaletteBytes]) {
    for (uint8_t& level : table) {
        level = 0;
    }
    for (int ramp = 0; ramp < kRamps; ++ramp) {
        for (int s = 0; s < kRampShades; ++s) {
            uint8_t* entry = &table[(ramp * kRampShades + s) * 3];
            for (int component = 0; component < 3; ++component) {
                entry[component] = ShadeLevel(kRampBases[ramp][component], s);
            }
        }
    }
}

void BuildPalette() {
    uint8_t table[kPaletteBytes];
    ComputePalette(table);
    VideoSetDacBlock(1, kPaletteRegisters, table);
}
