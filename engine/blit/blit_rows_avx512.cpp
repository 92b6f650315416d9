// AVX-512 rectangle kernels. A row goes 64 pixels at a time, the last block cut by a mask, so
// no pixel outside the row is read or written. Key pixels are left out of each store's mask, so
// the destination is never read. Translation looks up 64 pixels at once in the 256-byte table
// held in four registers: one two-table permute covers indices 0..127, another 128..255, and
// the top bit of each index chooses between them.
#include "engine/blit/blit_rows_avx512.h"

#if VELMORA_BLIT_AVX2
#include <immintrin.h>

#define VELMORA_AVX512 __attribute__((target("avx512f,avx512bw,avx512vbmi")))

namespace blit::avx512 {
namespace {

struct Table {
    __m512i low0, low1, high0, high1;  // entries 0..63, 64..127, 128..191, 192..255
};

VELMORA_AVX512 inline Table LoadTable(const uint8_t* table) {
    return Table{_mm512_loadu_si512(table), _mm512_loadu_si512(table + 64),
                 _mm512_loadu_si512(table + 128), _mm512_loadu_si512(table + 192)};
}

VELMORA_AVX512 inline __m512i Translate(__m512i v, const Table& t) {
    const __m512i low = _mm512_permutex2var_epi8(t.low0, v, t.low1);
    const __m512i high = _mm512_permutex2var_epi8(t.high0, v, t.high1);
    return _mm512_mask_blend_epi8(_mm512_movepi8_mask(v), low, high);
}

// All rows of a rectangle: keyed and/or translated.
template <bool kKeyed, bool kRemap>
VELMORA_AVX512 void Rect(const Span& s, uint8_t key, const uint8_t* table) {
    Table t{};
    if (kRemap) {
        t = LoadTable(table);
    }
    const __m512i keys = _mm512_set1_epi8(static_cast<char>(key));
    const size_t count = s.width;
    const size_t whole = count & ~size_t{63};
    const __mmask64 tail = count % 64 == 0 ? 0 : (~__mmask64{0} >> (64 - count % 64));
    uint8_t* dst = s.dst;
    const uint8_t* src = s.src;
    for (long r = 0; r < s.rows; ++r, dst += s.dstPitch, src += s.srcPitch) {
        for (size_t i = 0; i <= whole; i += 64) {
            const __mmask64 inside = i < whole ? ~__mmask64{0} : tail;
            if (inside == 0) {
                break;
            }
            const __m512i v = _mm512_maskz_loadu_epi8(inside, src + i);
            const __mmask64 write = kKeyed ? inside & _mm512_cmpneq_epi8_mask(v, keys) : inside;
            _mm512_mask_storeu_epi8(dst + i, write, kRemap ? Translate(v, t) : v);
        }
    }
}

}  // namespace

bool Available() {
    static const bool available = __builtin_cpu_supports("avx512f") &&
                                  __builtin_cpu_supports("avx512bw") &&
                                  __builtin_cpu_supports("avx512vbmi");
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

}  // namespace blit::avx512
#endif
