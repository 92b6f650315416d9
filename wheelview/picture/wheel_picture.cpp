// WheelPicture: the grid and its run-length encoding.
#include "wheelview/picture/wheel_picture.h"

// Keeps the grid in one row-major array that reads and writes reach through a wrapped column, so
// painting can run across the seam at column 0, and encodes it by walking down each column in
// turn.
WheelPicture::WheelPicture() : codes_(size_t(kColumns) * kRows, 0) {}

int WheelPicture::Wrap(int column) {
    int wrapped = column % kColumns;
    // The remainder keeps the dividend's sign: column -1 gives -1, which becomes 359.
    return wrapped < 0 ? wrapped + kColumns : wrapped;
}

uint8_t WheelPicture::At(int column, int row) const {
    // Unlike Set, this has no row check, so callers must keep row within 0 to 479.
    return codes_[size_t(row) * kColumns + Wrap(column)];
}

void WheelPicture::Set(int column, int row, uint8_t code) {
    if (row >= 0 && row < kRows) {
        codes_[size_t(row) * kColumns + Wrap(column)] = code;
    }
}

void WheelPicture::FillRows(int first, int last, uint8_t code) {
    for (int row = first; row <= last; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            Set(column, row, code);
        }
    }
}

std::vector<uint8_t> WheelPicture::Encode() const {
    std::vector<uint8_t> bytes;
    for (int column = 0; column < kColumns; ++column) {
        int row = 0;
        while (row < kRows) {
            uint8_t code = At(column, row);
            int length = 1;
            while (row + length < kRows && At(column, row + length) == code) {
                ++length;
            }
            bytes.push_back(code);
            // A full column's run of 480 needs two bytes: 1, then 224.
            bytes.push_back(uint8_t(length >> 8));
            bytes.push_back(uint8_t(length & 0xFF));
            row += length;
        }
    }
    return bytes;
}
