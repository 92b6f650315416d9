// Tests of mBitmap: the empty state, the two backings, refused sizes, colours and row order.
#include "engine/bitmap/bitmap.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>

#include "engine/palette/default_colors.h"
#include "headless/headless.h"
#include "kernel32/global_memory.h"

namespace {

// keyColor and drawFlags are not checked, because Free and Allocate leave them as the caller set
// them.
void ExpectEmpty(const SurfaceInfo* s) {
    EXPECT_EQ(s->width, 1);
    EXPECT_EQ(s->height, 1);
    EXPECT_EQ(s->bitsPerPixel, 8);
    EXPECT_EQ(s->planes, 1);
    EXPECT_EQ(s->stride, 1);
    EXPECT_EQ(s->pitch, 1);
    EXPECT_EQ(s->topDown, 1u);
    EXPECT_EQ(s->pixels, s->topRow);
    EXPECT_EQ(s->colors, nullptr);
    EXPECT_EQ(s->remapTable, nullptr);
    EXPECT_EQ(s->colorStamp, 0u);
    EXPECT_EQ(s->memoryDC, nullptr);
    EXPECT_EQ(s->header, nullptr);
}

const std::vector<headless::MessageBoxRecord>& Boxes() {
    return headless::Current()->MessageBoxes();
}

void ExpectOneReport(const char* title, const char* text) {
    // A failed ASSERT leaves only this helper, so the calling test goes on. The records are
    // cleared at the end so that the next call in the same test can again expect exactly one.
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].title, title);
    EXPECT_EQ(Boxes()[0].text, text);
    headless::Current()->ClearMessageBoxes();
}

TEST(BitmapTest, NewSurfaceIsEmptyWithAWritablePixel) {
    mBitmap bitmap;
    ExpectEmpty(bitmap.info);
    EXPECT_EQ(bitmap.info->keyColor, 0u);
    EXPECT_EQ(bitmap.info->drawFlags, 0u);
    bitmap.info->pixels[0] = 0x5A;
    EXPECT_EQ(bitmap.info->topRow[0], 0x5A);
}

TEST(BitmapTest, AllocateLaysOutAPackedDib) {
    struct Case {
        LONG height;
        LONG pitch;
        DWORD topDown;
        LONG topRowOffset;
    };
    // Width 3 makes the stride 4, so one padding byte is in play. Stored bottom-up, the top row is
    // the second in memory, at offset 4 with pitch -4; top-down it is the first, with pitch 4.
    for (const Case& c : {Case{2, -4, 0, 4}, Case{-2, 4, 1, 0}}) {
        SCOPED_TRACE(c.height);
        mBitmap bitmap;
        ASSERT_EQ(bitmap.Allocate(3, c.height, 8), 1);
        const SurfaceInfo* s = bitmap.info;
        EXPECT_EQ(s->width, 3);
        EXPECT_EQ(s->height, 2);
        EXPECT_EQ(s->stride, 4);
        EXPECT_EQ(s->pitch, c.pitch);
        EXPECT_EQ(s->topDown, c.topDown);
        EXPECT_EQ(s->topRow, s->pixels + c.topRowOffset);
        const auto* base = reinterpret_cast<BYTE*>(s->header);
        EXPECT_EQ(reinterpret_cast<BYTE*>(s->colors), base + 40);
        EXPECT_EQ(s->pixels, base + 40 + 1024);
        const BITMAPINFOHEADER& h = s->header->bmiHeader;
        EXPECT_EQ(h.biSize, 40u);
        EXPECT_EQ(h.biWidth, 3);
        EXPECT_EQ(h.biHeight, 2);
        EXPECT_EQ(h.biPlanes, 1);
        EXPECT_EQ(h.biBitCount, 8);
        EXPECT_EQ(h.biClrUsed, 256u);
    }
}

TEST(BitmapTest, FirstAllocateTakesDefaultColorsAndLaterOnesKeepTheirs) {
    mBitmap bitmap(4, 4, 8);
    const DefaultColorTable& builtIn = BuiltInColors();
    for (int i = 0; i < 256; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(bitmap.info->colors[i].rgbRed, builtIn[i].red);
        EXPECT_EQ(bitmap.info->colors[i].rgbGreen, builtIn[i].green);
        EXPECT_EQ(bitmap.info->colors[i].rgbBlue, builtIn[i].blue);
    }
    // RGBQUAD lists blue first, so this is blue 1, green 2, red 3.
    const RGBQUAD mine = {1, 2, 3, 0};
    bitmap.SetColors(&mine, 77, 1);
    // Allocate takes a new block on each call, so entry 77 survives only because it was saved
    // before Free.
    ASSERT_EQ(bitmap.Allocate(9, -5, 8), 1);
    EXPECT_EQ(bitmap.info->colors[77].rgbBlue, 1);
    EXPECT_EQ(bitmap.info->colors[77].rgbRed, 3);
}

