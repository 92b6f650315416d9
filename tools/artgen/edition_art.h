// Everything the generator makes for one edition: the palette, the four FLC animations and
// the two icons, plus preview pictures on request.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "indexed_image.h"

namespace artgen {

enum class Edition { kIV, kV };

// One "flic" resource of the edition table.
struct AnimationSpec {
    int resource;
    int width;
    int height;
    int frames;
    uint32_t delayMs;
};

const std::vector<AnimationSpec>& AnimationSpecs(Edition edition);

struct ArtFile {
    std::string name;            // flic_116.flc, icon_100.ico, ...
    std::vector<uint8_t> bytes;  // file contents
};

struct RgbaPicture {
    std::string name;
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
};

struct EditionArt {
    flc::Palette palette{};
    std::vector<ArtFile> files;
    std::vector<RgbaPicture> pictures;  // icon_100.png, and the previews when asked for
};

// Draws and encodes the edition's art. Deterministic: the same bytes on every run.
// Throws std::logic_error when a picture breaks the palette rules (top-left pixel of frame 0
// not the background, entry 245 used) or does not decode back to what was drawn.
EditionArt MakeEditionArt(Edition edition, bool previews);

}  // namespace artgen
