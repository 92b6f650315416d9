// Encoders of the FLIC chunk payloads (the bytes after the 6-byte chunk header).
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "indexed_image.h"

namespace flc {

// COLOR_256 with one packet holding all 256 entries (count byte 0 meaning 256).
std::vector<uint8_t> EncodeColor256(const Palette& palette);

// COLOR_256 with one packet holding entries first .. first + count - 1 (1 <= count <= 256).
std::vector<uint8_t> EncodeColor256Range(const Palette& palette, int first, int count);

// COLOR_256 with one packet per run of entries that differ between the two palettes;
// nothing when they are equal.
std::optional<std::vector<uint8_t>> EncodeColor256Changes(const Palette& before,
                                                          const Palette& after);

// COLOR_64 of all 256 entries, components divided by 4 (rounded down).
std::vector<uint8_t> EncodeColor64(const Palette& palette);

// BYTE_RUN of the whole picture, each row coded on its own with the fewest bytes.
std::vector<uint8_t> EncodeByteRun(const IndexedImage& image);

// LITERAL (FLI_COPY): the pixels as they stand.
std::vector<uint8_t> EncodeLiteral(const IndexedImage& image);

}  // namespace flc
