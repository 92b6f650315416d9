// The whole-animation FLC encoder: a sequence of 8-bit frames sharing one palette -> FLC bytes.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "delta_flc_encoder.h"
#include "flc_writer.h"
#include "indexed_image.h"

namespace flc {

struct AnimationOptions {
    bool ringFrame = true;  // append the frame that turns the last picture back into frame 0
    DeltaOptions delta;
    WriterOptions writer;
};

// Encodes the frames as an FLC (magic 0xAF12, flags 3, depth 8, speed = delayMs):
// frame 0 as COLOR_256 + BYTE_RUN, each later frame as one DELTA_FLC from the frame before
// (no chunk when nothing changed), then the ring frame, a DELTA_FLC from the last frame back
// to frame 0 (no chunk in a one-frame animation). The header's frame-1 and frame-2 offsets
// point at the first and second frame (the ring frame when there is only one).
// Throws std::invalid_argument for no frames, frames of different or zero sizes, sizes above
// 65535, or pixel vectors of the wrong length.
std::vector<uint8_t> EncodeAnimation(std::span<const IndexedImage> frames, const Palette& palette,
                                     uint32_t delayMs, const AnimationOptions& options = {});

}  // namespace flc
