// The rectangle converter for 8-bit pixels (see convert_rows8.h). The wide kernel looks up 64
// indices at once in each byte plane of the table (two two-register byte permutes cover
// indices 0..127 and 128..255, the index's top bit picks one), then interleaves the four planes
// into 64 pixels with word and byte permutes: about 0.4 vector operations per pixel, against
// a load and a store per pixel for the scalar loop.
#include "gdi32/convert_rows8.h"

#include "gdi32/convert_rows.h"

#include <cstring>

#if defined(__GNUC__) && defined(__x86_64__)
#define VELMORA_CONVERT_AVX512 1
#include <immintrin.h>
#define VELMORA_AVX512 __attribute__((target("avx512f,avx512bw,avx512vbmi")))
#endif

namespace hosted::gdi32 {
namespace {

// Rectangles smaller than this convert with the scalar loop: setting up the planes costs
// about as much as converting a thousand pixels.
constexpr int64_t kWideFrom = 4096;

// Rectangles of a window's memory of at least this many pixels (4 MB, several times a core's
// cache) are written past the caches: the display server reads them next, and lines it has
// read must otherwise be fetched back before each store. Smaller ones (the sprites'
// rectangles, presented again every frame) keep ordinary stores, which find their lines still
// near; so does a private store, whose lines stay ours.
constexpr int64_t kStreamFrom = int64_t{1} << 20;

bool allowWide = true;

#if VELMORA_CONVERT_AVX512
bool HaveWide() {
    static const bool available = __builtin_cpu_supports("avx512f") &&
                                  __builtin_cpu_supports("avx512bw") &&
                                  __builtin_cpu_supports("avx512vbmi");
    return available;
}

struct Plane {
    __m512i q0, q1, q2, q3;  // entries 0..63, 64..127, 128..191, 192..255
};

VELMORA_AVX512 inline Plane LoadPlane(const uint8_t* plane) {
    return Plane{_mm512_load_si512(plane), _mm512_load_si512(plane + 64),
                 _mm512_load_si512(plane + 128), _mm512_load_si512(plane + 192)};
}

VELMORA_AVX512 inline __m512i Look(__m512i v, const Plane& p) {
    const __m512i low = _mm512_permutex2var_epi8(p.q0, v, p.q1);
    const __m512i high = _mm512_permutex2var_epi8(p.q2, v, p.q3);
    return _mm512_mask_blend_epi8(_mm512_movepi8_mask(v), low, high);
}

// Index vectors that interleave two byte vectors (pixels 0..31 and 32..63) and two word
// vectors (pixels 0..15, 16..31 of each half).
struct Interleave {
    __m512i bytesLow, bytesHigh, wordsLow, wordsHigh;
};

VELMORA_AVX512 Interleave MakeInterleave() {
    alignas(64) uint8_t bl[64], bh[64];
    alignas(64) uint16_t wl[32], wh[32];
    for (int i = 0; i < 32; ++i) {
        bl[2 * i] = uint8_t(i);
        bl[2 * i + 1] = uint8_t(64 + i);
        bh[2 * i] = uint8_t(32 + i);
        bh[2 * i + 1] = uint8_t(96 + i);
    }
    for (int i = 0; i < 16; ++i) {
        wl[2 * i] = uint16_t(i);
        wl[2 * i + 1] = uint16_t(32 + i);
        wh[2 * i] = uint16_t(16 + i);
        wh[2 * i + 1] = uint16_t(48 + i);
    }
    Interleave x;
    std::memcpy(&x.bytesLow, bl, 64);
    std::memcpy(&x.bytesHigh, bh, 64);
    std::memcpy(&x.wordsLow, wl, 64);
    std::memcpy(&x.wordsHigh, wh, 64);
    return x;
}

// Up to 64 pixels: those of `inside` (a mask of the first pixels) are read and written.
// `kStream`: all 64 are, dst is 64-byte aligned, and the stores go past the caches.
template <bool kStream>
VELMORA_AVX512 inline void Convert64(const uint8_t* src, uint32_t* dst, __mmask64 inside,
                                     const Plane* planes, const Interleave& x) {
    const __m512i v = kStream ? _mm512_loadu_si512(src) : _mm512_maskz_loadu_epi8(inside, src);
    const __m512i b = Look(v, planes[0]), g = Look(v, planes[1]);
    const __m512i r = Look(v, planes[2]), a = Look(v, planes[3]);
    const __m512i bg0 = _mm512_permutex2var_epi8(b, x.bytesLow, g);  // pixels 0..31
    const __m512i bg1 = _mm512_permutex2var_epi8(b, x.bytesHigh, g);
    const __m512i ra0 = _mm512_permutex2var_epi8(r, x.bytesLow, a);
    const __m512i ra1 = _mm512_permutex2var_epi8(r, x.bytesHigh, a);
    const __m512i out[4] = {_mm512_permutex2var_epi16(bg0, x.wordsLow, ra0),
                            _mm512_permutex2var_epi16(bg0, x.wordsHigh, ra0),
                            _mm512_permutex2var_epi16(bg1, x.wordsLow, ra1),
                            _mm512_permutex2var_epi16(bg1, x.wordsHigh, ra1)};
    for (int k = 0; k < 4; ++k) {
        if constexpr (kStream) {
            _mm512_stream_si512(reinterpret_cast<__m512i*>(dst + 16 * k), out[k]);
        } else {
            const __mmask16 part = __mmask16(inside >> (16 * k));
            _mm512_mask_storeu_epi32(dst + 16 * k, part, out[k]);
        }
    }
}

// `stream`: the row's whole 64-byte lines are written past the caches (the head up to the
// first such line and the tail after the last are stored as usual).
VELMORA_AVX512 void WideRow(const uint8_t* src, uint32_t* dst, int n,
                            const uint8_t (*planeBytes)[256], bool stream) {
    static const Interleave x = MakeInterleave();
    const Plane planes[4] = {LoadPlane(planeBytes[0]), LoadPlane(planeBytes[1]),
                             LoadPlane(planeBytes[2]), LoadPlane(planeBytes[3])};
    constexpr __mmask64 kAll = ~__mmask64{0};
    int i = 0;
    if (stream && n >= 128) {
        const int head = int((0 - reinterpret_cast<uintptr_t>(dst)) / sizeof(uint32_t) % 16);
        if (head != 0) {
            Convert64<false>(src, dst, kAll >> (64 - head), planes, x);
            i = head;
        }
        for (; i + 64 <= n; i += 64) {
            Convert64<true>(src + i, dst + i, kAll, planes, x);
        }
        _mm_sfence();  // the streamed lines are written before anything that follows
    } else {
        for (; i + 64 <= n; i += 64) {
            Convert64<false>(src + i, dst + i, kAll, planes, x);
        }
    }
    if (i < n) {
        Convert64<false>(src + i, dst + i, kAll >> (64 - (n - i)), planes, x);
    }
}
#endif

}  // namespace

RowConverter8::RowConverter8(const uint32_t* table, int64_t pixels, bool toWindow)
    : table_(table) {
#if VELMORA_CONVERT_AVX512
    wide_ = allowWide && pixels >= kWideFrom && HaveWide();
    stream_ = wide_ && toWindow && pixels >= kStreamFrom;
    if (wide_) {
        for (int i = 0; i < 256; ++i) {
            for (int k = 0; k < 4; ++k) {
                planes_[k][i] = uint8_t(table[i] >> (8 * k));
            }
        }
    }
#else
    (void)pixels;
    (void)toWindow;
#endif
}

void RowConverter8::Row(const uint8_t* src, uint32_t* dst, int n) const {
#if VELMORA_CONVERT_AVX512
    if (wide_) {
        WideRow(src, dst, n, planes_, stream_);
        return;
    }
#endif
    ConvertRow8(src, dst, n, table_);
}

void RowConverter8::AllowWide(bool allow) {
    allowWide = allow;
}

}  // namespace hosted::gdi32
