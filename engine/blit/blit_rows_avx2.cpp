// AVX2 rectangle kernels. Transparent rows merge 32 pixels at a time without branches: the key
// pixels take the destination's bytes back, so the result per pixel is the rule's, and runs
// that change every few pixels cost no mispredicted branches. Remapping looks up 32 pixels at
// a time in the 256-byte table held as sixteen 16-byte rows, loaded once per rectangle: for
// row k, the pixels whose high nibble is k are brought to 0x70..0x7F by a saturating add
// (every other pixel saturates to 0x80 or more, which the byte shuffle turns into 0), so one
// shuffle per row and an OR assemble the translation.
//
// Each merge is idempotent, so a row's last block overlaps the one before it instead of ending
// in a pixel-by-pixel tail; rows narrower than a block go through 16- or 8-byte blocks or, below
// 8 pixels, one pixel at a time.
#include "engine/blit/blit_rows_avx2.h"

#if VELMORA_BLIT_AVX2
#include <immintrin.h>

#define VELMORA_AVX2 __attribute__((target("avx2")))

namespace blit::avx2 {
namespace {

struct Table {
    __m256i rows[16];
};

VELMORA_AVX2 inline __m256i Load(const uint8_t* p) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}

VELMORA_AVX2 inline void Store(uint8_t* p, __m256i v) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v);
}

VELMORA_AVX2 inline void LoadTable(const uint8_t* table, Table* t) {
    for (int k = 0; k < 16; ++k) {
        t->rows[k] = _mm256_broadcastsi128_si256(
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(table + 16 * k)));
    }
}

VELMORA_AVX2 inline __m256i Translate(__m256i v, const Table& t) {
    const __m256i lift = _mm256_set1_epi8(0x70);
    const __m256i step = _mm256_set1_epi8(16);
    __m256i out = _mm256_setzero_si256();
    for (int k = 0; k < 16; ++k) {
        out = _mm256_or_si256(out, _mm256_shuffle_epi8(t.rows[k], _mm256_adds_epu8(v, lift)));
        v = _mm256_sub_epi8(v, step);
    }
    return out;
}

VELMORA_AVX2 inline __m128i Load16(const uint8_t* p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

VELMORA_AVX2 inline void Store16(uint8_t* p, __m128i v) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
}

// The 16-byte form of Translate, for blocks of 16 or 8 pixels.
VELMORA_AVX2 inline __m128i Translate16(__m128i v, const Table& t) {
    return _mm256_castsi256_si128(Translate(_mm256_castsi128_si256(v), t));
}

// One block of kStep (32, 16 or 8) pixels at d and s, keyed and/or translated.
template <size_t kStep, bool kKeyed, bool kRemap>
VELMORA_AVX2 inline void MergeBlock(uint8_t* d, const uint8_t* s, __m256i keys, const Table& t) {
    if constexpr (kStep == 32) {
        const __m256i v = Load(s);
        __m256i out = kRemap ? Translate(v, t) : v;
        if (kKeyed) {
            out = _mm256_blendv_epi8(out, Load(d), _mm256_cmpeq_epi8(v, keys));
        }
        Store(d, out);
    } else {
        const __m128i v =
            kStep == 16 ? Load16(s) : _mm_loadl_epi64(reinterpret_cast<const __m128i*>(s));
        __m128i out = kRemap ? Translate16(v, t) : v;
        if (kKeyed) {
            const __m128i old =
                kStep == 16 ? Load16(d) : _mm_loadl_epi64(reinterpret_cast<const __m128i*>(d));
            out = _mm_blendv_epi8(out, old, _mm_cmpeq_epi8(v, _mm256_castsi256_si128(keys)));
        }
        if (kStep == 16) {
            Store16(d, out);
        } else {
            _mm_storel_epi64(reinterpret_cast<__m128i*>(d), out);
        }
    }
}

// One row of at least kStep pixels: whole blocks from the left, then one ending at the row's
// end.
template <size_t kStep, bool kKeyed, bool kRemap>
VELMORA_AVX2 inline void MergeRow(uint8_t* d, const uint8_t* s, size_t count, __m256i keys,
                                  const Table& t) {
    size_t i = 0;
    for (; i + kStep <= count; i += kStep) {
        MergeBlock<kStep, kKeyed, kRemap>(d + i, s + i, keys, t);
    }
    if (i < count) {
        MergeBlock<kStep, kKeyed, kRemap>(d + count - kStep, s + count - kStep, keys, t);
    }
}

// All rows of a rectangle: keyed and/or translated. Rows narrower than 8 pixels go one pixel
// at a time.
template <bool kKeyed, bool kRemap>
VELMORA_AVX2 void Rect(const Span& s, uint8_t key, const uint8_t* table) {
    Table t;
    if (kRemap) {
        LoadTable(table, &t);
    }
    const __m256i keys = _mm256_set1_epi8(static_cast<char>(key));
    uint8_t* dst = s.dst;
    const uint8_t* src = s.src;
    const size_t count = s.width;
    for (long r = 0; r < s.rows; ++r, dst += s.dstPitch, src += s.srcPitch) {
        if (count >= 32) {
            MergeRow<32, kKeyed, kRemap>(dst, src, count, keys, t);
        } else if (count >= 16) {
            MergeRow<16, kKeyed, kRemap>(dst, src, count, keys, t);
        } else if (count >= 8) {
            MergeRow<8, kKeyed, kRemap>(dst, src, count, keys, t);
        } else {
            for (size_t i = 0; i < count; ++i) {
                if (!kKeyed || src[i] != key) {
                    dst[i] = kRemap ? table[src[i]] : src[i];
                }
            }
        }
    }
}

}  // namespace

bool Available() {
    static const bool available = __builtin_cpu_supports("avx2");
    return available;
}

void RemapRect(const Span& span, const uint8_t* table) {
    Rect<false, true>(span, 0, table);
}

void TransparentRect(const Span& span, uint8_t key) {
    Rect<true, false>(span, key, nullptr);
}

void TransparentRemapRect(const Span& span, uint8_t key, const uint8_t* table) {
    Rect<true, true>(span, key, table);
}

}  // namespace blit::avx2
#endif
