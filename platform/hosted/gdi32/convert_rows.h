// Row converters for presenting bitmaps: the inner loops of BitBlt to a window. They take
// whole rows, use a 256-entry table per pixel for 8-bit sources and make no calls per pixel.
#pragma once

#include <cstdint>

namespace hosted::gdi32 {

// dst[i] = table[src[i]] for n pixels (8-bit indices to 0x00RRGGBB).
void ConvertRow8(const uint8_t* src, uint32_t* dst, int n, const uint32_t* table);
// dst[i] = table[src[i]] for n bytes (8-bit indices through a translation table).
void TranslateRow8(const uint8_t* src, uint8_t* dst, int n, const uint8_t* table);
// 16-bit 5-5-5, 24-bit and 32-bit DIB pixels (blue first) to 0x00RRGGBB.
void ConvertRow16(const uint8_t* src, uint32_t* dst, int n);
void ConvertRow24(const uint8_t* src, uint32_t* dst, int n);
void ConvertRow32(const uint8_t* src, uint32_t* dst, int n);

}  // namespace hosted::gdi32
