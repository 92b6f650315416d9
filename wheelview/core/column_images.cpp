// BuildColumnImages: the run lists flattened into the screen rows of every picture column, the
// work DrawFrame would otherwise repeat for every column of every frame.
#include "wheelview/core/wheel.h"

namespace {

constexpr uint32_t kBandBytes = uint32_t(kPictureColumns) * kColumnBytes;

// The colours of screen rows 0 to 199 of one column (picture rows 28 on); rows the runs do not
// reach are 0. Returns how many rows they reach.
int FlattenColumn(Far<Run> run, uint8_t (&rows)[kScreenHeight]) {
    int top = 0;
    while (run && top < kScreenHeight) {
        Run current = FarLoad(run);
        int32_t end = top + int32_t(current.length);
        if (end > kScreenHeight) {
            end = kScreenHeight;
        }
        for (; top < end; ++top) {
            rows[top] = current.colour;
        }
        run = current.next;
    }
    int shown = top;
    for (; top < kScreenHeight; ++top) {
        rows[top] = 0;
    }
    return shown;
}

// What a frame spends on a word of each span kind, and on starting a span, in instructions of
// the portable frame kernel (roughly); a mixed span draws any word, the others only their own.
constexpr int kSpanStartCost = 5;
constexpr int kWordCost[4] = {0, 7, 8, 12};

bool SpanTakes(int kind, uint8_t opaque) {
    constexpr uint8_t kAllOpaque = uint8_t((1u << kRowsPerWord) - 1);
    return kind == kSpanMixed || opaque == (kind == kSpanOpaque ? kAllOpaque : 0);
}

// Splits a band's words into the spans that cost a frame least and stores each at its first
// word, and the band's end after its last word: cost[i][kind] is the least cost of words 0 to i
// with word i in a span of that kind.
void StoreSpans(Far<RowWord> block, int band, uint32_t start, const uint8_t* opaque) {
    int words = kBandWords[band];
    constexpr int kNever = 1 << 20;
    int cost[kImageWords][4];
    for (int i = 0; i < words; ++i) {
        for (int kind = kSpanOpaque; kind <= kSpanMixed; ++kind) {
            int best = kNever;
            if (SpanTakes(kind, opaque[i])) {
                best = i == 0 ? kSpanStartCost : kNever;
                for (int before = kSpanOpaque; i > 0 && before <= kSpanMixed; ++before) {
                    int joined = cost[i - 1][before] + (before == kind ? 0 : kSpanStartCost);
                    best = joined < best ? joined : best;
                }
                best += kWordCost[kind];
            }
            cost[i][kind] = best;
        }
    }
    // Back from the last word: each span's kind and length, then stored from the top.
    uint8_t spans[kImageWords + 1];
    int count = 0;
    int kind = kSpanOpaque;
    for (int k = kSpanClear; k <= kSpanMixed; ++k) {
        kind = cost[words - 1][k] < cost[words - 1][kind] ? k : kind;
    }
    for (int end = words; end > 0; ++count) {
        int first = end - 1;
        while (first > 0 && SpanTakes(kind, opaque[first - 1]) &&
               cost[first][kind] == cost[first - 1][kind] + kWordCost[kind]) {
            --first;
        }
        spans[count] = uint8_t(kind << kSpanKindShift | (end - first));
        int next = kind;
        for (int k = kSpanOpaque; first > 0 && k <= kSpanMixed; ++k) {
            if (cost[first][kind] == cost[first - 1][k] + kSpanStartCost + kWordCost[kind]) {
                next = k;
            }
        }
        kind = next;
        end = first;
    }
    for (int i = count - 1, first = 0; i >= 0; first += spans[i] & kSpanWordsMask, --i) {
        FarStore(FarAt<uint8_t>(block, start + kSpansAt + first), spans[i]);
    }
    FarStore(FarAt<uint8_t>(block, start + kSpansAt + words),
             band + 1 < kBands ? kSpanBandEnd : kSpanColumnEnd);
}

// Stores one column's words, opaque patterns and spans into a band.
void StoreBandColumn(Far<RowWord> block, int band, int column, const uint8_t* rows) {
    const uint8_t* row = rows + kBandFirstRow[band];
    uint32_t start = uint32_t(column) * kColumnBytes;
    uint8_t patterns[kImageWords];
    for (int i = 0; i < kBandWords[band]; ++i, row += kRowsPerWord) {
        RowWord word = 0;
        uint8_t opaque = 0;
        for (int j = kRowsPerWord - 1; j >= 0; --j) {
            word = word << 8 | row[j];
            opaque = uint8_t(opaque << 1 | (row[j] != 0));
        }
        patterns[i] = opaque;
        FarStore(FarAt<RowWord>(block, start + i * sizeof(RowWord)), word);
        FarStore(FarAt<uint8_t>(block, start + kImageBytes + i), opaque);
    }
    StoreSpans(block, band, start, patterns);
}

}  // namespace

bool BuildColumnImages(Wheel& wheel) {
    for (int band = 0; band < kBands; ++band) {
        DosFree(FarAt<void>(wheel.bands[band], 0));
        wheel.bands[band] = FarAt<RowWord>(DosAllocate(kBandBytes), 0);
    }
    if (!wheel.bands[0] || !wheel.bands[1]) {
        for (Far<RowWord>& band : wheel.bands) {
            DosFree(FarAt<void>(band, 0));
            band = Far<RowWord>{};
        }
        return false;
    }
    wheel.fewestShownRows = kScreenHeight;
    for (int column = 0; column < kPictureColumns; ++column) {
        uint8_t rows[kScreenHeight];
        wheel.shownRows[column] = uint8_t(FlattenColumn(wheel.columns[column], rows));
        if (wheel.shownRows[column] < wheel.fewestShownRows) {
            wheel.fewestShownRows = wheel.shownRows[column];
        }
        for (int band = 0; band < kBands; ++band) {
            StoreBandColumn(wheel.bands[band], band, column, rows);
        }
    }
    return true;
}
