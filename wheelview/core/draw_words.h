// The portable frame kernel, the one real-mode builds use: a machine word of rows (8 on 64-bit
// hosts, 4 on a 386) of one screen column shaded at once. A frame walks each near-side column
// image by its spans (built with the images): a span of wholly opaque words is one addition per
// word, one of wholly transparent words shows the far side's words, one of mixed words takes the
// far side's rows where the near side's are transparent; every word's opaque pattern picks its
// shading from tables made once. A span is entered by its length into code unrolled for the
// longest span (a jump table), so that each row is one byte store at a fixed distance from the
// span's end; twin columns (the same picture columns and shades) store every byte twice.
// Included by draw_frame.cpp only.
#pragma once

#include "wheelview/core/wheel.h"

namespace {

constexpr int kPatterns = 1 << kRowsPerWord;
constexpr unsigned kAllOpaque = kPatterns - 1;

constexpr int kBackShades = (kWheelAxis - kWheelLeft) / 5 + 1;  // 0 to 18

// For every far-side shade (a screen column's), the words that add the near and the far side's
// shades to the opaque rows of each opaque pattern, side by side so that one pointer reaches
// both; for every pattern, the word that keeps the transparent rows only.
struct ColumnShades {
    RowWord front[kPatterns];
    RowWord back[kPatterns];
};
struct ShadeTables {
    ColumnShades columns[kBackShades];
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
        for (int shade = 0; shade < kBackShades; ++shade) {
            tables.columns[shade].front[pattern] =
                PatternBytes(pattern, RowWord(kRampShades - 1 - shade));
            tables.columns[shade].back[pattern] = PatternBytes(pattern, RowWord(shade));
        }
        tables.transparent[pattern] = ~PatternBytes(pattern, 0xFF);
    }
    return tables;
}

constexpr ShadeTables kShadeTables = MakeShadeTables();

// Stores a word's rows down one screen column (kTwin: two adjacent ones), the topmost first.
template <bool kTwin>
inline void StoreWord(uint8_t DOS_FAR* pixel, RowWord rows) {
#pragma GCC unroll 2
    for (int row = 0; row < kRowsPerWord; row += 4) {
        VideoPokeDown4<kTwin>(pixel + row * kScreenWidth, uint32_t(rows >> row * 8));
    }
}

constexpr int kWordScreenBytes = kRowsPerWord * kScreenWidth;

// The span being drawn of a screen column (or twin columns), from the selected band block: its
// words are reached by their distance back from the span's end.
template <bool kTwin>
struct SpanEnd {
    uint8_t DOS_FAR* pixel;  // the screen column, at the row after the span's last
    const RowWord* nearImage;
    const RowWord* farImage;
    const ColumnShades* shades;
    int end;  // the word after the span's last

    // Word end - kBack of the near side's opaque pattern.
    template <int kBack>
    [[gnu::always_inline]] unsigned NearPattern() const {
        return SelectedReadByteIndexed<kImageBytes - kBack>(
            reinterpret_cast<const uint8_t*>(nearImage), end);
    }
    // Word end - kBack of the far side, shaded.
    template <int kBack>
    [[gnu::always_inline]] RowWord FarSide() const {
        RowWord rows = shades->back[SelectedReadByteIndexed<kImageBytes - kBack>(
            reinterpret_cast<const uint8_t*>(farImage), end)];
        SelectedAddIndexed<-kBack>(rows, farImage, end);
        return rows;
    }
    template <int kBack>
    [[gnu::always_inline]] void Store(RowWord rows) const {
        StoreWord<kTwin>(pixel - kBack * kWordScreenBytes, rows);
    }
    // Word end - kBack of a span of each kind.
    template <int kBack>
    [[gnu::always_inline]] void Opaque() const {
        RowWord rows = shades->front[kAllOpaque];
        SelectedAddIndexed<-kBack>(rows, nearImage, end);
        Store<kBack>(rows);
    }
    template <int kBack>
    [[gnu::always_inline]] void Clear() const {
        Store<kBack>(FarSide<kBack>());
    }
    template <int kBack>
    [[gnu::always_inline]] void Mixed() const {
        // The far side's rows kept where the near side is transparent, the near side's shade
        // and its rows added where it is opaque: no byte carries into the next, and two
        // registers hold what a word needs besides the span's pointers.
        RowWord rows = FarSide<kBack>();
        unsigned nearPattern = NearPattern<kBack>();
        rows &= kShadeTables.transparent[nearPattern];
        rows += shades->front[nearPattern];
        SelectedAddIndexed<-kBack>(rows, nearImage, end);
        Store<kBack>(rows);
    }
};

// The cases of the spans of one kind, entered at the span's length: each draws one word and
// falls through to the next, the span's last word leaving the switch.
// clang-format off
#define WHEELVIEW_SPAN_WORD(kind, word, back) \
    case kind << kSpanKindShift | back:       \
        span.template word<back>();           \
        [[fallthrough]];
