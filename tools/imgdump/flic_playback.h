// Playing a FLIC the way a sprite plays it, and the pictures as packed RGB with their CRC-32:
// the core of flicdump, shared with the tests that compare decoded files with their oracles.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/flic/image_flic.h"

namespace flicplay {

// Frame 0 from ReadHeader, then SeekFrame(i, 0) for i = 1 .. frameCount - 1, then
// SeekFrame(0, 0) for the ring frame. `visit` receives the work bitmap after every step that
// leaves the wanted frame shown (frame i after step i, frame 0 after the ring step; a
// one-frame animation therefore shows frame 0 twice). The codec's file must be open and its
// header unread. Returns false when the header is refused.
bool PlayLikeSprite(mImageFlic& flic, const std::function<void(const SurfaceInfo&)>& visit);

// The picture as tightly packed 24-bit RGB, rows top to bottom, through its colour table.
std::vector<uint8_t> PackedRgb(const SurfaceInfo& picture);

// "<bytes> <crc32 in lower-case hex>" of the packed RGB picture.
std::string CrcLine(const SurfaceInfo& picture);

// The CRC lines of every picture PlayLikeSprite visits; empty when the header is refused.
std::vector<std::string> CrcLines(mImageFlic& flic);

}  // namespace flicplay
