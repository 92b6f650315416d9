// Indexed PNG sequence -> FLC.
#include "flic_maker.h"

#include "indexed_png.h"

namespace flicmake {

// Loads the frames one at a time and holds each later one to the size and palette of the first,
// since the encoder is given a single palette. The first bad file ends the job, and a PngError is
// rethrown as MakeError.
std::vector<uint8_t> MakeFlic(const std::vector<std::string>& pngPaths, uint32_t delayMs,
                              const flc::AnimationOptions& options) {
    if (pngPaths.empty()) {
        throw MakeError("no frames given");
    }
    std::vector<flc::IndexedImage> frames;
    flc::Palette palette{};
    int paletteSize = 0;
    for (const std::string& path : pngPaths) {
        flc::IndexedPng png;
        try {
            png = flc::ReadIndexedPng(path);
        } catch (const flc::PngError& e) {
            throw MakeError(e.what());
        }
        if (frames.empty()) {
            palette = png.palette;
            paletteSize = png.paletteSize;
        } else if (png.image.width != frames[0].width || png.image.height != frames[0].height) {
            throw MakeError(path + ": size differs from the first frame");
        } else if (png.paletteSize != paletteSize || png.palette != palette) {
            // The entry count is compared as well, because unused entries are black: 16 colours
            // would otherwise equal the same 16 followed by stored black ones.
            throw MakeError(path + ": palette differs from the first frame");
        }
        frames.push_back(std::move(png.image));
    }
    return flc::EncodeAnimation(frames, palette, delayMs, options);
}

}  // namespace flicmake
