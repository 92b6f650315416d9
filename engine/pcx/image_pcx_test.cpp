// mImagePCX: placement and clipping of run-length lines, the header colours and the trailer,
// the converted depths, line ends, cut and damaged data, the files it refuses, and the slots
// it does not implement.
#include "engine/pcx/image_pcx.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "kernel32/global_memory.h"
#include "testing/codec_test_support.h"
#include "testing/pcx_writer.h"
#include "testing/temp_dir.h"

namespace {

using fixtures::Boxes;
using fixtures::CodecOn;
using fixtures::kSentinel;
using fixtures::PcxEncode;
using fixtures::PcxFile;
using fixtures::PcxHeader;
using fixtures::PcxTrailer;
using fixtures::Rows;

// Builds a header whose window starts at the origin if PcxHeader's own xmin and ymin are zero. The
// far edges are inclusive, so a width of 65536 is stored as 65535 and still fits 16 bits.
PcxHeader HeaderFor(int width, int height, int bytesPerLine, uint8_t bits = 8, uint8_t planes = 1) {
    PcxHeader header;
    header.bitsPerPixel = bits;
    header.xmax = uint16_t(width - 1);
    header.ymax = uint16_t(height - 1);
    header.planes = planes;
    header.bytesPerLine = uint16_t(bytesPerLine);
    for (int i = 0; i < 16; ++i) {
        // Neighbouring entries differ, so the codec's black and white replacement for two equal
        // first colours does not set in unless a test blanks them.
        header.colors.insert(header.colors.end(), {uint8_t(10 * i), uint8_t(i), uint8_t(200 - i)});
    }
    return header;
}

// Lines of a picture padded to bytesPerLine with `pad`.
Rows Padded(const Rows& picture, int bytesPerLine, uint8_t pad) {
    Rows lines = picture;
    for (auto& line : lines) {
        // The file's lines are bytesPerLine long whatever the picture's width. A bytesPerLine
        // below the width would cut pixels off instead of padding.
        line.resize(size_t(bytesPerLine), pad);
    }
    return lines;
}

// A picture of runs six pixels long, so that runs cross the clip edges.
Rows RunnyPicture(int width, int height) {
    Rows rows(size_t(height), std::vector<uint8_t>(size_t(width), 0));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Neighbouring runs differ by 40 modulo 256, so they never merge. At x = 30, y = 0 the
            // value is 5 * 40 + 1 = 201, which has both top bits set and so can be stored only as
            // the value byte of a run.
            rows[size_t(y)][size_t(x)] = uint8_t((x / 6 * 40 + y * 3 + 1) % 256);
        }
    }
    return rows;
}

// Takes the width from the first row, so the picture must not be empty. The padding value 0xAB
// lies below 0xC0 and may therefore stand in the data as a literal byte.
std::vector<uint8_t> EightBitFile(const Rows& picture, int bytesPerLine) {
    const int width = int(picture[0].size()), height = int(picture.size());
    return PcxFile(HeaderFor(width, height, bytesPerLine),
                   PcxEncode(Padded(picture, bytesPerLine, 0xAB)), PcxTrailer());
}

using Stage = fixtures::ColourStage;

// The top-left `width` pixels of the stage's first rows after drawing a file at (x, 0).
Rows DrawnCorner(const std::vector<uint8_t>& file, int width, int height, LONG x = 0,
                 LONG* result = nullptr) {
    CodecOn<mImagePCX> pcx(file);
    Stage stage;
    pcx.codec.SetTarget(&stage.bitmap);
    // No ReadHeader call is needed before this: the format is not yet kFormatPCX, so ReadFrame
    // reads the header itself.
    const LONG got = pcx.codec.ReadFrame(x, 0, nullptr);
    if (result) {
        *result = got;
    }
    // The stage is declared after the codec and is destroyed first. Letting go of it here keeps
    // the codec from holding a pointer to a bitmap that is gone.
    pcx.codec.SetTarget(nullptr);
    Rows rows = stage.Pixels();
    rows.resize(size_t(height));
    for (auto& row : rows) {
        row.resize(size_t(width));
    }
    return rows;
}

TEST(ImagePcxTest, DrawsTheVisiblePartAtEveryPlacement) {
    const Rows picture = RunnyPicture(20, 12);
    CodecOn<mImagePCX> pcx(EightBitFile(picture, 22));  // two padding bytes a line
    // With 22 bytes a line for 20 pixels, a decoder that advanced by the width instead of
    // lineBytes would shift each following row by two more bytes.
    ASSERT_EQ(pcx.codec.ReadHeader(), 1);
    fixtures::ExpectPlacements(pcx.codec, picture);
}

