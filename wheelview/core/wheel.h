// The wheel: a picture of 360 columns, each a list of runs of one colour, shown wrapped round a
// vertical cylinder in mode 13h, and the operations of the viewer's program flow.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "wheelview/dos/dos.h"

constexpr const char* kPictureName = "tarnw19.rle";

constexpr int kPictureColumns = 360;
constexpr int32_t kPictureRows = 480;  // a column is complete once its runs reach this many rows
constexpr int32_t kCutRows = 28;       // rows cut off the top of every column when it is read
constexpr int kRampShades = 36;        // shades per colour ramp, 0 darkest to 35 brightest
constexpr int kRamps = 7;              // colour codes 1 to 7
constexpr int kPaletteBytes = 768;     // the DAC table: 256 triples, the first for register 1
constexpr uint16_t kPaletteRegisters = 255;  // registers 1 to 255 are loaded

constexpr int kWheelAxis = 160;                         // screen column of the cylinder's axis
constexpr int kWheelRadius = 90;                        // in pixels
constexpr int kWheelLeft = kWheelAxis - kWheelRadius;   // 70
constexpr int kWheelRight = kWheelAxis + kWheelRadius;  // 250
constexpr int kWheelWidth = kWheelRight - kWheelLeft + 1;

// One run of a column: rows of one palette colour (0, or the darkest shade of a ramp).
struct Run {
    Far<Run> next;  // null for the column's last run
    uint16_t length;
    uint8_t colour;  // 0 transparent, or code x 36 - 35: 1, 37, 73, 109, 145, 181, 217
};

struct RunBlock;  // the memory the runs live in, allocated block by block

// The picture's screen rows, flattened once from the runs so that a frame only shades and
// stores: a column image holds one byte per row, its run's colour (0 below the end of the
// runs), packed into machine words with the topmost row in the lowest byte. The screen's rows
// are kept in two bands, each column's images of a band in one block of far memory, so that a
// band's front and back columns are reached through the same segment in real mode.
using RowWord = unsigned long;
constexpr int kRowsPerWord = int(sizeof(RowWord));
constexpr int kBands = 2;
constexpr int kBandRows[kBands] = {104, 96};
constexpr int kBandWords[kBands] = {104 / kRowsPerWord, 96 / kRowsPerWord};
constexpr int kImageWords = kBandWords[0];  // a column's words in a band block, either band
constexpr int kImageBytes = kImageWords * kRowsPerWord;
// A column in a band block: its words, then a byte per word (its opaque pattern: bit j is set
// where the word's row j is opaque), then its spans, padded to whole words. The spans split the
// band's words from the top into runs of one kind: wholly opaque, wholly transparent, or any
// (mixed) words; each is a byte at the index of its first word, its kind above kSpanKindShift
// and its words below. At the index after the band's last word, kSpanBandEnd says that the
// next band's spans follow, and kSpanColumnEnd (in the last band) that the column is done.
enum SpanKind { kSpanOpaque = 1, kSpanClear = 2, kSpanMixed = 3 };
constexpr uint8_t kSpanColumnEnd = 0;
constexpr uint8_t kSpanBandEnd = 1;
constexpr int kSpanKindShift = 5;
constexpr unsigned kSpanWordsMask = (1u << kSpanKindShift) - 1;
constexpr int kMaxSpanWords = 26;  // the frame kernel's longest span
static_assert(kImageWords <= kMaxSpanWords && kMaxSpanWords <= int(kSpanWordsMask));
constexpr int kSpansAt = kImageBytes + kImageWords;  // the spans' offset in a column
constexpr int kColumnBytes =
    (kSpansAt + kImageWords + 1 + kRowsPerWord - 1) / kRowsPerWord * kRowsPerWord;

constexpr int kBandFirstRow[kBands] = {0, kBandRows[0]};