// Sizes the machine cannot hold are refused before anything is allocated.
TEST(BitmapTest, RefusesSizesThatCannotBeHeld) {
    struct Case {
        LONG width, height, bits;
    };
    // A zero or negative width, a zero height and a depth of 7 fail the first check. The rest fail
    // on size: INT_MAX pixels round up to a stride of 2147483648, ten pixels by INT_MIN rows need
    // 12 * 2147483648 bytes, and 40000 x 20000 at 32 bits needs 3200000000.
    const Case cases[] = {{0, 10, 8},      {-4, 10, 8},      {10, 0, 8},         {70000, 70000, 8},
                          {INT_MAX, 1, 8}, {10, INT_MIN, 8}, {40000, 20000, 32}, {10, 10, 7}};
    const size_t blocks = hosted::GlobalBlockCount();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << "x" << c.bits);
        for (bool section : {false, true}) {
            // Starts from a real 8 x 8 surface, so the empty state seen afterwards proves that a
            // refusal also drops the old picture.
            mBitmap bitmap(8, 8, 8);
            const int result = section ? bitmap.CreateSection(c.width, c.height, c.bits)
                                       : bitmap.Allocate(c.width, c.height, c.bits);
            EXPECT_EQ(result, 0);
            ExpectEmpty(bitmap.info);
            ExpectOneReport("mBitmap", "Out of memory");
        }
    }
    EXPECT_EQ(hosted::GlobalBlockCount(), blocks);
}

TEST(BitmapTest, FailedAllocationsLeaveTheEmptyStateAndNoBlocks) {
    const size_t blocks = hosted::GlobalBlockCount();
    {
        mBitmap bitmap;
        hosted::FailAllocationAfter(1);
        EXPECT_EQ(bitmap.Allocate(16, 16, 8), 0);
        ExpectEmpty(bitmap.info);
        ExpectOneReport("mBitmap", "Out of memory");

        hosted::FailAllocationAfter(1);  // the section's colour block
        // The colour block is requested before any DC, so the report is the one for memory and not
        // the one for a missing DC.
        EXPECT_EQ(bitmap.CreateSection(16, 16, 8), 0);
        ExpectEmpty(bitmap.info);
        ExpectOneReport("mBitmap", "Out of memory");
    }
    EXPECT_EQ(hosted::GlobalBlockCount(), blocks);
}

// A section that GDI refuses leaves the empty state without a report, and the colour block
// taken before it is released.
TEST(BitmapTest, RefusedSectionReleasesItsColourBlock) {
    const size_t blocks = hosted::GlobalBlockCount();
    struct Case {
        LONG width, height, bits;
    };
    // Both sizes pass SurfaceSize: 40000 x 30000 is 1200000000 bytes, under the limit, and 4 bits
    // is a supported depth. The refusal therefore comes later, from CreateDIBSection, the one
    // failure without a report.
    for (Case c : {Case{40000, 30000, 8}, Case{16, 16, 4}}) {
        SCOPED_TRACE(c.bits);
        mBitmap bitmap(8, 8, 8);
        EXPECT_EQ(bitmap.CreateSection(c.width, c.height, c.bits), 0);
        ExpectEmpty(bitmap.info);
        EXPECT_TRUE(Boxes().empty());
        // Counted while bitmap is still alive, so it is the failed call, not the destructor, that
        // released both the block of the 8 x 8 surface and the new colour table.
        EXPECT_EQ(hosted::GlobalBlockCount(), blocks);
    }
}

TEST(BitmapTest, SectionIsBottomUpWhateverTheSignOfTheHeight) {
    const size_t blocks = hosted::GlobalBlockCount();
    {
        mBitmap bitmap;
        // Width 641 needs three padding bytes: (5128 + 31) / 32 * 4 = 644. Depth 0 is taken as 8,
        // and -480 is used as 480.
        ASSERT_EQ(bitmap.CreateSection(641, -480, 0), 1);
        const SurfaceInfo* s = bitmap.info;
        EXPECT_EQ(s->width, 641);
        EXPECT_EQ(s->height, 480);
        EXPECT_EQ(s->bitsPerPixel, 8);
        EXPECT_EQ(s->stride, 644);
        EXPECT_EQ(s->pitch, -644);
        EXPECT_EQ(s->topDown, 0u);
        EXPECT_EQ(s->topRow, s->pixels + 479 * 644);
        EXPECT_NE(s->memoryDC, nullptr);
        EXPECT_EQ(s->header, nullptr);
        ASSERT_NE(s->colors, nullptr);
        EXPECT_EQ(s->colors[249].rgbRed, 255);  // default colours
        s->topRow[0] = 1;                       // the section's pixels are ours to write
        s->pixels[0] = 2;
        // s stays usable after Free, since info points at the object's own record and not at the
        // released memory.
        bitmap.Free();
        ExpectEmpty(s);
    }
    EXPECT_EQ(hosted::GlobalBlockCount(), blocks);
}

