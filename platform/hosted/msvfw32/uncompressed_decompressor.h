// Uncompressed input ("DIB ", "RGB ", "RAW "): 8-bit rows are copied, 24-bit rows reduced to
// the fixed palette of ReducedPalette. Rows are bottom-up, or top-down for a negative height.
#pragma once

#include "msvfw32/decompressor.h"
#include "msvfw32/reduced_palette.h"

namespace hosted {

class UncompressedDecompressor : public Decompressor {
public:
    bool Accepts(const BITMAPINFOHEADER& in) const override;
    LRESULT GetPalette(const BITMAPINFOHEADER& in, BITMAPINFOHEADER* out) override;
    LRESULT Decompress(const FrameInput& input, const FrameOutput& output) override;

private:
    ReducedPalette palette_;
};

// Copies the rows of uncompressed 8-bit input that `input` holds whole, clipped to the output.
void CopyEightBitRows(const FrameInput& input, const FrameOutput& output);

}  // namespace hosted