// The picture column shown at column (0 to 360) of the column map turned by offset columns (0
// to 359), and where its image starts in a band block (looked up: frames ask for it often).
constexpr int RotatedColumn(int column, int offset) {
    column += offset;
    return column > kPictureColumns - 1 ? column - kPictureColumns : column;
}
struct ImageOffsets {
    uint16_t at[2 * kPictureColumns];  // by the column turned, not yet wrapped
};
constexpr ImageOffsets MakeImageOffsets() {
    static_assert(uint32_t(kPictureColumns - 1) * kColumnBytes <= 0xFFFF, "offsets in 16 bits");
    ImageOffsets offsets{};
    for (int column = 0; column < 2 * kPictureColumns; ++column) {
        offsets.at[column] = uint16_t(RotatedColumn(column, 0) * kColumnBytes);
    }
    return offsets;
}
inline constexpr ImageOffsets kImageOffsets = MakeImageOffsets();
inline uint32_t ImageOffset(int column, int offset) {
    return kImageOffsets.at[column + offset];
}

struct Wheel {
    Far<Run> columns[kPictureColumns];  // each column's runs from row 28 of the picture down
    int16_t backColumn[kWheelWidth];    // x = 70 .. 250: picture column on the far side
    int16_t frontColumn[kWheelWidth];   // x = 70 .. 250: picture column on the near side
    uint8_t sameAsNext[kWheelWidth];    // screen column x + 1 always shows what x shows
    double fullTurn;                    // 2 pi
    double angleStep;                   // one picture column
    double angle;                       // current rotation
    Far<RunBlock> blocks;
    // Per band: every column's words and opaque patterns, kColumnBytes each, column after column.
    Far<RowWord> bands[kBands];
    uint8_t shownRows[kPictureColumns];  // screen rows the column's runs reach, 0 to 200
    uint8_t fewestShownRows;             // the least of shownRows
};

enum LoadResult { kLoadDone, kLoadNotFound, kLoadNoMemory };

// Reads the picture file into wheel.columns. Every column comes out with at least 452 rows of
// runs and no run of 0 rows: a first run shorter than 28 rows takes the rest of the cut from
// the runs after it, codes above 7 are transparent, and a file that ends early leaves the rest
// of its column and the missing columns transparent. kLoadNotFound when the file cannot be
// opened, kLoadNoMemory (nothing kept) when the runs do not fit in memory.
LoadResult LoadWheel(Wheel& wheel, const char* name);

// Flattens the run lists into the column images (LoadWheel does this). False, with the images
// given back, when they do not fit in memory.
bool BuildColumnImages(Wheel& wheel);

// Gives back the memory of the run lists and images; the columns become empty.
void FreeWheel(Wheel& wheel);

// Sets fullTurn, angleStep and the starting angle of one step.
void StartRotation(Wheel& wheel);

// Fills backColumn, frontColumn and sameAsNext from the cylinder's geometry.
void BuildColumnMap(Wheel& wheel);

// Computes the seven ramps into a DAC table whose first triple is register 1: registers 1 to
// 252 hold the ramps, the triples after them (registers 253 to 255 and a spare) are black.
void ComputePalette(uint8_t (&table)[kPaletteBytes]);

// Computes the ramps and loads registers 1 to 255 with them.
void BuildPalette();

// The shade added to far-side colours at screen column x, 0 to 18; the near side gets 35 less
// this.
inline int BackShadeAt(int x) {
    return (x < kWheelAxis ? kWheelAxis - x : x - kWheelAxis) / 5;
}

// Whole columns of rotation for the current angle, 0 to 359.
int RotationOffset(const Wheel& wheel);

// Moves the angle on by one step, wrapping after a full turn.
void AdvanceAngle(Wheel& wheel);

// Draws the wheel at the current angle into screen columns 70 to 250 of a mode-13h frame
// buffer, then advances the angle.
void DrawFrame(Wheel& wheel, uint8_t DOS_FAR* screen);

// Whether the video BIOS is a VGA's.
bool DetectVga();

// The whole program: returns its exit code.
int WheelMain();
