// Video 1 ("MSVC", "CRAM"): 4 x 4 blocks from the bottom-left, each one colour, two colours
// chosen by a 16-bit mask, or two colours per 2 x 2 quarter, plus codes that leave runs of
// blocks as they are. The 8-bit mode carries palette indices; the 16-bit mode carries 5-5-5
// colours, reduced to the fixed palette of ReducedPalette.
#pragma once

#include "msvfw32/decompressor.h"
#include "msvfw32/reduced_palette.h"

namespace hosted {

class Video1Decompressor : public Decompressor {
public:
    bool Accepts(const BITMAPINFOHEADER& in) const override;
    LRESULT GetPalette(const BITMAPINFOHEADER& in, BITMAPINFOHEADER* out) override;
    LRESULT Decompress(const FrameInput& input, const FrameOutput& output) override;

private:
    // One decoded block: pixel (x, y) with y counted from the block's bottom row.
    struct Block {
        BYTE pixels[4][4];
    };
    // Reads the block code at `pos` (advancing it); false when the data ends inside it.
    // Sets *skip to the number of further blocks left unchanged, or fills *block.
    bool ReadBlock(const FrameInput& input, size_t* pos, LONG* skip, bool* draw, Block* block);
    BYTE Color(const BYTE* at, bool deep);
    static void PutBlock(const Block& block, const FrameOutput& output, LONG x, LONG y);

    ReducedPalette palette_;
};

}  // namespace hosted
