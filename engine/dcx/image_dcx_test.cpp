// mImageDCX: the page table, page selection by the three origins, each page's header and
// palette, invalid pages, the files it refuses, and its own and inherited reports.
#include "engine/dcx/image_dcx.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "testing/codec_test_support.h"
#include "testing/pcx_writer.h"

namespace {

using fixtures::Boxes;
using fixtures::CodecOn;
using fixtures::DcxFile;
using fixtures::PcxEncode;
using fixtures::PcxFile;
using fixtures::PcxHeader;
using fixtures::PcxTrailer;
using fixtures::Rows;

// A page of width x 2 pixels all `fill`; with a trailer whose entry 100 has red = `red`.
std::vector<uint8_t> Page(int width, uint8_t fill, int red = -1) {
    PcxHeader header;
    header.xmax = uint16_t(width - 1);
    header.ymax = 1;
    header.bytesPerLine = uint16_t(width);
    header.colors = {1, 2, 3};
    std::vector<uint8_t> trailer;
    if (red >= 0) {
        trailer = PcxTrailer();
        trailer[1 + 3 * 100] = uint8_t(red);
    }
    return PcxFile(header, PcxEncode(Rows(2, std::vector<uint8_t>(size_t(width), fill))), trailer);
}

// Draws the selected page into a sentinel-filled 8 x 4 stage; its top-left pixel, or the
// sentinel when nothing was drawn.
uint8_t Draw(mImageDCX& dcx, LONG* result) {
    mBitmap stage(8, 4, 8);
    fixtures::Fill(stage, fixtures::kSentinel);
    dcx.SetTarget(&stage);
    *result = dcx.ReadFrame(0, 0, nullptr);
    dcx.SetTarget(nullptr);
    return fixtures::PixelAt(stage, 0, 0);
}

TEST(ImageDcxTest, SelectsPagesByTheThreeOrigins) {
    CodecOn<mImageDCX> dcx(DcxFile({Page(3, 10, 50), Page(5, 20, 60), Page(4, 30, 70)}));
    ASSERT_EQ(dcx.codec.ReadHeader(), 1);
    EXPECT_EQ(dcx.codec.imageInfo->frameCount, 3);
    EXPECT_EQ(dcx.codec.frameInfo->current, 0);
    EXPECT_EQ(dcx.codec.trailerOff, 1);
    const struct {
        LONG frame, origin, selected, width;
        uint8_t pixel;
    } steps[] = {
        {1, 2, 2, 4, 30},   // back from the page count: 3 - 1
        {3, 0, 2, 4, 30},   // out of range: unchanged
        {1, 1, 2, 4, 30},   // past the last page: unchanged
        {-1, 1, 1, 5, 20},  // relative
        {0, 0, 0, 3, 10},   // absolute
        {4, 2, 0, 3, 10},   // before the first: unchanged
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(std::to_string(step.frame) + " from origin " + std::to_string(step.origin));
        EXPECT_EQ(dcx.codec.SeekFrame(step.frame, step.origin), step.selected);
        EXPECT_EQ(dcx.codec.frameInfo->current, step.selected);
        EXPECT_EQ(dcx.codec.imageInfo->frameCount, 3);
        EXPECT_EQ(dcx.codec.frameInfo->width, step.width);
        LONG result = -1;
        EXPECT_EQ(Draw(dcx.codec, &result), step.pixel);
        EXPECT_EQ(result, 0);
        // Each page's palette: just before the next page, or at the end of the file.
        EXPECT_EQ(dcx.codec.frameInfo->colors[100].rgbRed, 50 + 10 * step.selected);
    }
    EXPECT_TRUE(Boxes().empty());
}

TEST(ImageDcxTest, PagesWithoutAPaletteKeepTheUpperColours) {
    CodecOn<mImageDCX> dcx(DcxFile({Page(3, 10, 50), Page(3, 20)}));
    ASSERT_EQ(dcx.codec.ReadHeader(), 1);
    EXPECT_EQ(dcx.codec.SeekFrame(1, 0), 1);
    EXPECT_EQ(dcx.codec.frameInfo->colors[100].rgbRed, 50);
    EXPECT_EQ(dcx.codec.frameInfo->colors[0].rgbRed, 1);  // from the page's header
}

TEST(ImageDcxTest, CountsPagesUpToTheFirstZero) {
    const std::vector<uint8_t> page = Page(2, 5);
    const struct {
        const char* name;
        std::vector<uint32_t> offsets;
        LONG pages;
    } cases[] = {
        {"first offset 0", {0, 4100}, 0},
        {"two, then 0", {4100, 4100, 0, 4100}, 2},
        {"1024 offsets", std::vector<uint32_t>(1024, 4100), 1024},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CodecOn<mImageDCX> dcx(DcxFile({page}, c.offsets));
        ASSERT_EQ(dcx.codec.ReadHeader(), 1);
        EXPECT_EQ(dcx.codec.imageInfo->frameCount, c.pages);
        EXPECT_EQ(dcx.codec.frameInfo->current, c.pages ? 0 : -1);
        LONG result = -1;
        EXPECT_EQ(Draw(dcx.codec, &result), c.pages ? 5 : fixtures::kSentinel);
        EXPECT_EQ(result, 0);
        if (c.pages) {
            EXPECT_EQ(dcx.codec.SeekFrame(1, 2), c.pages - 1);
        }
    }
    EXPECT_TRUE(Boxes().empty());
}

TEST(ImageDcxTest, InvalidPagesAreSelectedAndDrawNothing) {
    std::vector<uint8_t> badHeader = Page(2, 6);
    badHeader[0] = 0;
    const std::vector<uint8_t> file = DcxFile({Page(2, 5), badHeader});
    const uint32_t size = uint32_t(file.size());
    const struct {
        const char* name;
        std::vector<uint32_t> offsets;  // empty: as written
        std::vector<std::string> boxes;
    } cases[] = {
        {"offset outside the file", {4100, size + 10}, {}},
        {"offset at the end of the file", {4100, size}, {}},
        {"page header refused", {}, {"mImagePCX: File type error"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fixtures::ClearBoxes();
        CodecOn<mImageDCX> dcx(DcxFile({Page(2, 5), badHeader}, c.offsets));
        ASSERT_EQ(dcx.codec.ReadHeader(), 1);
        EXPECT_EQ(dcx.codec.SeekFrame(1, 0), 1);
        LONG result = -1;
        EXPECT_EQ(Draw(dcx.codec, &result), fixtures::kSentinel);
        EXPECT_EQ(result, 0);
        EXPECT_EQ(Boxes(), c.boxes);  // nothing more from drawing
        EXPECT_EQ(dcx.codec.SeekFrame(0, 0), 0);
        EXPECT_EQ(Draw(dcx.codec, &result), 5);
    }
}

TEST(ImageDcxTest, RefusesFilesWithoutATable) {
    std::vector<uint8_t> wrong = DcxFile({Page(2, 5)});
    wrong[0] ^= 1;
    std::vector<uint8_t> cut = DcxFile({});
    cut.resize(4000);
    for (const auto& file : {wrong, cut}) {
        fixtures::ClearBoxes();
        CodecOn<mImageDCX> dcx(file);
        EXPECT_EQ(dcx.codec.ReadHeader(), 0);
        EXPECT_EQ(Boxes(), std::vector<std::string>{"mImageDCX: File type error"});
        // Drawing tries the table once more and gives 0.
        LONG result = -1;
        EXPECT_EQ(Draw(dcx.codec, &result), fixtures::kSentinel);
        EXPECT_EQ(result, 0);
    }
}

TEST(ImageDcxTest, ReportsUnderItsOwnClassAndThePcxClass) {
    CodecOn<mImageDCX> dcx(DcxFile({Page(2, 5)}));
    EXPECT_EQ(dcx.codec.WriteHeader(), 0);
    EXPECT_EQ(dcx.codec.WriteFrame(0, 0, nullptr), 0);
    EXPECT_EQ(dcx.codec.PrepareRemap(), 0);
    dcx.codec.SetRemap(1);
    EXPECT_EQ(Boxes(), (std::vector<std::string>{
                           "mImageDCX: Not implemented", "mImageDCX: Not implemented",
                           "mImagePCX: Not implemented", "mImagePCX: Not implemented"}));
}

}  // namespace
