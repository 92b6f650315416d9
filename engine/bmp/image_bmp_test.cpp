// mImageBMP: placement and clipping, every depth it draws, run-length pictures, the colour table,
// the files it refuses, cut files, and the slots it does not implement.
#include "engine/bmp/image_bmp.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "kernel32/global_memory.h"
#include "testing/bmp_writer.h"
#include "testing/codec_test_support.h"
#include "testing/temp_dir.h"

namespace {

using fixtures::BmpFile;
using fixtures::BmpHeader;
using fixtures::BmpRamp;
using fixtures::BmpRows;
using fixtures::Boxes;
using fixtures::CodecOn;
using fixtures::kSentinel;
using fixtures::Rows;

// Tests compare the whole list of boxes with this one, so a second report fails them just as a
// missing one does.
const std::vector<std::string> kFileTypeError{"mImageBMP: File type error"};

// The width comes from the first row, so rows must hold at least one. The height is positive,
// which makes the file bottom-up: rows[0], the top of the picture, is stored last.
std::vector<uint8_t> EightBitFile(const Rows& rows) {
    BmpHeader header{int32_t(rows[0].size()), int32_t(rows.size())};
    return BmpFile(header, BmpRamp(256), BmpRows(rows, 8));
}

using Stage = fixtures::ColourStage;

// Draws a file at (x, y) without a clip into a fresh stage; the stage's rows.
Rows Drawn(const std::vector<uint8_t>& file, LONG x = 0, LONG y = 0, LONG* result = nullptr) {
    CodecOn<mImageBMP> bmp(file);
    Stage stage;
    bmp.codec.SetTarget(&stage.bitmap);
    // No ReadHeader call is needed before this. The codec is new, so its format is not yet
    // kFormatBMP and ReadFrame reads the header itself.
    const LONG got = bmp.codec.ReadFrame(x, y, nullptr);
    if (result) {
        *result = got;
    }
    // The stage is declared after the codec and so destroyed before it. Letting the target go here
    // keeps the codec from holding a bitmap that no longer exists when its own destructor runs.
    bmp.codec.SetTarget(nullptr);
    return stage.Pixels();
}

// The 20 x 12 picture is smaller than the 24 x 16 stage.
TEST(ImageBmpTest, DrawsTheVisiblePartAtEveryPlacement) {
    const Rows picture = fixtures::TestPicture(20, 12);
    CodecOn<mImageBMP> bmp(EightBitFile(picture));
    ASSERT_EQ(bmp.codec.ReadHeader(), 1);
    fixtures::ExpectPlacements(bmp.codec, picture);
}

TEST(ImageBmpTest, ReadsTheHeaderIntoTheRecords) {
    // The 40 data bytes are 5 rows of 8 bytes.
    CodecOn<mImageBMP> bmp(BmpFile(BmpHeader{33, 5, 1}, BmpRamp(2), std::vector<uint8_t>(40)));
    ASSERT_EQ(bmp.codec.ReadHeader(), 1);
    EXPECT_EQ(bmp.codec.imageInfo->format, kFormatBMP);
    EXPECT_EQ(bmp.codec.imageInfo->frameCount, 1);
    EXPECT_EQ(bmp.codec.frameInfo->current, 0);
    EXPECT_EQ(bmp.codec.frameInfo->bitsPerPixel, 1);
    EXPECT_EQ(bmp.codec.frameInfo->planes, 1);
    EXPECT_EQ(bmp.codec.rowBytes, 8);  // 33 bits take two 32-bit words
    EXPECT_EQ(bmp.codec.frameInfo->frameBytes, 40);
    // File header, information header, and a colour table of two 4-byte entries: 62.
    EXPECT_EQ(bmp.codec.dataOffset, 14 + 40 + 8);
    EXPECT_EQ(bmp.codec.frameInfo->changed.right, 33);
    // ReadColors sets this only after it has read a table; a picture above 8 bits would leave it
    // as it was.
    EXPECT_EQ(bmp.codec.frameInfo->colorsChanged, 1);
    // SeekFrame goes back to the pixel data whatever it is asked.
    EXPECT_EQ(bmp.codec.SeekFrame(7, 2), 0);
    EXPECT_EQ(bmp.codec.state->position, bmp.codec.dataOffset);
}

TEST(ImageBmpTest, DrawsEveryDepthItKnows) {
    struct Case {
        const char* name;
        BmpHeader header;
        std::vector<uint8_t> data;
        LONG x;
        // A negative x pushes the first columns off the stage, so topRow then begins with a later
        // pixel of the file.
        std::vector<uint8_t> topRow;  // the stage's top row from column 0, before the sentinels
    };
    // In the 1-bit case 0xA0 is 10100000, hence 1, 0, 1, and the 33rd pixel (0x80) lies beyond the
    // 24 columns of the stage. In the 4-bit case x = -1 hides pixel 0, so drawing starts at the
    // low half of 0x12, giving 2, 3, 4, 5. The 16-bit words are little-endian: 0x7C00 is full red
    // and becomes index 1, 0x001F is full blue and becomes index 3. The 32-bit case passes
    // ReadHeader, but ReadFrame has no conversion for that depth and returns 0.
    const Case cases[] = {
        {"1 bit, 33 wide", {33, 1, 1}, {0xA0, 0, 0, 0x80, 0, 0, 0, 0}, 0, {1, 0, 1, 0, 0, 0, 0, 0,
                                                                           0, 0, 0, 0, 0, 0, 0, 0,
                                                                           0, 0, 0, 0, 0, 0, 0, 0}},
        {"4 bits from an odd column: the low half first",
         {5, 1, 4},
         {0x12, 0x34, 0x50, 0},
         -1,
         {2, 3, 4, 5}},
        {"16 bits 5-5-5: red and blue", {2, 1, 16}, {0x00, 0x7C, 0x1F, 0x00}, 0, {1, 3}},
        {"24 bits: blue, green, red bytes",
         {3, 1, 24},
         {255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0},
         0,
         {3, 2, 1}},
        {"32 bits: nothing drawn", {1, 1, 32}, {0, 0, 255, 0}, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // This matches the number of entries ReadColors takes when the header gives no count:
        // 2^bits up to 8 bits, none above.
        const int colors = c.header.bits <= 8 ? 1 << c.header.bits : 0;
        std::vector<uint8_t> expected = c.topRow;
        // Columns past the picture must keep the sentinel, so a row drawn too wide fails as well.
        expected.resize(24, kSentinel);
        LONG result = -1;
        EXPECT_EQ(Drawn(BmpFile(c.header, BmpRamp(colors), c.data), c.x, 0, &result)[0], expected);
        EXPECT_EQ(result, 0);
    }
}

TEST(ImageBmpTest, RunLengthPicturesAreDecoded) {
    struct Case {
        const char* name;
        BmpHeader header;
        std::vector<uint8_t> data;
        Rows expected;  // top rows of the stage, from column 0, before the sentinels
    };
    const Case cases[] = {
        {"8 bits: runs, a literal run, a jump; skipped pixels take 0",
         {4, 2, 8, kBmpRle8},
         {2, 7, 0, 3, 1, 2, 3, 0, 0, 0, 0, 2, 1, 0, 1, 9, 0, 1},
         {{0, 9, 0, 0}, {7, 7, 1, 2}}},
        {"4 bits: alternating halves", {4, 1, 4, kBmpRle4}, {4, 0x5A, 0, 1}, {{5, 10, 5, 10}}},
        {"damaged: what was decoded is drawn", {3, 1, 8, kBmpRle8}, {2, 6, 0}, {{6, 6, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The colours have no part in the result, because DrawRunLength copies decoded indices
        // into the target unconverted.
        const Rows drawn = Drawn(BmpFile(c.header, BmpRamp(16), c.data));
        for (size_t r = 0; r < c.expected.size(); ++r) {
            std::vector<uint8_t> row = c.expected[r];
            row.resize(24, kSentinel);
            EXPECT_EQ(drawn[r], row);
        }
        // The stage row just below the picture must be untouched.
        EXPECT_EQ(drawn[c.expected.size()], std::vector<uint8_t>(24, kSentinel));
    }
    // The damaged stream is included here: it is drawn as far as it goes without a report.
    EXPECT_TRUE(Boxes().empty());
}

TEST(ImageBmpTest, RunLengthPicturesAreClipped) {
    // Two rows of 20: the bottom row 1s, the top row 2s.
    const std::vector<uint8_t> data{20, 1, 0, 0, 20, 2, 0, 1};
    CodecOn<mImageBMP> bmp(BmpFile(BmpHeader{20, 2, 8, kBmpRle8}, BmpRamp(4), data));
    Stage stage;
    bmp.codec.SetTarget(&stage.bitmap);
    // Only the top row is inside this clip, yet the stream holds the bottom row first. The codec
    // must decode both rows (height 2 - sy 0) to reach the 2s and then copy just the visible
    // columns.
    const RECT clip{3, 0, 6, 1};
    EXPECT_EQ(bmp.codec.ReadFrame(-1, 0, &clip), 0);
    // The expected picture is listed from the top, the reverse of the stream, so the 2s come
    // first. The whole stage is compared, which also catches pixels written outside the clip.
    EXPECT_EQ(stage.Pixels(), fixtures::ExpectedDrawing(
                                  Rows{std::vector<uint8_t>(20, 2), std::vector<uint8_t>(20, 1)},
                                  24, 16, -1, 0, &clip));
    bmp.codec.SetTarget(nullptr);
}

TEST(ImageBmpTest, ColourTableLengths) {
    struct Case {
        const char* name;
        uint32_t used;
        int written;  // entries in the file
        int loaded;   // entries expected from the file, the rest 0
    };
    // In the last case the file holds 300 entries and the header claims 1000; ReadColors cuts the
    // count to the 256 its block has room for.
    const Case cases[] = {
        {"16 of 256 used", 16, 16, 16},
        {"none given: 2^bits", 0, 256, 256},
        {"more than 256 used: 256 read", 1000, 300, 256},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BmpHeader header{1, 1, 8};
        header.colorsUsed = c.used;
        CodecOn<mImageBMP> bmp(BmpFile(header, BmpRamp(c.written), {0, 0, 0, 0}));
        ASSERT_EQ(bmp.codec.ReadHeader(), 1);
        const RGBQUAD* colors = bmp.codec.frameInfo->colors;
        // By the formulas below entry 0 would be 0 whether loaded or not, so it could not tell the
        // two apart.
        for (int i = 1; i < 256; ++i) {
            const BYTE blue = i < c.loaded ? BYTE(i) : 0;
            ASSERT_EQ(colors[i].rgbBlue, blue) << i;
            // The product wraps in a byte: entry 100 expects 300 - 256 = 44.
            ASSERT_EQ(colors[i].rgbRed, i < c.loaded ? BYTE(3 * i) : 0) << i;
        }
    }
}

TEST(ImageBmpTest, RefusesFilesItCannotDraw) {
    const std::vector<uint8_t> good = EightBitFile(fixtures::TestPicture(4, 2));
    // Gives a copy of the good file with some bytes replaced from offset `at`, so each such case
    // differs from a readable file in one place. The bytes must fit inside the file, as the copy
    // does not extend it.
    auto with = [&](size_t at, std::vector<uint8_t> bytes) {
        std::vector<uint8_t> file = good;
        std::copy(bytes.begin(), bytes.end(), file.begin() + at);
        return file;
    };
    // Offsets count from the start of the file: 14 is the information header's size, 18 the width,
    // 28 the depth and 30 the compression. Writing 4, 0, 1 at 28 therefore sets 4 bits and
    // kBmpRle8 together, and FC FF FF FF is a width of -4. The 3000000-pixel row takes 9000000
    // bytes, which fits 31 bits, but 2000000 such rows do not. The last two files need no table or
    // pixels, because CheckSizes refuses them first.
    const struct {
        const char* name;
        std::vector<uint8_t> file;
    } cases[] = {
        {"no BM", with(0, {'B', 'A'})},
        {"108-byte information header", with(14, {108})},
        {"12-byte core header", with(14, {12})},
        {"cut inside the information header",
         std::vector<uint8_t>(good.begin(), good.begin() + 40)},
        {"bit fields", with(30, {3})},
        {"8-bit run-length with 4 bits", with(28, {4, 0, 1})},
        {"negative width", with(18, {0xFC, 0xFF, 0xFF, 0xFF})},
        {"3000000 x 2000000 at 24 bits", BmpFile(BmpHeader{3000000, 2000000, 24}, {}, {})},
        {"row beyond 31 bits", BmpFile(BmpHeader{0x7FFFFFFF, 1, 24}, {}, {})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fixtures::ClearBoxes();
        CodecOn<mImageBMP> bmp(c.file);
        EXPECT_EQ(bmp.codec.ReadHeader(), 0);
        // The format is set only at the end of a successful ReadHeader, so a refused file leaves
        // the codec without a picture and a later ReadFrame tries the header again.
        EXPECT_EQ(bmp.codec.imageInfo->format, 0u);
        EXPECT_EQ(Boxes(), kFileTypeError);
    }
}

TEST(ImageBmpTest, FindsPicturesEmbeddedLaterInAFile) {
    const Rows picture = fixtures::TestPicture(5, 3);
    std::vector<uint8_t> file(100, 0x55);
    const std::vector<uint8_t> bmp = EightBitFile(picture);
    file.insert(file.end(), bmp.begin(), bmp.end());
    CodecOn<mImageBMP> codec(file);
    // ReadHeader starts at the current position and adds it to the pixel offset in the file
    // header, which counts from the start of the picture.
    codec.codec.Seek(100, SEEK_SET);
    ASSERT_EQ(codec.codec.ReadHeader(), 1);
    EXPECT_EQ(codec.codec.dataOffset, 100 + 14 + 40 + 1024);
    Stage stage;
    codec.codec.SetTarget(&stage.bitmap);
    EXPECT_EQ(codec.codec.ReadFrame(0, 0, nullptr), 0);
    EXPECT_EQ(stage.Pixels(), fixtures::ExpectedDrawing(picture, 24, 16, 0, 0, nullptr));
    codec.codec.SetTarget(nullptr);
}

// CheckSizes works with the absolute height, so the header is accepted. It is VisibleSpan that
// finds nothing to draw, and ReadFrame returns 0 rather than an error.
TEST(ImageBmpTest, TopDownPicturesDrawNothing) {
    BmpHeader header{4, -2, 8};
    LONG result = -1;
    const Rows drawn = Drawn(BmpFile(header, BmpRamp(256), BmpRows(fixtures::TestPicture(4, 2), 8)),
                             0, 0, &result);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(drawn, Stage().Pixels());
}

TEST(ImageBmpTest, ReadFrameReportsAMissingTargetOrHeader) {
    CodecOn<mImageBMP> bmp(EightBitFile(fixtures::TestPicture(4, 2)));
    // The header is read before the target is checked, so a good file leaves the missing target as
    // the only report.
    EXPECT_EQ(bmp.codec.ReadFrame(0, 0, nullptr), -1);
    EXPECT_EQ(Boxes(), std::vector<std::string>{"mImageBMP: Bitmap error"});
    fixtures::ClearBoxes();
    // Sixty zero bytes are long enough for both headers (54), so it is the missing "BM" that
    // refuses the file. ReadHeader reports it and ReadFrame adds nothing of its own.
    CodecOn<mImageBMP> bad(std::vector<uint8_t>(60, 0));
    Stage stage;
    bad.codec.SetTarget(&stage.bitmap);
    EXPECT_EQ(bad.codec.ReadFrame(0, 0, nullptr), -1);
    EXPECT_EQ(Boxes(), kFileTypeError);
    bad.codec.SetTarget(nullptr);
}

// A file cut inside its pixel rows: the rows the file holds (from the bottom up) are drawn,
// then one report and -1, from memory and through the disk window.
TEST(ImageBmpTest, CutFilesStopAfterOneReport) {
    // Both variants have 6 rows: 8 bytes each at the same depth, 4 bytes each at 4 bits. Cutting
    // 35 of 48 bytes leaves 13, one row and 5 bytes; cutting 18 of 24 leaves 6, one row and 2
    // bytes. At the same depth DrawRowsInWindow finds the end of the rows beyond the window and
    // declines, so DrawRows goes row by row and meets the cut at the second one.
    const Rows picture = fixtures::TestPicture(8, 6);
    for (const bool converted : {false, true}) {
        std::vector<uint8_t> file = converted
                                        ? BmpFile(BmpHeader{8, 6, 4}, BmpRamp(16),
                                                  BmpRows(Rows(6, {1, 2, 3, 4, 5, 6, 7, 8}), 4))
                                        : EightBitFile(picture);
        // One whole row (the bottom one) and part of the next remain.
        file.resize(file.size() - (converted ? 4 * 4 + 2 : 8 * 4 + 3));
        fixtures::TempDir dir;
        const std::string path = dir.Write("cut.bmp", file);
        for (const bool disk : {false, true}) {
            SCOPED_TRACE(std::string(converted ? "converted" : "same depth") +
                         (disk ? " from disk" : " from memory"));
            fixtures::ClearBoxes();
            mImageBMP bmp;
            if (disk) {
                ASSERT_EQ(bmp.Open(path.c_str(), 0), 1);
            } else {
                bmp.OpenMemory(file.data(), LONG(file.size()));
            }
            Stage stage;
            bmp.SetTarget(&stage.bitmap);
            EXPECT_EQ(bmp.ReadFrame(0, 0, nullptr), -1);
            EXPECT_EQ(Boxes(), std::vector<std::string>{"mImageBMP: File read error"});
            const Rows drawn = stage.Pixels();
            // The bottom rows were drawn; the top row was not.
            EXPECT_EQ(drawn[5][0], converted ? 1 : picture[5][0]);
            // Row 4, where the file ends, is not checked: at the same depth Read puts its bytes
            // straight into the target, so part of that row may have been drawn.
            EXPECT_EQ(drawn[0][0], kSentinel);
            bmp.SetTarget(nullptr);
        }
    }
}

TEST(ImageBmpTest, MemoryThatCannotBeHadIsReported) {
    const std::vector<uint8_t> packed =
        BmpFile(BmpHeader{4, 2, 4}, BmpRamp(16), {0x12, 0, 0, 0, 0x34, 0, 0, 0});
    const std::vector<uint8_t> runs =
        BmpFile(BmpHeader{4, 2, 8, kBmpRle8}, BmpRamp(4), {4, 1, 0, 1});
    // Taken before any codec exists, so the count after each case shows whether a failed
    // allocation left a block behind.
    const size_t blocks = hosted::GlobalBlockCount();
    const struct {
        const char* name;
        const std::vector<uint8_t>& file;
        bool header;  // the colour table fails, else the frame's buffer
    } cases[] = {
        {"colour table", packed, true},
        {"row buffer", packed, false},
        {"run-length picture", runs, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fixtures::ClearBoxes();
        {
            CodecOn<mImageBMP> bmp(c.file);
            Stage stage;
            bmp.codec.SetTarget(&stage.bitmap);
            // Reading the header beforehand gets the colour table out of the way, so the
            // allocation that fails inside ReadFrame is the row buffer or the run-length picture.
            if (!c.header) {
                ASSERT_EQ(bmp.codec.ReadHeader(), 1);
            }
            // Armed only after the codec and stage are set up, so that the failure falls on the
            // call under test.
            hosted::FailAllocationAfter(1);
            EXPECT_EQ(c.header ? bmp.codec.ReadHeader() : bmp.codec.ReadFrame(0, 0, nullptr),
                      c.header ? 0 : -1);
            // Switched off before the checks, since a fresh Stage is built below for comparison.
            hosted::FailAllocationAfter(0);
            EXPECT_EQ(Boxes(), std::vector<std::string>{"mImageBMP: Out of memory"});
            EXPECT_EQ(stage.Pixels(), Stage().Pixels());
            bmp.codec.SetTarget(nullptr);
        }
        // The codec and stage have left their scope here, so the colour table kept by the codec
        // must be freed too.
        EXPECT_EQ(hosted::GlobalBlockCount(), blocks);
    }
}

TEST(ImageBmpTest, SlotsItDoesNotImplementReport) {
    CodecOn<mImageBMP> bmp(EightBitFile(fixtures::TestPicture(2, 2)));
    EXPECT_EQ(bmp.codec.WriteHeader(), 0);
    EXPECT_EQ(bmp.codec.WriteFrame(0, 0, nullptr), 0);
    EXPECT_EQ(bmp.codec.PrepareRemap(), 0);
    bmp.codec.SetTransparent(1);
    bmp.codec.SetKeyColor(3);
    bmp.codec.SetRemap(1);
    // One report per call, six in all.
    EXPECT_EQ(Boxes(), std::vector<std::string>(6, "mImageBMP: Not implemented"));
    // SetTransparent(1) reports and changes nothing in the frame's record.
    EXPECT_EQ(bmp.codec.frameInfo->transparent, 0);
}

}  // namespace
