// mImageBitmap: the base codec slots (CreateFrameBitmap, SetTarget), the shape of the class
// tree and the row conversions.
#include "engine/image/image_bitmap.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// A codec of one 3 x 2 frame whose pixels are 7, 1, 2 / 3, 4, 5, drawn at (x, y).
class StubCodec : public mImageBitmap {
public:
    // Counts its calls so that a test can see whether CreateFrameBitmap asked for the header; the
    // nonzero format then marks the header as read.
    LONG ReadHeader() override {
        ++headerReads;
        imageInfo->format = kFormatBMP;
        imageInfo->frameCount = 1;
        frameInfo->width = 3;
        frameInfo->height = 2;
        frameInfo->bitsPerPixel = 8;
        frameInfo->planes = 1;
        frameInfo->current = 0;
        // RGBQUAD starts with blue, so entry i has blue and green i and red 255 - i: entry 9 has
        // red 246.
        for (int i = 0; i < 256; ++i) {
            colors[i] = RGBQUAD{BYTE(i), BYTE(i), BYTE(255 - i), 0};
        }
        frameInfo->colors = colors;
        return 1;
    }
    LONG WriteHeader() override { return 0; }
    // Writes straight through topRow and pitch without clipping, so an 8-bit target must be set
    // and the whole 3 x 2 block must fit in it at (x, y).
    LONG ReadFrame(LONG x, LONG y, const RECT*) override {
        static const BYTE pixels[2][3] = {{7, 1, 2}, {3, 4, 5}};
        for (int r = 0; r < 2; ++r) {
            for (int c = 0; c < 3; ++c) {
                targetInfo->topRow[(y + r) * targetInfo->pitch + x + c] = pixels[r][c];
            }
        }
        return 0;
    }
    LONG WriteFrame(LONG, LONG, const RECT*) override { return 0; }
    LONG SeekFrame(LONG, LONG) override { return 0; }
    LONG PrepareRemap() override { return 0; }

    int headerReads = 0;
    RGBQUAD colors[256] = {};
};

TEST(ImageBitmapTest, NewCodecIsEmptyAndOneObject) {
    auto* codec = new StubCodec();
    EXPECT_EQ(codec->imageInfo->format, 0u);
    EXPECT_EQ(codec->frameInfo->current, -1);
    EXPECT_EQ(codec->target, nullptr);
    // One mObject behind the file and the media faces: one reference count.
    mFile* file = codec;
    mImage* media = codec;
    static_cast<mObject*>(file)->refCount = 3;
    EXPECT_EQ(static_cast<mObject*>(media)->refCount, 3);
    // The 3 stood for no real holders, so the count returns to 0 before the delete.
    static_cast<mObject*>(file)->refCount = 0;
    delete media;  // through the mImage part's virtual destructor
}

TEST(ImageBitmapTest, CreateFrameBitmapReadsTheHeaderAndKeysTheTopLeftPixel) {
    StubCodec codec;
    mBitmap stage(8, 8, 8);
    codec.SetTarget(&stage);
    // No header has been read yet, so format is still 0 and the call must read it; flag 0 asks for
    // 8 bits.
    std::unique_ptr<mBitmap> frame(codec.CreateFrameBitmap(0));
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(codec.headerReads, 1);
    EXPECT_EQ(frame->info->width, 3);
    EXPECT_EQ(frame->info->height, 2);
    EXPECT_EQ(frame->info->topRow[frame->info->pitch + 2], 5);
    EXPECT_EQ(frame->info->keyColor, 7u);
    EXPECT_TRUE(frame->info->drawFlags & kDrawTransparent);
    EXPECT_EQ(frame->info->colors[9].rgbRed, 246);
    EXPECT_EQ(frame->refCount, 0);  // the caller owns it
    // Whatever the call draws into, the stage must be the target afterwards, with exactly one
    // count.
    EXPECT_EQ(codec.target, &stage);
    EXPECT_EQ(stage.refCount, 1);
    // The stage is declared after the codec and so is destroyed first; without this release the
    // codec's destructor would lower the count of a bitmap already gone.
    codec.SetTarget(nullptr);
    EXPECT_EQ(stage.refCount, 0);
}

TEST(ImageBitmapTest, SetTargetCountsItsHolders) {
    StubCodec codec;
    mBitmap a(2, 2, 8), b(2, 2, 8);
    EXPECT_EQ(codec.SetTarget(&a), 1);
    EXPECT_EQ(codec.targetInfo, a.info);
    EXPECT_EQ(codec.SetTarget(&b), 1);
    EXPECT_EQ(a.refCount, 0);
    EXPECT_EQ(b.refCount, 1);
    codec.SetKeyColor(9);
    EXPECT_EQ(codec.frameInfo->transparent, 1);
    EXPECT_EQ(codec.frameInfo->keyColor, 9u);
    codec.SetTarget(nullptr);
    EXPECT_EQ(b.refCount, 0);
    EXPECT_EQ(codec.targetInfo, nullptr);
}

