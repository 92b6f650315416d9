// The portable frame kernel, the one real-mode builds use: a machine word of rows (8 on 64-bit
// hosts, 4 on a 386) of one screen column shaded at once, every colour being 0 or odd
// (code x 36 - 35) so that the lowest bit of each byte says whether the row is opaque; twin
// columns (the same picture columns and shades) get 16-bit stores. Included by draw_frame.cpp
// only.
#pragma once

#include "wheelview/core/wheel.h"

namespace {

constexpr RowWord kLowBits = ~RowWord(0) / 0xFF;  // 01h in every byte

// The shaded rows of one word: the near side's where it is opaque, else the far side's.
inline RowWord ShadeWord(RowWord front, RowWord back, bool opaque, int frontShade, int backShade) {
    if (opaque) {
        return front + kLowBits * RowWord(frontShade);
    }
    RowWord frontOpaque = front & kLowBits;
    RowWord backOpaque = back & kLowBits;
    RowWord nearSide = front + frontOpaque * RowWord(frontShade);
    RowWord farSide = back + backOpaque * RowWord(backShade);
    return nearSide | (farSide & ~(frontOpaque * 0xFF));
}

// Stores a word's rows down one screen column, the topmost row first, taking them out of the
// word two at a time.
inline void StoreWord(uint8_t DOS_FAR* pixel, RowWord rows) {
#pragma GCC unroll 2
    for (int shift = 0; shift < kRowsPerWord * 8; shift += 32) {
        uint32_t four = uint32_t(rows >> shift);
        uint16_t two = uint16_t(four);
        VideoPoke(pixel, uint8_t(two));
        VideoPoke(pixel + kScreenWidth, uint8_t(two >> 8));
        two = uint16_t(four >> 16);
        VideoPoke(pixel + 2 * kScreenWidth, uint8_t(two));
        VideoPoke(pixel + 3 * kScreenWidth, uint8_t(two >> 8));
        pixel += 4 * kScreenWidth;
    }
}

// Stores a word's rows down two adjacent screen columns: every row's byte doubled into a
// 16-bit store, the even rows from one word of doubled bytes and the odd rows from another.
inline void StoreTwinWord(uint8_t DOS_FAR* pixel, RowWord rows) {
    constexpr RowWord kEvenBytes = ~RowWord(0) / 0xFFFF * 0xFF;  // 00FFh in every 16 bits
    RowWord even = (rows & kEvenBytes) * 0x101;
    RowWord odd = (rows >> 8 & kEvenBytes) * 0x101;
#pragma GCC unroll 4
    for (int row = 0; row < kRowsPerWord; row += 2) {
        VideoPoke16(pixel, uint16_t(even));
        VideoPoke16(pixel + kScreenWidth, uint16_t(odd));
        even >>= 16;
        odd >>= 16;
        pixel += 2 * kScreenWidth;
    }
}

// One band of one screen column (or twin columns) from the selected band block.
template <int kWords, bool kTwin>
void DrawBand(uint8_t DOS_FAR* pixel, const RowWord* front, const RowWord* back,
              const uint8_t* opaque, int frontShade, int backShade) {
#pragma GCC unroll 4
    for (int i = 0; i < kWords; ++i) {
        RowWord rows = ShadeWord(SelectedRead(front + i), SelectedRead(back + i),
                                 SelectedRead(opaque + i) != 0, frontShade, backShade);
        if (kTwin) {
            StoreTwinWord(pixel, rows);
        } else {
            StoreWord(pixel, rows);
        }
        pixel += kRowsPerWord * kScreenWidth;
    }
}

// One band of every screen column of the wheel.
template <int kBand>
void DrawBandColumns(const Wheel& wheel, uint8_t DOS_FAR* screen, const ptrdiff_t* front,
                     const ptrdiff_t* back) {
    constexpr int kWords = kBandWords[kBand];
    const RowWord* images = FarSelect(wheel.bands[kBand]);
    const uint8_t* opaque =
        reinterpret_cast<const uint8_t*>(images + kPictureColumns * kImageWords);
    uint8_t DOS_FAR* top = screen + (kBand == 0 ? 0 : kBandRows[0]) * kScreenWidth;
    for (int k = 0; k < kWheelWidth; ++k) {
        int x = kWheelLeft + k;
        int backShade = BackShadeAt(x);
        int frontShade = kRampShades - 1 - backShade;
        const RowWord* frontImage = images + front[k] / kRowsPerWord;
        const RowWord* backImage = images + back[k] / kRowsPerWord;
        const uint8_t* frontOpaque = opaque + front[k] / kRowsPerWord;
        if (wheel.sameAsNext[k]) {
            DrawBand<kWords, true>(top + x, frontImage, backImage, frontOpaque, frontShade,
                                   backShade);
            ++k;
        } else {
            DrawBand<kWords, false>(top + x, frontImage, backImage, frontOpaque, frontShade,
                                    backShade);
        }
    }
}

}  // namespace
