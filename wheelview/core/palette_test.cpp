// The ramp palette: levels per base, register layout, and what BuildPalette loads.
#include <gtest/gtest.h>

#include <vector>

#include "wheelview/core/wheel.h"
#include "wheelview/host/machine.h"

namespace {

// Level of one component of shade s in ramp (1 to 7); component 0 red, 1 green, 2 blue.
uint8_t Level(const uint8_t (&table)[kPaletteBytes], int ramp, int s, int component) {
    return table[((ramp - 1) * kRampShades + s) * 3 + component];
}

std::vector<int> Levels(int ramp, int component) {
    uint8_t table[kPaletteBytes];
    ComputePalette(table);
    std::vector<int> levels;
    for (int s = 0; s < kRampShades; ++s) {
        levels.push_back(Level(table, ramp, s, component));
    }
    return levels;
}

TEST(PaletteTest, EachBaseGivesItsRamp) {
    // Expected values worked out by hand from the two halves' rules.
    const std::vector<int> base15 = {15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26,
                                     27, 28, 29, 30, 31, 32, 39, 40, 42, 43, 44, 46,
                                     47, 48, 50, 51, 52, 54, 55, 56, 58, 59, 60, 62};
    const std::vector<int> base1 = {1,  1,  2,  2,  3,  3,  4,  4,  5,  5,  6,  6,
                                    7,  7,  8,  8,  9,  9,  13, 14, 15, 15, 16, 17,
                                    17, 18, 19, 19, 20, 21, 22, 22, 23, 24, 24, 25};
    std::vector<int> base2;
    for (int s = 0; s < kRampShades; ++s) {
        base2.push_back(s < 18 ? 2 + s : 2 + 135 * s / 100);
    }
    const std::vector<int> base0(kRampShades, 0);
    struct Case {
        int ramp, component;
        const std::vector<int>& expected;
    } cases[] = {
        {7, 0, base15}, {7, 2, base15}, {4, 0, base15}, {1, 2, base15},
        {1, 0, base1},  {2, 0, base1},  {4, 1, base1},  {5, 1, base1},
        {5, 0, base2},  {1, 1, base0},  {2, 2, base0},  {4, 2, base0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "ramp " << c.ramp << " component " << c.component);
        EXPECT_EQ(Levels(c.ramp, c.component), c.expected);
    }
    EXPECT_EQ(base2.back(), 49);
}

TEST(PaletteTest, BuildPaletteLoadsRegistersOneTo255) {
    Machine machine;
    VideoSetMode(kVideoMode13h);
    BuildPalette();
    const uint8_t* dac = machine.dac();
    auto reg = [&](int r) { return std::vector<int>(dac + r * 3, dac + r * 3 + 3); };
    EXPECT_EQ(reg(0), (std::vector<int>{0, 0, 0}));       // the mode's black stays
    EXPECT_EQ(reg(1), (std::vector<int>{1, 0, 15}));      // ramp 1, darkest
    EXPECT_EQ(reg(36), (std::vector<int>{25, 0, 62}));    // ramp 1, brightest
    EXPECT_EQ(reg(37), (std::vector<int>{1, 13, 0}));     // ramp 2 starts
    EXPECT_EQ(reg(217), (std::vector<int>{15, 15, 15}));  // ramp 7, darkest
    EXPECT_EQ(reg(252), (std::vector<int>{62, 62, 62}));  // ramp 7, brightest
    for (int r = 253; r <= 255; ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(reg(r), (std::vector<int>{0, 0, 0}));  // loaded black
    }
}

}  // namespace
