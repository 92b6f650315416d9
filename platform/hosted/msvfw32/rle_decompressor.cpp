// The run-length decompressor, over the shared DIB run-length decoder.
#include "msvfw32/rle_decompressor.h"

#include "engine/image/dib_rle.h"
#include "msvfw32/uncompressed_decompressor.h"

namespace hosted {

bool RleDecompressor::Accepts(const BITMAPINFOHEADER& in) const {
    const bool rle = (in.biCompression == BI_RLE8 && in.biBitCount == 8) ||
                     (in.biCompression == BI_RLE4 && in.biBitCount == 4);
    const bool plain = in.biCompression == BI_RGB && in.biBitCount == 8;
    return (rle || plain) && in.biWidth > 0 && in.biHeight != 0;
}

LRESULT RleDecompressor::GetPalette(const BITMAPINFOHEADER& in, BITMAPINFOHEADER* out) {
    CopyInputColors(in, out);
    return ICERR_OK;
}

LRESULT RleDecompressor::Decompress(const FrameInput& input, const FrameOutput& output) {
    if (input.format->biCompression == BI_RGB) {
        CopyEightBitRows(input, output);
        return ICERR_OK;
    }
    const DibRleTarget target{output.bottomRow, output.pitch, output.width, output.height};
    // A damaged frame keeps what it drew; the next frame goes on from there.
    DecodeDibRle(input.data, input.size, input.format->biBitCount, target);
    return ICERR_OK;
}

}  // namespace hosted
