// Row converters (see convert_rows.h). The 8-bit loop reads eight indices per 64-bit load and
// does eight table lookups and 32-bit stores per iteration: on the cores this runs on that is
// bound by loads and stores, and vector gathers are slower than the scalar lookups. At -O3 GCC
// turns such a loop into emulated gathers, a third slower; the empty asm statement on the loaded
// word is opaque to the vectoriser and keeps the loop scalar at every optimisation level.
#include "gdi32/convert_rows.h"

#include <cstring>

namespace hosted::gdi32 {
namespace {

// Keeps the vectoriser off a loop that reads `v`; generates no code.
inline void KeepScalar(uint64_t& v) {
#if defined(__GNUC__)
    asm("" : "+r"(v));
#else
    (void)v;
#endif
}

}  // namespace

void ConvertRow8(const uint8_t* __restrict src, uint32_t* __restrict dst, int n,
                 const uint32_t* __restrict table) {
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        uint64_t v;
        std::memcpy(&v, src + i, 8);
        KeepScalar(v);
        dst[i + 0] = table[v & 0xFF];
        dst[i + 1] = table[(v >> 8) & 0xFF];
        dst[i + 2] = table[(v >> 16) & 0xFF];
        dst[i + 3] = table[(v >> 24) & 0xFF];
        dst[i + 4] = table[(v >> 32) & 0xFF];
        dst[i + 5] = table[(v >> 40) & 0xFF];
        dst[i + 6] = table[(v >> 48) & 0xFF];
        dst[i + 7] = table[v >> 56];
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
