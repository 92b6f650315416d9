// Row converters (see convert_rows.h). The 8-bit loop reads four indices per 32-bit load and
// does eight table lookups per iteration; this keeps the loads and stores of a modern core
// busy without vector gathers, which are slower than scalar lookups here.
#include "gdi32/convert_rows.h"

#include <cstring>

namespace hosted::gdi32 {

void ConvertRow8(const uint8_t* __restrict src, uint32_t* __restrict dst, int n,
                 const uint32_t* __restrict table) {
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        uint32_t a;
        uint32_t b;
        std::memcpy(&a, src + i, 4);
        std::memcpy(&b, src + i + 4, 4);
        dst[i + 0] = table[a & 0xFF];
        dst[i + 1] = table[(a >> 8) & 0xFF];
        dst[i + 2] = table[(a >> 16) & 0xFF];
        dst[i + 3] = table[a >> 24];
        dst[i + 4] = table[b & 0xFF];
        dst[i + 5] = table[(b >> 8) & 0xFF];
        dst[i + 6] = table[(b >> 16) & 0xFF];
        dst[i + 7] = table[b >> 24];
    }
    for (; i < n; ++i) {
        dst[i] = table[src[i]];
    }
}

void TranslateRow8(const uint8_t* __restrict src, uint8_t* __restrict dst, int n,
                   const uint8_t* __restrict table) {
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        uint32_t a;
        std::memcpy(&a, src + i, 4);
        uint32_t out = uint32_t{table[a & 0xFF]} | uint32_t{table[(a >> 8) & 0xFF]} << 8 |
                       uint32_t{table[(a >> 16) & 0xFF]} << 16 | uint32_t{table[a >> 24]} << 24;
        std::memcpy(dst + i, &out, 4);
    }
    for (; i < n; ++i) {
        dst[i] = table[src[i]];
    }
}

void ConvertRow16(const uint8_t* src, uint32_t* dst, int n) {
    for (int i = 0; i < n; ++i) {
        uint32_t v = uint32_t{src[2 * i]} | uint32_t{src[2 * i + 1]} << 8;
        uint32_t r = (v >> 10) & 0x1F;
        uint32_t g = (v >> 5) & 0x1F;
        uint32_t b = v & 0x1F;
        // Widen 5 bits to 8 by repeating the top bits.
        dst[i] = ((r << 3 | r >> 2) << 16) | ((g << 3 | g >> 2) << 8) | (b << 3 | b >> 2);
    }
}

void ConvertRow24(const uint8_t* src, uint32_t* dst, int n) {
    for (int i = 0; i < n; ++i) {
        const uint8_t* p = src + 3 * i;
        dst[i] = uint32_t{p[2]} << 16 | uint32_t{p[1]} << 8 | p[0];
    }
}

void ConvertRow32(const uint8_t* src, uint32_t* dst, int n) {
    for (int i = 0; i < n; ++i) {
        uint32_t v;
        std::memcpy(&v, src + 4 * i, 4);
        dst[i] = v & 0xFFFFFF;
    }
}

}  // namespace hosted::gdi32
