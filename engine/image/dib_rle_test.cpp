// DecodeDibRle: runs, escapes, literal runs with their word padding, clipping, damaged data and
// both row orders, on small sentinel-filled pictures.
#include "engine/image/dib_rle.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr uint8_t kUntouched = 0xEE;
constexpr int kWidth = 4;
constexpr int kHeight = 3;

// A 4 x 3 picture of one byte per pixel, rows given top row first (as they are seen).
using Picture = std::vector<std::string>;

// Decodes into a bottom-up (or top-down) picture filled with kUntouched; the result is given
// top row first with each pixel as a hex digit, '.' for untouched.
Picture Decode(const std::vector<uint8_t>& data, int bits, bool* result, bool topDown = false,
               size_t size = SIZE_MAX) {
    std::vector<uint8_t> memory(kWidth * kHeight, kUntouched);
    // Bottom-up memory holds the bottom row first; top-down memory the top row first.
    DibRleTarget target{topDown ? memory.data() + (kHeight - 1) * kWidth : memory.data(),
                        topDown ? -kWidth : kWidth, kWidth, kHeight};
    *result = DecodeDibRle(data.data(), size == SIZE_MAX ? data.size() : size, bits, target);
    Picture picture;
    for (int row = kHeight - 1; row >= 0; --row) {
        std::string line;
        for (int x = 0; x < kWidth; ++x) {
            const uint8_t value = target.bottomRow[row * target.pitch + x];
            line += value == kUntouched ? '.' : "0123456789abcdef"[value & 0x0F];
        }
        picture.push_back(line);
    }
    return picture;
}

struct Case {
    const char* name;
    int bits;
    std::vector<uint8_t> data;
    Picture expected;  // top row first
    bool result;
};

TEST(DibRleTest, DecodesCodesIntoTheRowsFromTheBottom) {
    const Case cases[] = {
        {"runs, end of line, end of picture",
         8,
         {3, 1, 0, 0, 4, 2, 0, 1, 9, 9},
         {"....", "2222", "111."},
         true},
        {"a run past the width is cut, the line does not wrap",
         8,
         {6, 5, 1, 6, 0, 1},
         {"....", "....", "5555"},
         true},
        {"delta moves right and up, skipped pixels stay",
         8,
         {1, 1, 0, 2, 2, 1, 1, 3, 0, 1},
         {"....", "...3", "1..."},
         true},
        {"literal run of odd length skips its pad byte",
         8,
         {0, 3, 4, 5, 6, 0xFF, 1, 7, 0, 1},
         {"....", "....", "4567"},
         true},
        {"literal run past the width is cut but fully consumed",
         8,
         {0, 5, 1, 2, 3, 4, 5, 0xFF, 0, 0, 1, 8},
         {"....", "8...", "1234"},
         true},
        {"data used up without an end of picture",
         8,
         {2, 3, 0, 0, 1, 4},
         {"....", "4...", "33.."},
         true},
        {"decoding stops above the top row",
         8,
         {0, 0, 0, 0, 0, 0, 0xAB},
         {"....", "....", "...."},
         true},
        {"half a code at the end is damage", 8, {2, 3, 1}, {"....", "....", "33.."}, false},
        {"a delta cut short is damage", 8, {1, 1, 0, 2, 1}, {"....", "....", "1..."}, false},
        {"a literal run cut short draws what is there",
         8,
         {0, 4, 1, 2},
         {"....", "....", "12.."},
         false},
        {"the pad byte of the last literal run may be missing",
         8,
         {0, 3, 1, 2, 3},
         {"....", "....", "123."},
         true},
        {"4-bit runs alternate the halves, high first",
         4,
         {3, 0x12, 0, 0, 4, 0x34, 0, 1},
         {"....", "3434", "121."},
         true},
        {"4-bit literal run: five pixels in three bytes, padded to four",
         4,
         {0, 5, 0x12, 0x34, 0x50, 0xFF, 0, 0, 1, 0x66, 0, 1},
         {"....", "6...", "1234"},
         true},
        {"4-bit literal run of three pixels in two bytes, no pad",
         4,
         {0, 3, 0x12, 0x30, 1, 0x77, 0, 1},
         {"....", "....", "1237"},
         true},
        {"another depth is refused", 16, {1, 1}, {"....", "....", "...."}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool result = !c.result;
        EXPECT_EQ(Decode(c.data, c.bits, &result), c.expected);
        EXPECT_EQ(result, c.result);
    }
}

TEST(DibRleTest, TopDownMemoryGetsTheSamePicture) {
    const std::vector<uint8_t> data{1, 1, 0, 0, 2, 2, 0, 0, 3, 3, 0, 1};
    bool result = false;
    EXPECT_EQ(Decode(data, 8, &result, true), (Picture{"333.", "22..", "1..."}));
    EXPECT_TRUE(result);
}

TEST(DibRleTest, ReadsStopAtTheGivenSize) {
    // The bytes beyond the size would finish the literal run; they must not be read.
    const std::vector<uint8_t> data{0, 4, 1, 2, 3, 4};
    bool result = true;
    EXPECT_EQ(Decode(data, 8, &result, false, 4), (Picture{"....", "....", "12.."}));
    EXPECT_FALSE(result);
    EXPECT_EQ(Decode(data, 8, &result, false, 0), (Picture{"....", "....", "...."}));
    EXPECT_TRUE(result);
}

TEST(DibRleTest, FourBitTargetsTakePackedHalves) {
    // Two rows of 3 pixels, one 16-bit word each (sentinel 0xEE around them).
    std::vector<uint8_t> memory{0xEE, 0xEE, 0xEE, 0xEE};
    DibRleTarget target{memory.data(), 2, 3, 2, 4};
    const std::vector<uint8_t> data{2, 0x5A, 0, 0, 0, 3, 0x12, 0x30, 0, 1};
    EXPECT_TRUE(DecodeDibRle(data.data(), data.size(), 4, target));
    EXPECT_EQ(memory, (std::vector<uint8_t>{0x5A, 0xEE, 0x12, 0x3E}));
}

}  // namespace
