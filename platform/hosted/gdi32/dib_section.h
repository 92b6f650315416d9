// Reading BITMAPINFO headers, shared by CreateDIBSection and the DIB-to-device copies.
#pragma once

#include <cstdint>

#include "gdi32/gdi_objects.h"
#include "windows.h"

namespace hosted::gdi32 {

// The largest pixel block a DIB may have (as GlobalAlloc's limit).
constexpr uint64_t kMaxDibBytes = uint64_t{1} << 30;

// Checks a header and fills the geometry and colour table of `bitmap` (not its bits).
// DIB_PAL_COLORS tables are read through the palette selected into `hdc`. False for what this
// GDI does not draw: compressed or bit-field DIBs, depths other than 8, 16, 24 and 32, empty or
// oversized images.
bool DescribeDib(const BITMAPINFO* info, UINT usage, HDC hdc, Bitmap* bitmap);

// Bytes per row of a DIB of `width` pixels at `bitCount` bits (rows padded to 4 bytes).
inline uint64_t DibStride(int64_t width, int bitCount) {
    return ((static_cast<uint64_t>(width) * bitCount + 31) / 32) * 4;
}

}  // namespace hosted::gdi32
