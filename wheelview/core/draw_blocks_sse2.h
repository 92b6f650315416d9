// The frame kernel for machines with SSE2: blocks of 8 screen columns by 16 rows, each column's
// rows shaded in one vector, then turned into rows by transposing the block, so that a row of
// the block is one 8-byte store. Blocks at the right edge and at the bottom of a band overlap
// the ones before them and store the same pixels again. Included by draw_frame.cpp only.
#pragma once

#include <emmintrin.h>

#include "wheelview/core/wheel.h"

namespace {

constexpr int kBlockColumns = 8;
constexpr int kBlockRows = 16;

// Each screen column's two shades, in every byte of a vector.
struct ColumnShades {
    __m128i front[kWheelWidth];
    __m128i back[kWheelWidth];
};

void FillColumnShades(ColumnShades& shades) {
    for (int k = 0; k < kWheelWidth; ++k) {
        int backShade = BackShadeAt(kWheelLeft + k);
        shades.back[k] = _mm_set1_epi8(char(backShade));
        shades.front[k] = _mm_set1_epi8(char(kRampShades - 1 - backShade));
    }
}

// 16 rows of one screen column: the near side where it is opaque, else the far side.
inline __m128i ShadeRows(__m128i front, __m128i back, __m128i frontShade, __m128i backShade) {
    const __m128i low = _mm_set1_epi8(1);
    __m128i frontOpaque = _mm_cmpeq_epi8(_mm_and_si128(front, low), low);
    __m128i backOpaque = _mm_cmpeq_epi8(_mm_and_si128(back, low), low);
    __m128i nearSide = _mm_add_epi8(front, _mm_and_si128(frontOpaque, frontShade));
    __m128i farSide = _mm_add_epi8(back, _mm_and_si128(backOpaque, backShade));
    return _mm_or_si128(nearSide, _mm_andnot_si128(frontOpaque, farSide));
}

// One block: screen columns k .. k + 7, rows of the band from row on.
inline void DrawBlock(uint8_t* pixel, const uint8_t* images, const ptrdiff_t* front,
                      const ptrdiff_t* back, const ColumnShades& shades, int k) {
    __m128i c[kBlockColumns];
#pragma GCC unroll 8
    for (int j = 0; j < kBlockColumns; ++j) {
        const uint8_t* nearRows = images + front[k + j];
        const uint8_t* farRows = images + back[k + j];
        c[j] = ShadeRows(_mm_loadu_si128(reinterpret_cast<const __m128i*>(nearRows)),
                         _mm_loadu_si128(reinterpret_cast<const __m128i*>(farRows)),
                         shades.front[k + j], shades.back[k + j]);
    }
    // Byte pairs, then groups of four, then eight columns side by side: two rows per vector.
    __m128i p[8], q[8];
#pragma GCC unroll 4
    for (int j = 0; j < 4; ++j) {
        p[2 * j] = _mm_unpacklo_epi8(c[2 * j], c[2 * j + 1]);
        p[2 * j + 1] = _mm_unpackhi_epi8(c[2 * j], c[2 * j + 1]);
    }
#pragma GCC unroll 2
    for (int j = 0; j < 2; ++j) {
#pragma GCC unroll 2
        for (int h = 0; h < 2; ++h) {
            q[4 * j + 2 * h] = _mm_unpacklo_epi16(p[4 * j + h], p[4 * j + h + 2]);
            q[4 * j + 2 * h + 1] = _mm_unpackhi_epi16(p[4 * j + h], p[4 * j + h + 2]);
        }
    }
#pragma GCC unroll 4
    for (int j = 0; j < 4; ++j) {
        __m128i rows[2] = {_mm_unpacklo_epi32(q[j], q[j + 4]), _mm_unpackhi_epi32(q[j], q[j + 4])};
#pragma GCC unroll 2
        for (int h = 0; h < 2; ++h) {
            uint8_t* line = pixel + (4 * j + 2 * h) * kScreenWidth;
            _mm_storel_epi64(reinterpret_cast<__m128i*>(line), rows[h]);
            // MOVHPS: the upper eight bytes, at any alignment.
            _mm_storeh_pi(reinterpret_cast<__m64*>(line + kScreenWidth), _mm_castsi128_ps(rows[h]));
        }
    }
}

// One band of every screen column of the wheel.
template <int kBand>
void DrawBandBlocks(const Wheel& wheel, uint8_t* screen, const ptrdiff_t* front,
                    const ptrdiff_t* back, const ColumnShades& shades) {
    constexpr int kRows = kBandRows[kBand];
    static_assert(kRows >= kBlockRows && kRows == kBandWords[kBand] * kRowsPerWord,
                  "a band is whole words");
    const uint8_t* images = reinterpret_cast<const uint8_t*>(FarSelect(wheel.bands[kBand]));
    uint8_t* top = screen + kBandFirstRow[kBand] * kScreenWidth + kWheelLeft;
    for (int row = 0; row < kRows; row += kBlockRows) {
        int blockRow = row + kBlockRows <= kRows ? row : kRows - kBlockRows;
        for (int k = 0; k < kWheelWidth; k += kBlockColumns) {
            int blockColumn = k + kBlockColumns <= kWheelWidth ? k : kWheelWidth - kBlockColumns;
            DrawBlock(top + blockRow * kScreenWidth + blockColumn, images + blockRow, front, back,
                      shades, blockColumn);
        }
    }
}

// Every screen column of the wheel: where each one's near and far images start in a band
// block, then the blocks of each band.
void DrawWheel(const Wheel& wheel, uint8_t* screen, int offset) {
    ptrdiff_t front[kWheelWidth], back[kWheelWidth];
    for (int k = 0; k < kWheelWidth; ++k) {
        front[k] = ImageOffset(wheel.frontColumn[k], offset);
        back[k] = ImageOffset(wheel.backColumn[k], offset);
    }
    ColumnShades shades;
    FillColumnShades(shades);
    static_assert(kBands == 2, "the bands drawn below");
    DrawBandBlocks<0>(wheel, screen, front, back, shades);
    DrawBandBlocks<1>(wheel, screen, front, back, shades);
}

}  // namespace
