// Turns a sequence of indexed PNG files that share one palette into an FLC animation.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "animation_encoder.h"

namespace flicmake {

class MakeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads the PNG files in order and encodes them (frame 0 full, deltas, ring frame) with the
// given frame delay. Throws MakeError when a file is unreadable, has no palette, or differs
// from the first file in size or palette.
std::vector<uint8_t> MakeFlic(const std::vector<std::string>& pngPaths, uint32_t delayMs,
                              const flc::AnimationOptions& options = {});

}  // namespace flicmake
