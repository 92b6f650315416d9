// Sprite-order playback of a FLIC and the packed-RGB CRC lines of its pictures.
#include "flic_playback.h"

#include <zlib.h>

#include <cstdio>

namespace flicplay {

// Drives a FLIC codec through one sprite cycle and reduces each picture to a line of text that can
// be compared. The visitor gets the codec's own work bitmap by reference, so it must take what it
// needs before it returns; CrcLine does so by copying the pixels out as RGB.
bool PlayLikeSprite(mImageFlic& flic, const std::function<void(const SurfaceInfo&)>& visit) {
    if (!flic.ReadHeader()) {
        return false;
    }
    if (flic.shown == 0) {
        visit(*flic.workInfo);
    }
    const LONG frames = flic.imageInfo->frameCount;
    for (LONG i = 1; i < frames; ++i) {
        flic.SeekFrame(i, 0);
        // A step that does not leave frame i shown is skipped and playback goes on, so there can
        // be fewer visits than frames.
        if (flic.shown == i) {
            visit(*flic.workInfo);
        }
    }
    if (frames > 0) {
        flic.SeekFrame(0, 0);
        if (flic.shown == 0) {
            visit(*flic.workInfo);
        }
    }
    return true;
}

std::vector<uint8_t> PackedRgb(const SurfaceInfo& picture) {
    std::vector<uint8_t> rgb;
    rgb.reserve(size_t(picture.width) * size_t(picture.height) * 3);
    for (LONG y = 0; y < picture.height; ++y) {
        // Rows are reached through the pitch, not the width, which keeps row padding out of the
        // result.
        const BYTE* row = picture.topRow + ptrdiff_t(y) * picture.pitch;
        for (LONG x = 0; x < picture.width; ++x) {
            const RGBQUAD& c = picture.colors[row[x]];
            rgb.push_back(c.rgbRed);
            rgb.push_back(c.rgbGreen);
            rgb.push_back(c.rgbBlue);
        }
    }
    return rgb;
}

std::string CrcLine(const SurfaceInfo& picture) {
    const std::vector<uint8_t> rgb = PackedRgb(picture);
    // The inner call with Z_NULL yields zlib's starting value.
    const uLong crc = crc32(crc32(0L, Z_NULL, 0), rgb.data(), uInt(rgb.size()));
    char line[40];
    std::snprintf(line, sizeof line, "%zu %08lx", rgb.size(), static_cast<unsigned long>(crc));
    return line;
}

std::vector<std::string> CrcLines(mImageFlic& flic) {
    std::vector<std::string> lines;
    PlayLikeSprite(flic, [&](const SurfaceInfo& picture) { lines.push_back(CrcLine(picture)); });
    return lines;
}

}  // namespace flicplay
