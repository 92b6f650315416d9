// Saving pixels as PNG files: screenshots of the headless record and of the real windows.
#pragma once

#include <cstdint>
#include <string>

namespace hosted {

// Writes `width` x `height` pixels (0x00RRGGBB, `pitch` pixels per row, top row first) to
// `path` as an 8-bit RGB PNG. Returns false when the file cannot be written.
bool SavePng(const std::string& path, const uint32_t* pixels, int width, int height, int pitch);

}  // namespace hosted
