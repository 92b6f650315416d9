// The Video 1 decompressor.
#include "msvfw32/video1_decompressor.h"

#include <algorithm>
#include <cstring>

namespace hosted {
namespace {

// Decodes a stream of block codes into a picture of palette indices. Decompress walks the blocks
// from left to right, bottom row first, and ReadBlock consumes one code at a time, moving the read
// position on and giving either a skip count or a filled block. PutBlock then copies a filled
// block, clipped to the output. Skipped blocks are not written, so a frame builds on what the
// output buffer already holds.
constexpr BYTE kSkipCode = 0x84;  // high byte 0x84..0x87: skip (high - 0x84) x 256 + low blocks
constexpr BYTE kEightColorCode = 0x90;  // 8-bit mode: high byte from here on: 8 colours

bool IsSkip(BYTE high) {
    return (high & 0xFC) == kSkipCode;
}

WORD Word(const BYTE* at) {
    return WORD(at[0] | at[1] << 8);
}

// Fills a block from a 16-bit mask (bit y x 4 + x; a set bit takes the quarter's first colour,
// a clear one its second) and 8 colours, two per quarter: bottom-left, bottom-right, top-left,
// top-right. Two-colour blocks pass the same pair for every quarter.
template <typename Block>
void FillMasked(Block* block, WORD mask, const BYTE colors[8]) {
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x, mask >>= 1) {
            // Gives 0, 2, 4 or 6. Pixel x 3, y 1 lies in quarter 2, and its mask bit, 7, picks
            // colors[2] when set and colors[3] when clear.
            const int quarter = ((y & 2) << 1) + (x & 2);
            block->pixels[y][x] = colors[quarter + ((mask & 1) ^ 1)];
        }
    }
}

}  // namespace

bool Video1Decompressor::Accepts(const BITMAPINFOHEADER& in) const {
    const DWORD code = UpperFourCC(in.biCompression);
    return (code == mmioFOURCC('M', 'S', 'V', 'C') || code == mmioFOURCC('C', 'R', 'A', 'M')) &&
           (in.biBitCount == 8 || in.biBitCount == 16) && in.biWidth > 0 && in.biHeight != 0;
}

LRESULT Video1Decompressor::GetPalette(const BITMAPINFOHEADER& in, BITMAPINFOHEADER* out) {
    if (in.biBitCount == 16) {
        WriteReducedPalette(out);
    } else {
        CopyInputColors(in, out);
    }
    return ICERR_OK;
}

BYTE Video1Decompressor::Color(const BYTE* at, bool deep) {
    return deep ? palette_.Index555(Word(at)) : at[0];
}

bool Video1Decompressor::ReadBlock(const FrameInput& input, size_t* pos, LONG* skip, bool* draw,
                                   Block* block) {
    const BYTE* data = input.data;
    const size_t size = input.size;
    const bool deep = input.format->biBitCount == 16;
    const size_t colorBytes = deep ? 2 : 1;
    if (size - *pos < 2) {  // *pos never passes size
        return false;
    }
    const BYTE low = data[*pos];
    const BYTE high = data[*pos + 1];
    *pos += 2;
    *draw = false;
    // The coded count includes the current block, hence the minus 1: high 0x85 with low 0x02 is
    // 258 blocks, so 257 further ones are skipped. A count of 0 is held at 0 and passes over this
    // block alone.
    if (IsSkip(high)) {
        *skip = std::max(0, ((high - kSkipCode) << 8) + low - 1);
        return true;
    }
    const WORD mask = WORD(high << 8 | low);
    BYTE colors[8];
    if (high < 0x80) {
        // Two colours must be present before the flag inside the first one can be read.
        if (size - *pos < 2 * colorBytes) {
            return false;
        }
        // In 16-bit mode the top bit of the first colour, which Index555 ignores, chooses eight
        // colours instead of two.
        const bool eight = deep && (data[*pos + 1] & 0x80) != 0;
        const size_t count = eight ? 8 : 2;
        if (size - *pos < count * colorBytes) {
            return false;
        }
        for (size_t i = 0; i < count; ++i) {
            colors[i] = Color(data + *pos + i * colorBytes, deep);
        }
        if (!eight) {
            for (int q = 2; q < 8; q += 2) {
                colors[q] = colors[0];
                colors[q + 1] = colors[1];
            }
        }
        *pos += count * colorBytes;
        FillMasked(block, mask, colors);
    } else if (!deep && high >= kEightColorCode) {
        if (size - *pos < 8) {
            return false;
        }
        std::memcpy(colors, data + *pos, 8);
        *pos += 8;
        FillMasked(block, mask, colors);
    } else {
        // In 8-bit mode the high bytes left are 0x80 to 0x83 and 0x88 to 0x8F, with the index in
        // the low byte; in 16-bit mode the code word is itself the colour.
        const BYTE only = deep ? palette_.Index555(mask) : low;
        std::memset(block->pixels, only, sizeof block->pixels);
    }
    *draw = true;
    return true;
}

void Video1Decompressor::PutBlock(const Block& block, const FrameOutput& output, LONG x, LONG y) {
    // Decompress has checked x and y against the output, so both counts are at least 1 and the
    // memcpy size cannot turn negative.
    const LONG columns = std::min<LONG>(4, output.width - x);
    const LONG rows = std::min<LONG>(4, output.height - y);
    for (LONG row = 0; row < rows; ++row) {
        std::memcpy(output.Row(y + row) + x, block.pixels[row], size_t(columns));
    }
}

LRESULT Video1Decompressor::Decompress(const FrameInput& input, const FrameOutput& output) {
    const LONG blocksWide = input.format->biWidth / 4;
    const LONG blocksHigh = std::abs(input.format->biHeight) / 4;
    size_t pos = 0;
    LONG skip = 0;
    Block block;
    for (LONG by = 0; by < blocksHigh; ++by) {
        for (LONG bx = 0; bx < blocksWide; ++bx) {
            // Blocks covered by an earlier skip code use up no input, and a skip may run on into
            // the next row of blocks.
            if (skip > 0) {
                --skip;
                continue;
            }
            bool draw = false;
            if (!ReadBlock(input, &pos, &skip, &draw, &block)) {
                return ICERR_OK;  // a short frame leaves the rest of the picture as it was
            }
            // A block outside the output has still been read, because its bytes must be consumed
            // to reach the next code.
            if (draw && bx * 4 < output.width && by * 4 < output.height) {
                PutBlock(block, output, bx * 4, by * 4);
            }
        }
    }
    return ICERR_OK;
}

}  // namespace hosted
