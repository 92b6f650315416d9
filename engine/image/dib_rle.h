// The run-length encodings of device-independent bitmaps (8-bit and 4-bit): pairs of a count
// and a pixel value, and escapes after a 0 count for end of line, end of picture, a jump
// (delta) and a run of literal pixels padded to a whole 16-bit word. Used by the BMP codec and
// by the platform's run-length video decompressor, so it depends on nothing but the C++
// library.
#pragma once

#include <cstddef>
#include <cstdint>

// Where decoded pixels go. Rows are counted from the bottom, as the encoding counts them.
struct DibRleTarget {
    uint8_t* bottomRow;  // first byte of the picture's bottom row in memory
    ptrdiff_t pitch;     // bytes to move one row up (negative for top-down memory)
    int32_t width;       // pixels; writes beyond are dropped
    int32_t height;      // rows; writes beyond are dropped
    // Layout of the target's pixels: 8 = one byte per index (value as decoded), 4 = two
    // indices per byte, the left one in the high half (only the low 4 bits are stored).
    int32_t pixelBits = 8;
};

// Decodes `size` bytes of run-length data of `bitsPerPixel` 8 or 4 into the target. Pixels the
// data does not reach are left as they are (jumps, short lines). Reads never pass data + size;
// writes are clipped to width x height. Decoding stops at the end-of-picture escape, when the
// data is used up, or once the position has moved above the top row (nothing more can be
// drawn). Returns true when it stopped in one of these ways after a whole code, false on a
// damaged stream (a code cut short by the end of the data) or another depth.
bool DecodeDibRle(const uint8_t* data, size_t size, int bitsPerPixel, const DibRleTarget& target);
