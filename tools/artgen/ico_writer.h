// Windows icon files: one 32 x 32 image of 32 bits per pixel with its AND mask.
#pragma once

#include <cstdint>
#include <vector>

namespace artgen {

inline constexpr int kIconSize = 32;

// rgba: 32 x 32 x 4 bytes, rows top to bottom; alpha 0 is transparent (AND mask bit set),
// anything else opaque.
std::vector<uint8_t> EncodeIcon(const std::vector<uint8_t>& rgba);

}  // namespace artgen
