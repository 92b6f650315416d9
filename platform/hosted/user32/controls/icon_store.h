// Icons: LoadIconA reads them from the program's resources (an RT_GROUP_ICON resource holding
// a standard .ico file, or an icon directory naming RT_ICON images), DrawIcon draws them, and
// the hosted window manager can hand their pixels to the host (window icons).
//
// Images of 1, 4, 8, 24 and 32 bits per pixel with their AND mask are read; a 32-bit image
// with an alpha channel uses it, any other uses the mask. Icons loaded from resources are
// shared and live until the host is reset.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "windows.h"

namespace hosted::user32 {

struct IconImage {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> argb;  // 0xAARRGGBB, top row first; alpha 0 is transparent
};

// Decodes a .ico file (the image nearest 32 x 32, deepest colours first) or a bare icon image
// (a BITMAPINFOHEADER with colour and mask rows). False for anything malformed.
bool DecodeIconFile(const uint8_t* data, size_t size, IconImage* out);
bool DecodeIconImage(const uint8_t* data, size_t size, IconImage* out);

// The image of a loaded icon; null for an unknown handle.
const IconImage* FindIcon(HICON icon);

}  // namespace hosted::user32
