// The uncompressed decompressor.
#include "msvfw32/uncompressed_decompressor.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace hosted {
namespace {

// Calls row(source, fromBottom, columns) for each input row that the data holds whole and
// the output has room for.
template <typename RowFunction>
void ForEachRow(const FrameInput& input, const FrameOutput& output, RowFunction row) {
    const BITMAPINFOHEADER& format = *input.format;
    const size_t stride = DibStride(format.biWidth, format.biBitCount);
    // A zero stride would divide by zero below.
    if (stride == 0) {
        return;
    }
    const LONG height = std::abs(format.biHeight);
    // A partial last row is dropped: a stride of 8 and 20 bytes of data give two rows.
    const LONG rows = LONG(std::min<size_t>(size_t(height), input.size / stride));
    const LONG columns = std::min(format.biWidth, output.width);
    for (LONG r = 0; r < rows; ++r) {
        // Output rows count from the bottom, so a top-down picture of height 4 sends its first row
        // to 3 and its fourth to 0.
        const LONG fromBottom = format.biHeight < 0 ? height - 1 - r : r;
        // A top-down picture taller than the output begins with rows that do not fit, so the loop
        // passes over them instead of stopping.
        if (fromBottom < output.height) {
            row(input.data + size_t(r) * stride, fromBottom, columns);
        }
    }
}

}  // namespace

bool UncompressedDecompressor::Accepts(const BITMAPINFOHEADER& in) const {
    return in.biCompression == BI_RGB && (in.biBitCount == 8 || in.biBitCount == 24) &&
           in.biWidth > 0 && in.biHeight != 0;
}

LRESULT UncompressedDecompressor::GetPalette(const BITMAPINFOHEADER& in, BITMAPINFOHEADER* out) {
    // Decompress turns 24-bit pixels into indices of the fixed palette, so that palette must be
    // the one reported here.
    if (in.biBitCount == 24) {
        WriteReducedPalette(out);
    } else {
        CopyInputColors(in, out);
    }
    return ICERR_OK;
}

void CopyEightBitRows(const FrameInput& input, const FrameOutput& output) {
    ForEachRow(input, output, [&](const BYTE* source, LONG fromBottom, LONG columns) {
        std::memcpy(output.Row(fromBottom), source, size_t(columns));
    });
}

LRESULT UncompressedDecompressor::Decompress(const FrameInput& input, const FrameOutput& output) {
    if (input.format->biBitCount == 8) {
        CopyEightBitRows(input, output);
        return ICERR_OK;
    }
    ForEachRow(input, output, [&](const BYTE* source, LONG fromBottom, LONG columns) {
        BYTE* target = output.Row(fromBottom);
        for (LONG x = 0; x < columns; ++x, source += 3) {
            // The pixel bytes lie in the order blue, green, red, so they are passed in reverse.
            target[x] = palette_.IndexRgb(source[2], source[1], source[0]);
        }
    });
    return ICERR_OK;
}

}  // namespace hosted