struct ConvertCase {
    const char* name;
    LONG bits, planes, count, stride, sx;
    std::vector<BYTE> source;
    std::vector<BYTE> expected;
    LONG used;  // source bytes up to the returned pointer
};

TEST(ImageBitmapTest, ConvertRowHandlesEveryShallowDepth) {
    // In the four-plane case planes 0, 2 and 3 have their top bit set, giving 1 + 4 + 8 = 13; used
    // is 1 because the returned pointer follows plane 0. From pixel 6, 0x02 gives 1, 0 and 0xC0
    // gives 1, 1. A partly read byte counts as used, so three nibbles use 2 bytes.
    const ConvertCase cases[] = {
        {"4 bits", 4, 1, 3, 0, 0, {0x12, 0x34}, {1, 2, 3}, 2},
        {"4 bits from an odd pixel", 4, 1, 3, 0, 1, {0x12, 0x34}, {2, 3, 4}, 2},
        {"1 bit, 4 planes", 1, 4, 1, 1, 0, {0x80, 0x00, 0x80, 0x80}, {13}, 1},
        {"1 bit inside a byte", 1, 1, 4, 0, 6, {0x02, 0xC0}, {1, 0, 1, 1}, 2},
        {"1 bit, whole bytes", 1, 1, 8, 0, 0, {0xA5}, {1, 0, 1, 0, 0, 1, 0, 1}, 1},
        {"8 bits", 8, 1, 2, 0, 1, {9, 8, 7}, {8, 7}, 3},
    };
    for (const ConvertCase& c : cases) {
        SCOPED_TRACE(c.name);
        StubCodec codec;
        // ConvertRow takes depth and planes from frameInfo, and no case here needs the conversion
        // table, so neither header nor target is set.
        codec.frameInfo->bitsPerPixel = c.bits;
        codec.frameInfo->planes = c.planes;
        // The spare last byte shows a write past count.
        std::vector<BYTE> out(c.expected.size() + 1, 0xEE);
        const BYTE* end = codec.ConvertRow(c.source.data(), out.data(), c.count, c.stride, c.sx);
        EXPECT_EQ(std::vector<BYTE>(out.begin(), out.end() - 1), c.expected);
        EXPECT_EQ(out.back(), 0xEE);
        EXPECT_EQ(end - c.source.data(), c.used);
    }
}

TEST(ImageBitmapTest, DeepPixelsConvertToTheTargetsNearestColour) {
    mBitmap stage(4, 4, 8);
    RGBQUAD colors[256] = {};
    // Lookup gives 0 without a table, so the expected colours sit at other indices; the remaining
    // entries stay black.
    colors[200] = RGBQUAD{0, 0, 255, 0};  // red
    colors[201] = RGBQUAD{0, 255, 0, 0};  // green
    stage.SetColors(colors, 0, 256);
    // Red as 24 bits and as the word 0x7C00 both select table entry 15 x 256 = 3840, and green as
    // 0x03E0 selects 15 x 16 = 240. Three planes of 8 bits count as 24, so they need the table
    // too.
    const struct {
        LONG bits, planes;
        std::vector<BYTE> source;
        BYTE expected;
    } cases[] = {
        {24, 1, {0, 0, 255}, 200},   {16, 1, {0x00, 0x7C}, 200},  // all five red bits
        {16, 1, {0xE0, 0x03}, 201},                               // all five green bits
        {8, 3, {255, 0, 0}, 200},     // planar: red, green, blue planes one byte apart
        {8, 4, {0, 255, 0, 9}, 201},  // planar with a fourth (alpha) plane
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bits * 10 + c.planes);
        StubCodec codec;
        codec.SetTarget(&stage);
        codec.frameInfo->bitsPerPixel = c.bits;
        codec.frameInfo->planes = c.planes;
        // Target and depth must be set first: the table is made from the target's colours, and
        // only for sources above 8 bits in total.
        codec.BuildConversionTable();
        ASSERT_NE(codec.conversionTable, nullptr);
        BYTE out = 0;
        codec.ConvertRow(c.source.data(), &out, 1, 1, 0);
        EXPECT_EQ(out, c.expected);
        codec.FreeConversionTable();
        codec.SetTarget(nullptr);
    }
}

TEST(ImageBitmapTest, NoConversionTableForShallowSourcesOrDeepTargets) {
    mBitmap stage(4, 4, 8), deep(4, 4, 24);
    StubCodec codec;
    codec.SetTarget(&stage);
    codec.frameInfo->bitsPerPixel = 8;
    codec.frameInfo->planes = 1;
    codec.BuildConversionTable();
    EXPECT_EQ(codec.conversionTable, nullptr);
    // The source is now deep enough, so only the 24-bit target keeps the table from being made.
    codec.frameInfo->bitsPerPixel = 24;
    codec.SetTarget(&deep);
    codec.BuildConversionTable();
    EXPECT_EQ(codec.conversionTable, nullptr);
    codec.SetTarget(nullptr);
}

}  // namespace
