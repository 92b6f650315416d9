// The portable frame kernel, the one real-mode builds use: a machine word of rows (8 on 64-bit
// hosts, 4 on a 386) of one screen column shaded at once. Every word of a column image comes
// with its opaque pattern (a bit per row), which picks the word's shading from tables made once:
// a wholly opaque near-side word is one addition, any other word takes the far side's rows
// where the near side's are transparent. A band's words are unrolled, so that each row is one
// byte store at a fixed distance; twin columns (the same picture columns and shades) store
// every byte twice. Included by draw_frame.cpp only.
#pragma once

#include "wheelview/core/wheel.h"

namespace {

constexpr int kPatterns = 1 << kRowsPerWord;
constexpr unsigned kAllOpaque = kPatterns - 1;

// For every shade and opaque pattern, the word that adds the shade to the opaque rows only;
// for every pattern, the word that keeps the transparent rows only.
struct ShadeTables {
    RowWord add[kRampShades][kPatterns];
    RowWord transparent[kPatterns];
};

constexpr RowWord PatternBytes(unsigned pattern, RowWord byte) {
    RowWord word = 0;
    for (int j = kRowsPerWord - 1; j >= 0; --j) {
        word = word << 8 | ((pattern >> j & 1) != 0 ? byte : 0);
    }
    return word;
}

constexpr ShadeTables MakeShadeTables() {
    ShadeTables tables{};
    for (unsigned pattern = 0; pattern < kPatterns; ++pattern) {
        for (int shade = 0; shade < kRampShades; ++shade) {
            tables.add[shade][pattern] = PatternBytes(pattern, RowWord(shade));
        }
        tables.transparent[pattern] = ~PatternBytes(pattern, 0xFF);
    }
    return tables;
}

constexpr ShadeTables kShadeTables = MakeShadeTables();

// The opaque pattern of word i of a column image.
inline unsigned PatternOf(const RowWord* image, int i) {
    return SelectedReadByte(reinterpret_cast<const uint8_t*>(image) + kImageBytes + i);
}

// The shaded rows of word i: the near side's where it is opaque, else the far side's.
inline RowWord ShadeWord(const RowWord* front, const RowWord* back, const RowWord* frontAdd,
                         const RowWord* backAdd, RowWord frontAll, int i) {
    RowWord nearSide = SelectedRead(front + i);
    unsigned nearPattern = PatternOf(front, i);
    if (__builtin_expect(nearPattern == kAllOpaque, 1)) {
        return nearSide + frontAll;
    }
    RowWord farSide = SelectedRead(back + i) + backAdd[PatternOf(back, i)];
    if (nearPattern == 0) {
        return farSide;
    }
    return (nearSide + frontAdd[nearPattern]) | (farSide & kShadeTables.transparent[nearPattern]);
}

// Stores a word's rows down one screen column (kTwin: two adjacent ones), the topmost first.
template <bool kTwin>
inline void StoreWord(uint8_t DOS_FAR* pixel, RowWord rows) {
#pragma GCC unroll 2
    for (int row = 0; row < kRowsPerWord; row += 4) {
        VideoPokeDown4<kTwin>(pixel + row * kScreenWidth, uint32_t(rows >> row * 8));
    }
}

// Words whose patterns are tested at once: four pattern bytes read as one.
constexpr int kGroupWords = 4;
constexpr uint32_t kGroupOpaque = kAllOpaque * 0x01010101u;

// The patterns of words i to i + 3 of a column image, word i's in the lowest byte.
inline uint32_t GroupPatternOf(const RowWord* image, int i) {
    return SelectedRead(reinterpret_cast<const uint32_t*>(reinterpret_cast<const uint8_t*>(image) +
                                                          kImageBytes + i));
}

// One band of one screen column (or twin columns) from the selected band block; a group of
// wholly opaque near-side words is drawn without testing its words one by one.
template <int kWords, bool kTwin>
void DrawBand(uint8_t DOS_FAR* pixel, const RowWord* front, const RowWord* back,
              const RowWord* frontAdd, const RowWord* backAdd) {
    static_assert(kImageBytes % 4 == 0 && kColumnBytes % 4 == 0, "groups are aligned");
    RowWord frontAll = frontAdd[kAllOpaque];
#pragma GCC unroll 8
    for (int i = 0; i < kWords; i += kGroupWords) {
        uint8_t DOS_FAR* at = pixel + i * kRowsPerWord * kScreenWidth;
        if (i + kGroupWords <= kWords && GroupPatternOf(front, i) == kGroupOpaque) {
#pragma GCC unroll 4
            for (int j = 0; j < kGroupWords; ++j) {
                StoreWord<kTwin>(at + j * kRowsPerWord * kScreenWidth,
                                 SelectedRead(front + i + j) + frontAll);
            }
        } else {
#pragma GCC unroll 4
            for (int j = 0; j < kGroupWords; ++j) {
                if (i + j < kWords) {
                    StoreWord<kTwin>(at + j * kRowsPerWord * kScreenWidth,
                                     ShadeWord(front, back, frontAdd, backAdd, frontAll, i + j));
                }
            }
        }
    }
}

// A column image in a band block, front[k] or back[k] bytes on.
inline const RowWord* ColumnImage(const RowWord* images, ptrdiff_t offset) {
    return reinterpret_cast<const RowWord*>(reinterpret_cast<const uint8_t*>(images) + offset);
}

// One band of every screen column of the wheel.
template <int kBand>
void DrawBandColumns(const Wheel& wheel, uint8_t DOS_FAR* screen, const ptrdiff_t* front,
                     const ptrdiff_t* back) {
    constexpr int kWords = kBandWords[kBand];
    const RowWord* images = FarSelect(wheel.bands[kBand]);
    uint8_t DOS_FAR* top = screen + (kBand == 0 ? 0 : kBandRows[0]) * kScreenWidth;
    for (int k = 0; k < kWheelWidth; ++k) {
        int x = kWheelLeft + k;
        int backShade = BackShadeAt(x);
        const RowWord* frontAdd = kShadeTables.add[kRampShades - 1 - backShade];
        const RowWord* backAdd = kShadeTables.add[backShade];
        const RowWord* nearImage = ColumnImage(images, front[k]);
        const RowWord* farImage = ColumnImage(images, back[k]);
        if (wheel.sameAsNext[k]) {
            DrawBand<kWords, true>(top + x, nearImage, farImage, frontAdd, backAdd);
            ++k;
        } else {
            DrawBand<kWords, false>(top + x, nearImage, farImage, frontAdd, backAdd);
        }
    }
}

}  // namespace
