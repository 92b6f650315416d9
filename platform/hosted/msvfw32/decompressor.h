// The shape of an installed decompressor: each one reads its input formats into 8-bit BI_RGB
// output of the output header's size. The frame passed to Decompress is bounded on both sides:
// the input by its byte count, the output by its rows and columns.
#pragma once

#include <cstddef>
#include <cstdint>

#include "vfw.h"

namespace hosted {

// One compressed frame: `size` bytes at `data` (the input header's image-size field).
struct FrameInput {
    const BYTE* data;
    size_t size;
    const BITMAPINFOHEADER* format;
};

// The 8-bit output: `bottomRow` is the bottom row in memory, `pitch` the bytes to move one row
// up; writes stay within width x height.
struct FrameOutput {
    BYTE* bottomRow;
    ptrdiff_t pitch;
    LONG width;
    LONG height;

    BYTE* Row(LONG fromBottom) const { return bottomRow + fromBottom * pitch; }
};

class Decompressor {
public:
    virtual ~Decompressor() = default;

    // Whether this decompressor reads the input format.
    virtual bool Accepts(const BITMAPINFOHEADER& in) const = 0;
    // ICERR_OK when it reads `in` into `out` (8-bit BI_RGB of a sensible size), else
    // ICERR_BADFORMAT. Decompressors that keep per-stream state set it up here.
    virtual LRESULT Begin(const BITMAPINFOHEADER& in, const BITMAPINFOHEADER& out);
    virtual void End() {}
    // Writes the output colours into the colour table that follows `out`.
    virtual LRESULT GetPalette(const BITMAPINFOHEADER& in, BITMAPINFOHEADER* out) = 0;
    // Draws one frame on top of the previous output.
    virtual LRESULT Decompress(const FrameInput& input, const FrameOutput& output) = 0;
};

// Whether `out` is an output format every decompressor writes: 8-bit BI_RGB, width > 0,
// height != 0.
bool IsEightBitOutput(const BITMAPINFOHEADER& out);

// Colour table of a header (it follows the header's biSize bytes) and its entry count: the
// used count when set (at most 256), else 2^bits for 8 bits or fewer, else 0.
const RGBQUAD* ColorTable(const BITMAPINFOHEADER& header);
DWORD ColorCount(const BITMAPINFOHEADER& header);

// Copies the input's colour table into the output's; entries beyond it are left alone.
void CopyInputColors(const BITMAPINFOHEADER& in, BITMAPINFOHEADER* out);

// Bytes per row of an uncompressed DIB: whole 32-bit words; 0 for sizes it cannot hold.
size_t DibStride(LONG width, WORD bits);

// Four-character codes compared without regard to letter case.
DWORD UpperFourCC(DWORD code);

}  // namespace hosted
