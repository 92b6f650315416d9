// WheelPicture: the viewer's picture as a grid of colour codes (0 transparent, 1 to 7 a ramp),
// 360 columns round the wheel by 480 rows, and its encoding as the picture file: for each
// column from 0, runs of a colour-code byte and a big-endian 16-bit length.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <vector>

class WheelPicture {
public:
    static constexpr int kColumns = 360;
    static constexpr int kRows = 480;
    static constexpr int kCutRows = 28;  // the top rows the viewer never shows

    // All transparent.
    WheelPicture();

    // The code at a row (0 to 479) of a column; columns wrap round the wheel.
    uint8_t At(int column, int row) const;
    // Sets one cell; rows outside 0 to 479 are ignored, columns wrap round the wheel.
    void Set(int column, int row, uint8_t code);
    // Sets rows first to last (inclusive) of every column.
    void FillRows(int first, int last, uint8_t code);

    // The file's bytes: each column's runs from row 0, adding up to exactly 480 rows.
    std::vector<uint8_t> Encode() const;

private:
    static int Wrap(int column);

    std::vector<uint8_t> codes_;  // row after row
};
