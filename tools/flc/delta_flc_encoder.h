// Encoder of DELTA_FLC chunk payloads: the word-oriented line delta between two pictures.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "indexed_image.h"

namespace flc {

struct DeltaOptions {
    // On frames of odd width, set a line's last pixel with the "last byte" word whenever that
    // is shorter than a word packet ending at the right edge. When off, the word is used only
    // where no packet can reach the last pixel (every pixel of the line changed). Some
    // decoders place that byte at the end of their padded row, which this keeps rare.
    bool lastByteWords = true;
};

// The DELTA_FLC payload that turns `before` into `after` (same size), with the fewest bytes
// for each line: runs of unchanged lines become skip words, unchanged pixels column skips,
// repeated words replicate packets, the rest literal packets. Nothing when the pictures are
// equal. Throws std::invalid_argument when the sizes differ.
std::optional<std::vector<uint8_t>> EncodeDeltaFlc(const IndexedImage& before,
                                                   const IndexedImage& after,
                                                   const DeltaOptions& options = {});

}  // namespace flc
