// BMP fixtures: a file header, the 40-byte information header, a colour table and the pixel
// data, with every field settable so that damaged files can be made too; and the packing of
// picture rows (given top row first) into the padded, bottom-up rows of the file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace fixtures {

struct BmpHeader {
    int32_t width = 0;
    int32_t height = 0;  // negative: rows stored from the top
    uint16_t bits = 8;
    uint32_t compression = 0;
    uint32_t colorsUsed = 0;
    uint32_t imageSize = 0;
    uint32_t infoSize = 40;
    // Pixel-data offset from the start of the file header; 0: just after the colour table.
    uint32_t dataOffset = 0;
};

// The whole file: headers, `colors` (blue, green, red, 0 per entry, written as given), then
// `data` exactly as given.
std::vector<uint8_t> BmpFile(const BmpHeader& header, const std::vector<uint8_t>& colors,
                             const std::vector<uint8_t>& data);

// A colour table of `count` entries where entry i is (blue i, green 2i, red 3i) modulo 256.
std::vector<uint8_t> BmpRamp(int count);

// Rows of pixel values, top row first, `bits` 1, 4 or 8 per value (or 16/24: bytes already
// per pixel, copied), packed into whole 32-bit words per row and stored from the bottom up.
std::vector<uint8_t> BmpRows(const std::vector<std::vector<uint8_t>>& rows, int bits);

}  // namespace fixtures