#define WHEELVIEW_SPAN_CASES(kind, word)      \
    WHEELVIEW_SPAN_WORD(kind, word, 26)       \
    WHEELVIEW_SPAN_WORD(kind, word, 25)       \
    WHEELVIEW_SPAN_WORD(kind, word, 24)       \
    WHEELVIEW_SPAN_WORD(kind, word, 23)       \
    WHEELVIEW_SPAN_WORD(kind, word, 22)       \
    WHEELVIEW_SPAN_WORD(kind, word, 21)       \
    WHEELVIEW_SPAN_WORD(kind, word, 20)       \
    WHEELVIEW_SPAN_WORD(kind, word, 19)       \
    WHEELVIEW_SPAN_WORD(kind, word, 18)       \
    WHEELVIEW_SPAN_WORD(kind, word, 17)       \
    WHEELVIEW_SPAN_WORD(kind, word, 16)       \
    WHEELVIEW_SPAN_WORD(kind, word, 15)       \
    WHEELVIEW_SPAN_WORD(kind, word, 14)       \
    WHEELVIEW_SPAN_WORD(kind, word, 13)       \
    WHEELVIEW_SPAN_WORD(kind, word, 12)       \
    WHEELVIEW_SPAN_WORD(kind, word, 11)       \
    WHEELVIEW_SPAN_WORD(kind, word, 10)       \
    WHEELVIEW_SPAN_WORD(kind, word, 9)        \
    WHEELVIEW_SPAN_WORD(kind, word, 8)        \
    WHEELVIEW_SPAN_WORD(kind, word, 7)        \
    WHEELVIEW_SPAN_WORD(kind, word, 6)        \
    WHEELVIEW_SPAN_WORD(kind, word, 5)        \
    WHEELVIEW_SPAN_WORD(kind, word, 4)        \
    WHEELVIEW_SPAN_WORD(kind, word, 3)        \
    WHEELVIEW_SPAN_WORD(kind, word, 2)        \
    case kind << kSpanKindShift | 1:          \
        span.template word<1>();              \
        break;
// clang-format on
static_assert(kMaxSpanWords == 26, "the cases above");

// For every span code, its words and the screen bytes they cover, looked up rather than worked
// out from the code.
constexpr int kSpanCodes = (kSpanMixed + 1) << kSpanKindShift;
struct SpanSteps {
    int words[kSpanCodes];
    int screenBytes[kSpanCodes];
};
constexpr SpanSteps MakeSpanSteps() {
    SpanSteps steps{};
    for (int code = 0; code < kSpanCodes; ++code) {
        steps.words[code] = code >> kSpanKindShift == 0 ? 0 : int(code & kSpanWordsMask);
        steps.screenBytes[code] = steps.words[code] * kWordScreenBytes;
    }
    return steps;
}
constexpr SpanSteps kSpanSteps = MakeSpanSteps();

// Screen column x (kTwin: and x + 1) from the images nearImage and farImage bytes into each
// band block: the near side's spans in order, band after band.
template <bool kTwin>
[[gnu::noinline]] void DrawColumn(const Wheel& wheel, uint8_t DOS_FAR* pixel,
                                  const ColumnShades* shades, uint32_t nearImage,
                                  uint32_t farImage) {
    const uint8_t* images = reinterpret_cast<const uint8_t*>(FarSelect(wheel.bands[0]));
    SpanEnd<kTwin> span{pixel, reinterpret_cast<const RowWord*>(images + nearImage),
                        reinterpret_cast<const RowWord*>(images + farImage), shades, 0};
    static_assert(kBands == 2, "the band ends below");
    for (;;) {
        unsigned code = SelectedReadByteIndexed<kSpansAt>(
            reinterpret_cast<const uint8_t*>(span.nearImage), span.end);
        span.end += kSpanSteps.words[code];
        span.pixel += kSpanSteps.screenBytes[code];
        switch (code) {
            WHEELVIEW_SPAN_CASES(kSpanOpaque, Opaque)
            WHEELVIEW_SPAN_CASES(kSpanClear, Clear)
            WHEELVIEW_SPAN_CASES(kSpanMixed, Mixed)
            case kSpanBandEnd:  // the pixel has reached the next band's top row
                images = reinterpret_cast<const uint8_t*>(FarSelect(wheel.bands[1]));
                span.nearImage = reinterpret_cast<const RowWord*>(images + nearImage);
                span.farImage = reinterpret_cast<const RowWord*>(images + farImage);
                span.end = 0;
                break;
            case kSpanColumnEnd:
                return;
            default:
                __builtin_unreachable();
        }
    }
}

#undef WHEELVIEW_SPAN_CASES
#undef WHEELVIEW_SPAN_WORD

// Both bands of screen columns first to last, all of one shade.
[[gnu::always_inline]] inline void DrawColumnRun(const Wheel& wheel, uint8_t DOS_FAR* screen,
                                                 int offset, int shade, int first, int last) {
    const ColumnShades* shades = &kShadeTables.columns[shade];
    for (int k = first; k <= last; ++k) {
        uint32_t nearImage = ImageOffset(wheel.frontColumn[k], offset);
        uint32_t farImage = ImageOffset(wheel.backColumn[k], offset);
        uint8_t DOS_FAR* pixel = screen + kWheelLeft + k;
        if (wheel.sameAsNext[k]) {  // never the run's last: its twin has the same shade
            DrawColumn<true>(wheel, pixel, shades, nearImage, farImage);
            ++k;
        } else {
            DrawColumn<false>(wheel, pixel, shades, nearImage, farImage);
        }
    }
}

// Every screen column of the wheel, taken shade by shade: each shade's columns lie in one run
// on either side of the axis.
void DrawWheel(const Wheel& wheel, uint8_t DOS_FAR* screen, int offset) {
    constexpr int kAxis = kWheelAxis - kWheelLeft;
    DrawColumnRun(wheel, screen, offset, 0, kAxis - 4, kAxis + 4);
    for (int shade = 1; shade < kBackShades; ++shade) {
        int left = kAxis - 5 * shade;  // BackShadeAt: the distance from the axis over 5
        DrawColumnRun(wheel, screen, offset, shade, left - 4 < 0 ? 0 : left - 4, left);
        int right = kAxis + 5 * shade;
        DrawColumnRun(wheel, screen, offset, shade, right,
                      right + 4 < kWheelWidth ? right + 4 : kWheelWidth - 1);
    }
}

}  // namespace
