// 8-bit indexed pictures and 256-entry RGB palettes, as the FLIC encoders take them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace flc {

struct Rgb {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

using Palette = std::array<Rgb, 256>;

// A picture of width x height palette indices, row 0 at the top, rows packed without padding.
struct IndexedImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;

    IndexedImage() = default;
    IndexedImage(int w, int h, uint8_t fill = 0)
        : width(w), height(h), pixels(static_cast<size_t>(w) * static_cast<size_t>(h), fill) {}

    uint8_t* Row(int y) { return pixels.data() + static_cast<size_t>(y) * width; }
    const uint8_t* Row(int y) const { return pixels.data() + static_cast<size_t>(y) * width; }
    uint8_t& At(int x, int y) { return Row(y)[x]; }
    uint8_t At(int x, int y) const { return Row(y)[x]; }

    friend bool operator==(const IndexedImage&, const IndexedImage&) = default;
};

}  // namespace flc
