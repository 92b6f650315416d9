// Playing an AVI chunk by chunk: every video chunk of the movie in file order, whatever the
// main header's frame count (files written as a stream leave it at 0). The core of the AVI
// side of imgdump, shared with the tests that compare decoded files with their oracles.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/avi/image_avi.h"

namespace aviplay {

// Reads the header, then decodes one video chunk after the other until the movie ends.
// `visit` receives frameSurface (with its current colours) after every chunk that holds data;
// an empty chunk repeats the picture and is not visited. The codec's file must be open and
// its header unread. Returns false when the header is refused.
bool PlayChunks(mImageAVI& avi, const std::function<void(const SurfaceInfo&)>& visit);

// The CRC lines of every picture PlayChunks visits; empty when the header is refused.
std::vector<std::string> CrcLines(mImageAVI& avi);

}  // namespace aviplay
