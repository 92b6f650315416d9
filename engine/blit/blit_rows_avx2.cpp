// AVX2 row kernels. Transparent rows merge 32 pixels at a time without branches: the key
// pixels take the destination's bytes back, so the result per pixel is the rule's, and runs
// that change every few pixels cost no mispredicted branches. Remapping looks up 32 pixels at
// a time in the 256-byte table held as sixteen 16-byte rows: for row k, the pixels whose high
// nibble is k are brought to 0x70..0x7F by a saturating add (every other pixel saturates to
// 0x80 or more, which the byte shuffle turns into 0), so one shuffle per row and an OR
// assemble the translation.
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

// Two blocks per pass share each table row once it is loaded.
VELMORA_AVX2 inline void Translate2(__m256i* a, __m256i* b, const Table& t) {
    const __m256i lift = _mm256_set1_epi8(0x70);
    const __m256i step = _mm256_set1_epi8(16);
    __m256i va = *a, vb = *b;
    __m256i ra = _mm256_setzero_si256(), rb = _mm256_setzero_si256();
    for (int k = 0; k < 16; ++k) {
        ra = _mm256_or_si256(ra, _mm256_shuffle_epi8(t.rows[k], _mm256_adds_epu8(va, lift)));
        rb = _mm256_or_si256(rb, _mm256_shuffle_epi8(t.rows[k], _mm256_adds_epu8(vb, lift)));
        va = _mm256_sub_epi8(va, step);
        vb = _mm256_sub_epi8(vb, step);
    }
    *a = ra;
    *b = rb;
}

}  // namespace

bool Available() {
    static const bool available = __builtin_cpu_supports("avx2");
    return available;
}

VELMORA_AVX2 void RemapRow(uint8_t* dst, const uint8_t* src, size_t count, const uint8_t* table) {
    Table t;
    LoadTable(table, &t);
    for (; count >= 64; count -= 64, src += 64, dst += 64) {
        __m256i a = Load(src), b = Load(src + 32);
        Translate2(&a, &b, t);
        Store(dst, a);
        Store(dst + 32, b);
    }
    for (; count >= 32; count -= 32, src += 32, dst += 32) {
        Store(dst, Translate(Load(src), t));
    }
    for (size_t i = 0; i < count; ++i) {
        dst[i] = table[src[i]];
    }
}

VELMORA_AVX2 void TransparentRow(uint8_t* dst, const uint8_t* src, size_t count, uint8_t key) {
    const __m256i keys = _mm256_set1_epi8(static_cast<char>(key));
    for (; count >= 32; count -= 32, src += 32, dst += 32) {
        const __m256i v = Load(src);
        Store(dst, _mm256_blendv_epi8(v, Load(dst), _mm256_cmpeq_epi8(v, keys)));
    }
    for (size_t i = 0; i < count; ++i) {
        if (src[i] != key) {
            dst[i] = src[i];
        }
    }
}

VELMORA_AVX2 void TransparentRemapRow(uint8_t* dst, const uint8_t* src, size_t count, uint8_t key,
                                      const uint8_t* table) {
    Table t;
    LoadTable(table, &t);
    const __m256i keys = _mm256_set1_epi8(static_cast<char>(key));
    for (; count >= 64; count -= 64, src += 64, dst += 64) {
        const __m256i va = Load(src), vb = Load(src + 32);
        __m256i a = va, b = vb;
        Translate2(&a, &b, t);
        Store(dst, _mm256_blendv_epi8(a, Load(dst), _mm256_cmpeq_epi8(va, keys)));
        Store(dst + 32, _mm256_blendv_epi8(b, Load(dst + 32), _mm256_cmpeq_epi8(vb, keys)));
    }
    for (; count >= 32; count -= 32, src += 32, dst += 32) {
        const __m256i v = Load(src);
        Store(dst, _mm256_blendv_epi8(Translate(v, t), Load(dst), _mm256_cmpeq_epi8(v, keys)));
    }
    for (size_t i = 0; i < count; ++i) {
        if (src[i] != key) {
            dst[i] = table[src[i]];
        }
    }
}

}  // namespace blit::avx2
#endif
