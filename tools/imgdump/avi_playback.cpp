// Chunk-by-chunk playback of an AVI and the CRC lines of its pictures.
#include "avi_playback.h"

#include "flic_playback.h"

namespace aviplay {

bool PlayChunks(mImageAVI& avi, const std::function<void(const SurfaceInfo&)>& visit) {
    if (!avi.ReadHeader()) {
        return false;
    }
    mBitmap target;  // ReadFrame draws into it; the pictures are read from frameSurface
    avi.SetTarget(&target);
    for (;;) {
        // The next chunk in file order, past the header's frame count if need be.
        avi.frameInfo->current = avi.decodedFrame + 1;
        if (avi.ReadFrame(0, 0, nullptr) < 0) {
            break;
        }
        if (avi.frameInfo->frameBytes > 0) {
            visit(*avi.frameSurface.info);
        }
    }
    avi.SetTarget(nullptr);
    return true;
}

std::vector<std::string> CrcLines(mImageAVI& avi) {
    std::vector<std::string> lines;
    PlayChunks(avi,
               [&](const SurfaceInfo& picture) { lines.push_back(flicplay::CrcLine(picture)); });
    return lines;
}

}  // namespace aviplay
