// A small, strict FLIC reader used to check what the encoders write: it decodes every frame
// of the file in order (the ring frame included) and refuses anything malformed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <vector>

#include "indexed_image.h"

namespace flc {

struct DecodedFlic {
    uint32_t size = 0;
    uint16_t magic = 0;
    uint16_t frames = 0;  // as the header counts them (the ring frame left out)
    uint16_t width = 0;
    uint16_t height = 0;
    uint16_t depth = 0;
    uint16_t flags = 0;
    uint32_t speed = 0;
    uint32_t frame1Offset = 0;
    uint32_t frame2Offset = 0;
    std::vector<size_t> frameOffsets;               // every frame in the file, in order
    std::vector<std::vector<uint16_t>> chunkTypes;  // per frame
    std::vector<IndexedImage> pictures;             // the picture after each frame
    std::vector<Palette> palettes;                  // the palette after each frame
};

class FlcFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Decodes the whole file; throws FlcFormatError on any malformed field, any run or skip that
// leaves the picture, and any read past the data.
DecodedFlic DecodeFlic(std::span<const uint8_t> file);

}  // namespace flc
