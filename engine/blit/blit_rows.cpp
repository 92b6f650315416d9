// Row kernels of the copy routines. Opaque rows and fills are the C library's memcpy and
// memset, as fast as the machine allows. The others use AVX2 where the processor has it
// (blit_rows_avx2.cpp) and portable code elsewhere: transparent rows merge 16 pixels at a time
// with SSE2 (or 8 at a time in 64-bit words), without branches, so that short runs of key and
// other pixels cost no mispredictions; remapped rows translate 8 pixels per word read and store
// each word once.
#include "engine/blit/blit_rows.h"

#include <cstring>

#include "engine/blit/blit_rows_avx2.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace blit {
namespace {

constexpr uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Full;
constexpr uint64_t kHigh = 0x8080808080808080ull;
constexpr uint64_t kOnes = 0x0101010101010101ull;

uint64_t Load64(const uint8_t* p) {
    uint64_t v;
    std::memcpy(&v, p, 8);
    return v;
}

void Store64(uint8_t* p, uint64_t v) {
    std::memcpy(p, &v, 8);
}

// Translates the eight bytes of a word lane by lane (independent of byte order).
inline uint64_t Remap8(uint64_t v, const uint8_t* t) {
    return uint64_t{t[v & 0xFF]} | uint64_t{t[(v >> 8) & 0xFF]} << 8 |
           uint64_t{t[(v >> 16) & 0xFF]} << 16 | uint64_t{t[(v >> 24) & 0xFF]} << 24 |
           uint64_t{t[(v >> 32) & 0xFF]} << 32 | uint64_t{t[(v >> 40) & 0xFF]} << 40 |
           uint64_t{t[(v >> 48) & 0xFF]} << 48 | uint64_t{t[v >> 56]} << 56;
}

// 0xFF in every byte lane of v that differs from the key, 0x00 where it equals the key.
inline uint64_t OpaqueLanes(uint64_t v, uint64_t keys) {
    const uint64_t x = v ^ keys;
    const uint64_t nonZero = (((x & kLow7) + kLow7) | x) & kHigh;
    return (nonZero >> 7) * 0xFF;
}

// Transparent pixels, optionally translated: the blocks a vector or a word holds, then the
// pixels left over one by one.
template <bool kRemap>
void TransparentSpan(uint8_t* dst, const uint8_t* src, size_t count, uint8_t key,
                     const uint8_t* table) {
#if defined(__SSE2__)
    if (!kRemap) {
        const __m128i keys = _mm_set1_epi8(static_cast<char>(key));
        for (; count >= 16; count -= 16, src += 16, dst += 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src));
            const __m128i old = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst));
            const __m128i isKey = _mm_cmpeq_epi8(v, keys);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst),
                             _mm_or_si128(_mm_and_si128(isKey, old), _mm_andnot_si128(isKey, v)));
        }
    }
#endif
    const uint64_t keys = kOnes * key;
    for (; count >= 8; count -= 8, src += 8, dst += 8) {
        const uint64_t v = Load64(src);
        const uint64_t keep = OpaqueLanes(v, keys);
        if (keep == 0) {
            continue;  // a run of key pixels: nothing to translate
        }
        const uint64_t out = kRemap ? Remap8(v, table) : v;
        Store64(dst, (out & keep) | (Load64(dst) & ~keep));
    }
    for (size_t i = 0; i < count; ++i) {
        if (src[i] != key) {
            dst[i] = kRemap ? table[src[i]] : src[i];
        }
    }
}

#if VELMORA_BLIT_AVX2
bool portableOnly = false;

bool UseAvx2() {
    return !portableOnly && avx2::Available();
}
#endif

}  // namespace

void UsePortableKernels(bool on) {
#if VELMORA_BLIT_AVX2
    portableOnly = on;
#else
    (void)on;
#endif
}

void CopyRow(uint8_t* dst, const uint8_t* src, size_t count) {
    std::memcpy(dst, src, count);
}

void RemapRow(uint8_t* dst, const uint8_t* src, size_t count, const uint8_t* table) {
#if VELMORA_BLIT_AVX2
    if (UseAvx2()) {
        avx2::RemapRow(dst, src, count, table);
        return;
    }
#endif
    for (; count >= 16; count -= 16, src += 16, dst += 16) {
        const uint64_t a = Remap8(Load64(src), table);
        const uint64_t b = Remap8(Load64(src + 8), table);
        Store64(dst, a);
        Store64(dst + 8, b);
    }
    for (size_t i = 0; i < count; ++i) {
        dst[i] = table[src[i]];
    }
}

void TransparentRow(uint8_t* dst, const uint8_t* src, size_t count, uint8_t key) {
#if VELMORA_BLIT_AVX2
    if (UseAvx2()) {
        avx2::TransparentRow(dst, src, count, key);
        return;
    }
#endif
    TransparentSpan<false>(dst, src, count, key, nullptr);
}

void TransparentRemapRow(uint8_t* dst, const uint8_t* src, size_t count, uint8_t key,
                         const uint8_t* table) {
#if VELMORA_BLIT_AVX2
    if (UseAvx2()) {
        avx2::TransparentRemapRow(dst, src, count, key, table);
        return;
    }
#endif
    TransparentSpan<true>(dst, src, count, key, table);
}

void FillRow(uint8_t* dst, uint8_t value, size_t count) {
    std::memset(dst, value, count);
}

}  // namespace blit
