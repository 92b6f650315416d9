// Rectangle kernels of the copy routines. Opaque rows and fills move sprite-sized rows inline
// (engine/blit/pixel_moves.h) and longer ones with the C library's memcpy and memset. The others
// use AVX-512 or AVX2 where the processor has them (blit_rows_avx512.cpp, blit_rows_avx2.cpp)
// and portable code elsewhere:
// transparent rows merge 16 pixels at a time with SSE2 (or 8 at a time in 64-bit words),
// without branches, so that short runs of key and other pixels cost no mispredictions; remapped
// rows translate 8 pixels per word read and store each word once.
//
// Every merge is idempotent (a key pixel keeps the destination, any other pixel takes its
// source value, translated or not), so the last block of a row may overlap the one before it
// instead of ending in a pixel-by-pixel tail.
#include "engine/blit/blit_rows.h"

#include <cstring>

#include "engine/blit/blit_rows_avx2.h"
#include "engine/blit/blit_rows_avx512.h"
#include "engine/blit/pixel_moves.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace blit {
namespace {

// Rows up to this width are moved inline; wider ones by the C library.
constexpr size_t kInlineWidth = 256;

constexpr uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Full;
constexpr uint64_t kHigh = 0x8080808080808080ull;
constexpr uint64_t kOnes = 0x0101010101010101ull;

using pixels::Load;
using pixels::Store;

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

// Eight transparent pixels at `at`, optionally translated.
template <bool kRemap>
inline void MergeWord(uint8_t* dst, const uint8_t* src, size_t at, uint64_t keys,
                      const uint8_t* table) {
    const uint64_t v = Load<uint64_t>(src + at);
    const uint64_t keep = OpaqueLanes(v, keys);
    if (keep != 0) {  // else a run of key pixels: nothing to translate or store
        const uint64_t out = kRemap ? Remap8(v, table) : v;
        Store(dst + at, (out & keep) | (Load<uint64_t>(dst + at) & ~keep));
    }
}

#if defined(__SSE2__)
inline void MergeBlock(uint8_t* dst, const uint8_t* src, size_t at, __m128i keys) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + at));
    const __m128i old = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + at));
    const __m128i isKey = _mm_cmpeq_epi8(v, keys);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + at),
                     _mm_or_si128(_mm_and_si128(isKey, old), _mm_andnot_si128(isKey, v)));
}
#endif

// One row of transparent pixels, optionally translated.
template <bool kRemap>
void TransparentRow(uint8_t* dst, const uint8_t* src, size_t count, uint8_t key,
                    const uint8_t* table) {
#if defined(__SSE2__)
    if (!kRemap && count >= 16) {
        const __m128i keys = _mm_set1_epi8(static_cast<char>(key));
        size_t i = 0;
        for (; i + 16 <= count; i += 16) {
            MergeBlock(dst, src, i, keys);
        }
        if (i < count) {
            MergeBlock(dst, src, count - 16, keys);
        }
        return;
    }
#endif
    if (count >= 8) {
        const uint64_t keys = kOnes * key;
        size_t i = 0;
        for (; i + 8 <= count; i += 8) {
            MergeWord<kRemap>(dst, src, i, keys, table);
        }
        if (i < count) {
            MergeWord<kRemap>(dst, src, count - 8, keys, table);
        }
        return;
    }
    for (size_t i = 0; i < count; ++i) {
        if (src[i] != key) {
            dst[i] = kRemap ? table[src[i]] : src[i];
        }
    }
}

void RemapRow(uint8_t* dst, const uint8_t* src, size_t count, const uint8_t* table) {
    if (count >= 8) {
        size_t i = 0;
        for (; i + 8 <= count; i += 8) {
            Store(dst + i, Remap8(Load<uint64_t>(src + i), table));
        }
        if (i < count) {
            Store(dst + count - 8, Remap8(Load<uint64_t>(src + count - 8), table));
        }
        return;
    }
    for (size_t i = 0; i < count; ++i) {
        dst[i] = table[src[i]];
    }
}

KernelSet limit = KernelSet::Best;

#if VELMORA_BLIT_AVX2
bool UseAvx512() {
    return limit >= KernelSet::Avx512 && avx512::Available();
}

bool UseAvx2() {
    return limit >= KernelSet::Avx2 && avx2::Available();
}
#endif

}  // namespace

void LimitKernels(KernelSet most) {
    limit = most;
}

void CopyRect(const Span& s) {
    uint8_t* dst = s.dst;
    const uint8_t* src = s.src;
    if (s.width <= kInlineWidth) {
        const LONG width = static_cast<LONG>(s.width);
        for (long r = 0; r < s.rows; ++r, dst += s.dstPitch, src += s.srcPitch) {
            pixels::CopyPixels(dst, src, width);
        }
        return;
    }
    for (long r = 0; r < s.rows; ++r, dst += s.dstPitch, src += s.srcPitch) {
        std::memcpy(dst, src, s.width);
    }
}

void RemapRect(const Span& s, const uint8_t* table) {
#if VELMORA_BLIT_AVX2
    if (UseAvx512()) {
        avx512::RemapRect(s, table);
        return;
    }
    if (UseAvx2()) {
        avx2::RemapRect(s, table);
        return;
    }
#endif
    uint8_t* dst = s.dst;
    const uint8_t* src = s.src;
    for (long r = 0; r < s.rows; ++r, dst += s.dstPitch, src += s.srcPitch) {
        RemapRow(dst, src, s.width, table);
    }
}

void TransparentRect(const Span& s, uint8_t key) {
#if VELMORA_BLIT_AVX2
    if (UseAvx512()) {
        avx512::TransparentRect(s, key);
        return;
    }
    if (UseAvx2()) {
        avx2::TransparentRect(s, key);
        return;
    }
#endif
    uint8_t* dst = s.dst;
    const uint8_t* src = s.src;
    for (long r = 0; r < s.rows; ++r, dst += s.dstPitch, src += s.srcPitch) {
        TransparentRow<false>(dst, src, s.width, key, nullptr);
    }
}

void TransparentRemapRect(const Span& s, uint8_t key, const uint8_t* table) {
#if VELMORA_BLIT_AVX2
    if (UseAvx512()) {
        avx512::TransparentRemapRect(s, key, table);
        return;
    }
    if (UseAvx2()) {
        avx2::TransparentRemapRect(s, key, table);
        return;
    }
#endif
    uint8_t* dst = s.dst;
    const uint8_t* src = s.src;
    for (long r = 0; r < s.rows; ++r, dst += s.dstPitch, src += s.srcPitch) {
        TransparentRow<true>(dst, src, s.width, key, table);
    }
}

void FillRect(uint8_t* dst, ptrdiff_t pitch, size_t width, long rows, uint8_t value) {
    if (width <= kInlineWidth) {
        for (long r = 0; r < rows; ++r, dst += pitch) {
            pixels::FillPixels(dst, value, static_cast<LONG>(width));
        }
        return;
    }
    for (long r = 0; r < rows; ++r, dst += pitch) {
        std::memset(dst, value, width);
    }
}

}  // namespace blit
