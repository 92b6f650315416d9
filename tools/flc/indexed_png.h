// Indexed and RGBA PNG files through libpng, for the FLIC tools and the art generator.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "indexed_image.h"

namespace flc {

class PngError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct IndexedPng {
    IndexedImage image;
    Palette palette{};    // entries beyond paletteSize are black
    int paletteSize = 0;  // entries in the file's PLTE chunk
};

// Reads a palette PNG of 1, 2, 4 or 8 bits per pixel, keeping its indices and palette as
// they stand. Throws PngError for unreadable files and for PNGs without a palette.
IndexedPng ReadIndexedPng(const std::string& path);

// Writes a palette PNG with all 256 entries.
void WriteIndexedPng(const std::string& path, const IndexedImage& image, const Palette& palette);

// Writes an 8-bit RGBA PNG; rgba holds width x height x 4 bytes, rows top to bottom.
void WriteRgbaPng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba);

}  // namespace flc
