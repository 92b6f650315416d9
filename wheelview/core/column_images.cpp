// BuildColumnImages: the run lists flattened into the screen rows of every picture column, the
// work DrawFrame would otherwise repeat for every column of every frame.
#include "wheelview/core/wheel.h"

namespace {

constexpr uint32_t kBandBytes = uint32_t(kPictureColumns) * kColumnBytes;

int BandFirstRow(int band) {
    return band == 0 ? 0 : kBandRows[0];
}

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

// Stores one column's words and opaque patterns into a band.
void StoreBandColumn(Far<RowWord> block, int band, int column, const uint8_t* rows) {
    const uint8_t* row = rows + BandFirstRow(band);
    for (int i = 0; i < kBandWords[band]; ++i, row += kRowsPerWord) {
        RowWord word = 0;
        uint8_t opaque = 0;
        for (int j = kRowsPerWord - 1; j >= 0; --j) {
            word = word << 8 | row[j];
            opaque = uint8_t(opaque << 1 | (row[j] != 0));
        }
        uint32_t start = uint32_t(column) * kColumnBytes;
        FarStore(FarAt<RowWord>(block, start + i * sizeof(RowWord)), word);
        FarStore(FarAt<uint8_t>(block, start + kImageBytes + i), opaque);
    }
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
    for (int column = 0; column < kPictureColumns; ++column) {
        uint8_t rows[kScreenHeight];
        wheel.shownRows[column] = uint8_t(FlattenColumn(wheel.columns[column], rows));
        for (int band = 0; band < kBands; ++band) {
            StoreBandColumn(wheel.bands[band], band, column, rows);
        }
    }
    return true;
}