TEST(BitmapTest, SetColorsClipsToTheTable) {
    mBitmap bitmap(2, 2, 8);
    RGBQUAD entries[10];
    for (int i = 0; i < 10; ++i) {
        // Green carries the index of the source entry, so the checks can tell which entry landed
        // where.
        entries[i] = {BYTE(i), BYTE(100 + i), 7, 0};
    }
    // 250 + 10 reaches past 256, so only the first six entries are copied, to 250 through 255.
    // Entry 249 must keep its default, which shows that nothing is written below first.
    bitmap.SetColors(entries, 250, 10);
    EXPECT_EQ(bitmap.info->colorStamp, 1u);
    EXPECT_EQ(bitmap.info->colors[249].rgbGreen, BuiltInColors()[249].green);
    for (int i = 250; i < 256; ++i) {
        EXPECT_EQ(bitmap.info->colors[i].rgbGreen, 100 + i - 250);
    }
    RGBQUAD before[256];
    std::memcpy(before, bitmap.info->colors, sizeof before);
    bitmap.SetColors(entries, 256, 10);  // nothing to copy, but the stamp moves
    EXPECT_EQ(bitmap.info->colorStamp, 2u);
    bitmap.SetColors(entries, 257, 10);  // beyond the table: nothing at all
    bitmap.SetColors(entries, -1, 10);
    EXPECT_EQ(bitmap.info->colorStamp, 2u);
    EXPECT_EQ(std::memcmp(before, bitmap.info->colors, sizeof before), 0);
}

TEST(BitmapTest, SetRowOrderKeepsThePictureAndRoundTrips) {
    // One row has nothing to swap, four swap in pairs, and five leave a middle row.
    for (LONG height : {1, 4, 5}) {
        SCOPED_TRACE(height);
        mBitmap bitmap(6, height, 8);
        const SurfaceInfo* s = bitmap.info;
        for (LONG y = 0; y < height; ++y) {
            for (LONG x = 0; x < s->stride; ++x) {
                // The stride is 8 for six pixels, so y * 16 + x differs for every byte, padding
                // included, and the largest value is 4 * 16 + 7 = 71.
                s->topRow[y * s->pitch + x] = BYTE(y * 16 + x);
            }
        }
        std::vector<BYTE> memory(s->pixels, s->pixels + height * s->stride);
        bitmap.SetRowOrder(1);
        EXPECT_EQ(s->topDown, 1u);
        EXPECT_EQ(s->pitch, s->stride);
        EXPECT_EQ(s->topRow, s->pixels);
        for (LONG y = 0; y < height; ++y) {
            // Column 5 is the last visible one. Addressed by displayed row, it must read as before
            // although the rows have moved in memory.
            EXPECT_EQ(s->topRow[y * s->pitch + 5], BYTE(y * 16 + 5));
        }
        if (height % 2) {  // the middle row stays where it is
            const LONG mid = height / 2;
            EXPECT_EQ(std::memcmp(s->pixels + mid * s->stride, &memory[mid * s->stride], s->stride),
                      0);
        }
        bitmap.SetRowOrder(1);  // already so: nothing
        bitmap.SetRowOrder(0);
        EXPECT_EQ(std::vector<BYTE>(s->pixels, s->pixels + height * s->stride), memory);
    }
}

TEST(BitmapTest, KeyColorAndDrawFlags) {
    mBitmap bitmap;
    // The value is stored whole, although only its low 8 bits take part in comparisons.
    EXPECT_EQ(bitmap.SetKeyColor(0x1234), 0x1234u);
    EXPECT_EQ(bitmap.info->keyColor, 0x1234u);
    EXPECT_EQ(bitmap.info->drawFlags, DWORD{kDrawTransparent});
    bitmap.SetRemap(TRUE);
    EXPECT_EQ(bitmap.info->drawFlags, DWORD{kDrawTransparent | kDrawRemap});
    bitmap.SetTransparent(FALSE);
    EXPECT_EQ(bitmap.info->drawFlags, DWORD{kDrawRemap});
    bitmap.Allocate(2, 2, 8);  // allocation leaves key and flags alone
    bitmap.Free();
    EXPECT_EQ(bitmap.info->drawFlags, DWORD{kDrawRemap});
    EXPECT_EQ(bitmap.info->keyColor, 0x1234u);
}

TEST(BitmapTest, DestroyingASurfaceInUseWarnsOnceAndFreesIt) {
    const size_t blocks = hosted::GlobalBlockCount();
    auto* bitmap = new mBitmap(10, 10, 8);
    // Two holders still give a single report, as the destructor only tests for a nonzero count.
    bitmap->refCount = 2;
    delete bitmap;
    ExpectOneReport("mBitmap", "Still in use");
    EXPECT_EQ(hosted::GlobalBlockCount(), blocks);
}

}  // namespace
