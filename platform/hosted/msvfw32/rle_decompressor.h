// The run-length decompressor ("MRLE"): BI_RLE8 and BI_RLE4 frames, each drawn on top of the
// previous output (delta frames leave the pixels they jump over), and uncompressed 8-bit
// frames. The output colours are the input's colour table.
#pragma once

#include "msvfw32/decompressor.h"

namespace hosted {

class RleDecompressor : public Decompressor {
public:
    bool Accepts(const BITMAPINFOHEADER& in) const override;
    LRESULT GetPalette(const BITMAPINFOHEADER& in, BITMAPINFOHEADER* out) override;
    LRESULT Decompress(const FrameInput& input, const FrameOutput& output) override;
};

}  // namespace hosted
