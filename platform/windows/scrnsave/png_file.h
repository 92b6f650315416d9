// Writing pixels as a PNG file without a compression library: the image data goes in stored
// (uncompressed) deflate blocks, which every PNG reader takes. Only for screenshots.
#pragma once

#include <cstdint>
#include <string>

namespace winsaver {

// Writes `width` x `height` pixels (0x00RRGGBB, `pitch` pixels per row, top row first) to
// `path` as an 8-bit RGB PNG. False when the file cannot be written.
bool WritePng(const std::string& path, const uint32_t* pixels, int width, int height, int pitch);

}  // namespace winsaver