TEST(ImagePcxTest, ReadsTheHeaderIntoTheRecords) {
    PcxHeader header = HeaderFor(5, 3, 6);
    // The window does not start at zero: 14 - 10 + 1 gives the width 5 and 9 - 7 + 1 the height 3.
    // Taking xmax and ymax alone would give 15 and 10.
    header.xmin = 10;
    header.xmax = 14;
    header.ymin = 7;
    header.ymax = 9;
    CodecOn<mImagePCX> pcx(PcxFile(header, PcxEncode(Rows(3, std::vector<uint8_t>(6, 1)))));
    ASSERT_EQ(pcx.codec.ReadHeader(), 1);
    EXPECT_EQ(pcx.codec.imageInfo->format, kFormatPCX);
    EXPECT_EQ(pcx.codec.imageInfo->frameCount, 1);
    // Three lines of 6 bytes make 18, padding included. With a single plane, frameBytes comes to
    // the same number, though it is computed from bytesPerPlane and not from lineBytes.
    EXPECT_EQ(pcx.codec.imageInfo->dataSize, 18u);
    EXPECT_EQ(pcx.codec.frameInfo->width, 5);
    EXPECT_EQ(pcx.codec.frameInfo->height, 3);
    EXPECT_EQ(pcx.codec.frameInfo->frameBytes, 18);
    EXPECT_EQ(pcx.codec.frameInfo->current, 0);
    EXPECT_EQ(pcx.codec.dataStart, kPcxHeaderSize);
    EXPECT_EQ(pcx.codec.lineBytes, 6);
    // A small file without a trailer is no seek error.
    EXPECT_TRUE(Boxes().empty());
}

TEST(ImagePcxTest, SizesOfTheLargestHeadersAreHeldAtTheLargestValue) {
    // Passes the header check because 65535 * 8 bits cover 65536 pixels of one bit. The height
    // times bytesPerPlane is then 4294901760, beyond a signed 32-bit value, so the product has to
    // be formed in 64 bits before it is capped.
    PcxHeader header = HeaderFor(65536, 65536, 65535, 1, 255);
    CodecOn<mImagePCX> pcx(PcxFile(header, {}));
    ASSERT_EQ(pcx.codec.ReadHeader(), 1);
    EXPECT_EQ(pcx.codec.frameInfo->frameBytes, INT32_MAX);
    EXPECT_EQ(pcx.codec.imageInfo->dataSize, DWORD(INT32_MAX));
    // 255 * 65535 is 16711425, which fits a LONG, so the line length is kept exact while the two
    // totals are capped.
    EXPECT_EQ(pcx.codec.lineBytes, 255 * 65535);
}

TEST(ImagePcxTest, TakesTheTrailerOnlyWithItsMarker) {
    const Rows picture = fixtures::TestPicture(4, 2);
    for (const bool marked : {true, false}) {
        SCOPED_TRACE(marked ? "marker 12" : "marker changed");
        std::vector<uint8_t> trailer = PcxTrailer();
        // With 13 in the marker's place TakePalette returns before it stores a triplet, so the
        // header's colours must still be there untouched.
        trailer[0] = marked ? 12 : 13;
        CodecOn<mImagePCX> pcx(PcxFile(HeaderFor(4, 2, 4), PcxEncode(picture), trailer));
        ASSERT_EQ(pcx.codec.ReadHeader(), 1);
        const RGBQUAD* colors = pcx.codec.frameInfo->colors;
        ASSERT_EQ(colors, pcx.codec.palette);
        EXPECT_EQ(pcx.codec.frameInfo->colorsChanged, 1);
        // Trailer entry i: red i, green 255 - i, blue i / 2; header entry i: 10i, i, 200 - i.
        EXPECT_EQ(colors[5].rgbRed, marked ? 5 : 50);
        EXPECT_EQ(colors[5].rgbGreen, marked ? 250 : 5);
        EXPECT_EQ(colors[5].rgbBlue, marked ? 2 : 195);
        // The header fills just entries 0 to 15. Entry 200 therefore shows whether the whole
        // trailer was taken: 255 - 200 = 55 with it, and zero is expected without it.
        EXPECT_EQ(colors[200].rgbGreen, marked ? 55 : 0);
    }
}

TEST(ImagePcxTest, ConvertsOtherDepths) {
    struct Case {
        const char* name;
        PcxHeader header;
        Rows lines;                // decoded lines as the file holds them
        bool colors;               // a colour table is kept
        std::vector<uint8_t> top;  // the stage's top row from column 0
    };
    // In the four-plane case the first plane gives the lowest bit: pixel 0 is set in planes 0, 2
    // and 3, so its index is 1 + 4 + 8 = 13. Packed 4-bit pixels come high half first, so 0x12
    // 0x34 gives 1, 2, 3 and an undrawn 4. The 9s in the 24-bit line are padding at the end of
    // each plane.
    const Case cases[] = {
        {"24 bits in three planes: red, green, blue",
         HeaderFor(3, 1, 4, 8, 3),
         {{255, 0, 0, 9, 0, 255, 0, 9, 0, 0, 255, 9}},
         false,
         {1, 2, 3}},
        {"16 colours in four planes",
         HeaderFor(3, 1, 2, 1, 4),
         {{0x80, 0, 0x40, 0, 0x80, 0, 0xA0, 0}},
         true,
         {13, 2, 8}},
        {"4 bits packed", HeaderFor(3, 1, 2, 4, 1), {{0x12, 0x34}}, true, {1, 2, 3}},
        {"2 bits: left as it was",
         HeaderFor(4, 1, 1, 2, 1),
         {{0x1B}},
         true,
         {kSentinel, kSentinel, kSentinel, kSentinel}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<uint8_t> file = PcxFile(c.header, PcxEncode(c.lines));
        CodecOn<mImagePCX> pcx(file);
        ASSERT_EQ(pcx.codec.ReadHeader(), 1);
        // None of these files has a trailer. NoPalette then drops the table at 8 * 3 = 24 bits but
        // keeps the header's colours at 8 bits or fewer.
        EXPECT_EQ(pcx.codec.frameInfo->colors != nullptr, c.colors);
        EXPECT_EQ(pcx.codec.frameInfo->colorsChanged, c.colors ? 1 : 0);
        // Starts at the failure value, so the check for 0 below cannot pass unless ReadFrame's
        // result was really handed over.
        LONG result = -1;
        EXPECT_EQ(DrawnCorner(file, int(c.top.size()), 1, 0, &result)[0], c.top);
        EXPECT_EQ(result, 0);
    }
}

TEST(ImagePcxTest, MonochromeWithoutColoursIsBlackAndWhite) {
    PcxHeader header = HeaderFor(8, 1, 2, 1, 1);
    // 48 zero bytes are 16 black triplets. Entries 0 and 1 are then equal, which at 1 bit times 1
    // plane makes MonochromeColors put in black and white.
    header.colors.assign(48, 0);
    CodecOn<mImagePCX> pcx(PcxFile(header, PcxEncode({{0xF0, 0}})));
    ASSERT_EQ(pcx.codec.ReadHeader(), 1);
    EXPECT_EQ(pcx.codec.palette[0].rgbRed, 0);
    EXPECT_EQ(pcx.codec.palette[1].rgbRed, 255);
    EXPECT_EQ(pcx.codec.palette[1].rgbBlue, 255);
}

TEST(ImagePcxTest, LinesEndAfterTheirBytes) {
    struct Case {
        const char* name;
        std::vector<uint8_t> encoded;  // two lines of 3 pixels, bytes per line 4
        // The width of these rows decides how many columns are compared. The padding case lists a
        // fourth column to show that the stage is untouched there.
        Rows expected;
        LONG x;
    };
    // In the second case 1 and five 7s make six bytes for a line of four. The line ends as 1, 7,
    // 7, 7 and the surplus is not carried over, so the next line starts with 2. In the cut case
    // the 4 is stored before the run code without a value byte ends the data, so it stays drawn.
    const Case cases[] = {
        {"a run of 0 produces nothing",
         {0xC0, 9, 1, 2, 3, 4, 5, 6, 7, 8},
         {{1, 2, 3}, {5, 6, 7}},
         0},
        {"a run past the line end is dropped there",
         {1, 0xC5, 7, 2, 3, 4, 5},
         {{1, 7, 7}, {2, 3, 4}},
         0},
        {"the padding byte is decoded, not drawn",
         {1, 2, 3, 0xAB, 4, 5, 6, 0xAB},
         {{1, 2, 3, kSentinel}, {4, 5, 6, kSentinel}},
         0},
        {"drawn from column 1", {1, 2, 3, 0, 4, 5, 6, 0}, {{2, 3}, {5, 6}}, -1},
        {"cut data: lines not decoded stay",
         {1, 2, 3, 0, 4, 0xC3},
         {{1, 2, 3}, {4, kSentinel, kSentinel}},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LONG result = -1;
        // The encoded bytes go in as they are, not through PcxEncode, since the cases depend on
        // exact run codes.
        EXPECT_EQ(DrawnCorner(PcxFile(HeaderFor(3, 2, 4), c.encoded), int(c.expected[0].size()), 2,
                              c.x, &result),
                  c.expected);
        EXPECT_EQ(result, 0);
    }
}

TEST(ImagePcxTest, ZeroRunsToTheEndOfTheFileEndThePicture) {
    // 20000 runs of 0 then nothing: decoding must end with the data, from memory and from disk.
    std::vector<uint8_t> encoded;
    for (int i = 0; i < 20000; ++i) {
        // Each pair is consumed without adding to the line, so the first line never fills up.
        // DecodeLine has to stop because the data ends, not because lineBytes was reached.
        encoded.insert(encoded.end(), {0xC0, 0x11});
    }
    const std::vector<uint8_t> file = PcxFile(HeaderFor(300, 200, 300), encoded);
    fixtures::TempDir dir;
    const std::string path = dir.Write("zero.pcx", file);
    for (const bool disk : {false, true}) {
        SCOPED_TRACE(disk ? "disk" : "memory");
        mImagePCX pcx;
        if (disk) {
            ASSERT_EQ(pcx.Open(path.c_str(), 0), 1);
        } else {
            pcx.OpenMemory(file.data(), LONG(file.size()));
        }
        Stage stage;
        pcx.SetTarget(&stage.bitmap);
        EXPECT_EQ(pcx.ReadFrame(0, 0, nullptr), 0);
        // A fresh stage serves as the reference for an untouched one: not a single byte of the
        // picture was produced.
        EXPECT_EQ(stage.Pixels(), Stage().Pixels());
        pcx.SetTarget(nullptr);
    }
    EXPECT_TRUE(Boxes().empty());
}

TEST(ImagePcxTest, LongFilesDecodeThroughTheDiskWindow) {
    // Lines that straddle many refills of the file's window, with the trailer read by seeking.
    const Rows picture = RunnyPicture(500, 40);
    const std::vector<uint8_t> file = EightBitFile(picture, 501);
    fixtures::TempDir dir;
    const std::string path = dir.Write("long.pcx", file);
    mImagePCX pcx;
    // A line has 84 runs of at least two bytes each, so 168 bytes or more. With sizes this small
    // DecodeLine must refill in the middle of lines and may find a run code parted from its value
    // byte.
    pcx.SetBufferSizes(64, 16);
    ASSERT_EQ(pcx.Open(path.c_str(), 0), 1);
    mBitmap stage(500, 40, 8);
    pcx.SetTarget(&stage);
    EXPECT_EQ(pcx.ReadFrame(0, 0, nullptr), 0);
    EXPECT_EQ(fixtures::RowsOf(stage), picture);
    // Trailer entry 7 has green 255 - 7 = 248, where the header's entry would give 7.
    EXPECT_EQ(pcx.frameInfo->colors[7].rgbGreen, 248);  // from the trailer
    // The frame number 5 does no harm, as SeekFrame ignores its arguments and returns to
    // dataStart. The second ReadFrame finds the format set and goes straight to drawing.
    EXPECT_EQ(pcx.SeekFrame(5, 0), 0);
    EXPECT_EQ(pcx.ReadFrame(0, 0, nullptr), 0);
    EXPECT_EQ(fixtures::RowsOf(stage), picture);
    pcx.SetTarget(nullptr);
    EXPECT_TRUE(Boxes().empty());
}

TEST(ImagePcxTest, RefusesHeadersItCannotDecode) {
    const PcxHeader good = HeaderFor(4, 2, 4);
    // Changes one field of a copy of the good header, so a refusal can be put down to that field
    // alone.
    auto with = [&](auto change) {
        PcxHeader header = good;
        change(header);
        return PcxFile(header, PcxEncode(Rows(2, std::vector<uint8_t>(4, 1))));
    };
    // The limits are hit closely: 3 bytes a line hold 24 bits where four pixels need 32, and ymin
    // 2 with ymax 1 gives a height of exactly 0. For the 100-byte file the count from Read is
    // compared first, before any header byte is looked at.
    const struct {
        const char* name;
        std::vector<uint8_t> file;
    } cases[] = {
        {"manufacturer", with([](PcxHeader& h) { h.manufacturer = 11; })},
        {"encoding", with([](PcxHeader& h) { h.encoding = 0; })},
        {"no bytes per line", with([](PcxHeader& h) { h.bytesPerLine = 0; })},
        {"no planes", with([](PcxHeader& h) { h.planes = 0; })},
        {"lines too short for the width", with([](PcxHeader& h) { h.bytesPerLine = 3; })},
        {"xmax before xmin", with([](PcxHeader& h) { h.xmin = 5; })},
        {"ymax before ymin", with([](PcxHeader& h) { h.ymin = 2; })},
        {"shorter than its header", std::vector<uint8_t>(100, 10)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fixtures::ClearBoxes();
        CodecOn<mImagePCX> pcx(c.file);
        EXPECT_EQ(pcx.codec.ReadHeader(), 0);
        // ReadHeader sets the format only after its checks. A refused file keeps 0 here, so a
        // later ReadFrame would try the header again instead of drawing.
        EXPECT_EQ(pcx.codec.imageInfo->format, 0u);
        EXPECT_EQ(Boxes(), std::vector<std::string>{"mImagePCX: File type error"});
    }
}

TEST(ImagePcxTest, ReadFrameWithoutATargetOrAHeader) {
    CodecOn<mImagePCX> pcx(EightBitFile(fixtures::TestPicture(2, 2), 2));
    // The header is good and is read first; the missing target is noticed afterwards in
    // DrawPicture, hence the bitmap error and not a file error.
    EXPECT_EQ(pcx.codec.ReadFrame(0, 0, nullptr), -1);
    EXPECT_EQ(Boxes(), std::vector<std::string>{"mImagePCX: Bitmap error"});
    fixtures::ClearBoxes();
    CodecOn<mImagePCX> bad(std::vector<uint8_t>(200, 0));
    Stage stage;
    bad.codec.SetTarget(&stage.bitmap);
    EXPECT_EQ(bad.codec.ReadFrame(0, 0, nullptr), -1);
    EXPECT_EQ(Boxes(), std::vector<std::string>{"mImagePCX: File type error"});
    bad.codec.SetTarget(nullptr);
}

TEST(ImagePcxTest, MemoryThatCannotBeHadIsReported) {
    // Four bits a pixel differ from the 8-bit stage, which sends ReadFrame through DrawConverted
    // and its line buffer. An 8-bit file would be decoded straight into the target without that
    // allocation.
    const std::vector<uint8_t> file = PcxFile(HeaderFor(4, 1, 2, 4, 1), PcxEncode({{0x12, 0x34}}));
    const size_t blocks = hosted::GlobalBlockCount();
    for (const bool header : {true, false}) {
        SCOPED_TRACE(header ? "palette block" : "line buffer");
        fixtures::ClearBoxes();
        {
            CodecOn<mImagePCX> pcx(file);
            Stage stage;
            pcx.codec.SetTarget(&stage.bitmap);
            if (!header) {
                // Reading the header beforehand gets the palette block out of the way, so the
                // allocation that fails next is the line buffer.
                ASSERT_EQ(pcx.codec.ReadHeader(), 1);
            }
            // Armed only once the codec and the stage exist, so that their own allocations are not
            // the ones to fail.
            hosted::FailAllocationAfter(1);
            EXPECT_EQ(header ? pcx.codec.ReadHeader() : pcx.codec.ReadFrame(0, 0, nullptr),
                      header ? 0 : -1);
            hosted::FailAllocationAfter(0);
            // A failed palette block ends ReadHeader before the format is set, while a failed line
            // buffer leaves the header that was read in force.
            EXPECT_EQ(pcx.codec.imageInfo->format, header ? 0u : kFormatPCX);
            EXPECT_EQ(Boxes(), std::vector<std::string>{"mImagePCX: Out of memory"});
            EXPECT_EQ(stage.Pixels(), Stage().Pixels());
            pcx.codec.SetTarget(nullptr);
        }
        // Counted after the inner scope has closed, because the palette block lives until the
        // codec's destructor frees it.
        EXPECT_EQ(hosted::GlobalBlockCount(), blocks);
    }
}

TEST(ImagePcxTest, SlotsItDoesNotImplementReport) {
    CodecOn<mImagePCX> pcx(EightBitFile(fixtures::TestPicture(2, 2), 2));
    EXPECT_EQ(pcx.codec.WriteHeader(), 0);
    EXPECT_EQ(pcx.codec.WriteFrame(0, 0, nullptr), 0);
    EXPECT_EQ(pcx.codec.PrepareRemap(), 0);
    pcx.codec.SetTransparent(1);
    pcx.codec.SetKeyColor(3);
    pcx.codec.SetRemap(1);
    // Three of the six slots return nothing, so the report is the one sign of refusal they give.
    // The exact count also shows that each call reports once.
    EXPECT_EQ(Boxes(), std::vector<std::string>(6, "mImagePCX: Not implemented"));
}

}  // namespace
