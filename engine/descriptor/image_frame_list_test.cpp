// The frame-list image on its own: appending frames with their clamps and reports, the sizes
// it keeps, moving along the ring, drawing a frame, its settings and releasing its bitmaps.
#include "engine/descriptor/image_frame_list.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <vector>

#include "engine/descriptor/descriptor_test_support.h"
#include "engine/sprite/sprite_test_support.h"

namespace {

using descriptortest::Frames;
using descriptortest::TakeReports;

using spritetest::Box;
using spritetest::BoxOf;

// A bitmap that counts its destruction.
struct CountedBitmap : mBitmap {
    // The counter is borrowed and written on destruction, so it must outlive the bitmap. The tests
    // declare it before the list, whose destructor may delete the bitmap.
    CountedBitmap(LONG w, LONG h, int* gone) : mBitmap(w, h, 8), gone_(gone) {}
    ~CountedBitmap() override { *gone_ += 1; }
    int* gone_;
};

// A bitmap of w x h whose pixel (x, y) is (x + 10 y) mod 256.
mBitmap* Numbered(LONG w, LONG h, int* gone) {
    // Comes back with no reference counted. Either a frame list takes it through AddFrame, or the
    // test deletes it.
    auto* b = new CountedBitmap(w, h, gone);
    for (LONG y = 0; y < h; ++y) {
        for (LONG x = 0; x < w; ++x) {
            // Rows are pitch bytes apart, which need not equal the width. Pixel (21, 2) is 41;
            // (99, 99) is 1089, stored as 65.
            b->info->topRow[y * b->info->pitch + x] = BYTE((x + 10 * y) & 0xFF);
        }
    }
    return b;
}

TEST(ImageFrameList, AddFrameClampsOrRefusesRectangles) {
    struct Case {
        const char* name;
        // An absent rectangle is passed to AddFrame as null.
        std::optional<RECT> source, changed;
        bool added;
        Box wantSource, wantChanged;
    };
    // The refusals reach the empty check in different ways: the inverted source stays inverted,
    // {100, 0, 120, 10} is cut to zero width, and {40, 40, 50, 50} cut to a 32 x 32 frame ends up
    // with its right edge at 32, left of 40.
    const Case cases[] = {
        {"no rectangles", std::nullopt, std::nullopt, true, {0, 0, 100, 100}, {0, 0, 100, 100}},
        {"source beyond the picture",
         RECT{-5, -5, 1000, 1000},
         std::nullopt,
         true,
         {0, 0, 100, 100},
         {0, 0, 100, 100}},
        {"changed beyond the frame",
         RECT{10, 20, 42, 52},
         RECT{0, 0, 64, 64},
         true,
         {10, 20, 42, 52},
         {0, 0, 32, 32}},
        {"inverted source", RECT{10, 10, 5, 20}, std::nullopt, false, {}, {}},
        {"source outside", RECT{100, 0, 120, 10}, std::nullopt, false, {}, {}},
        {"changed outside the frame", RECT{0, 0, 32, 32}, RECT{40, 40, 50, 50}, false, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int gone = 0;
        mBitmap* bitmap = Numbered(100, 100, &gone);
        {
            // The inner scope destroys the list before the counter is checked below.
            mImageFrameList list;
            list.AddFrame(bitmap, c.source ? &*c.source : nullptr, 3, 4, 70,
                          c.changed ? &*c.changed : nullptr);
            const auto frames = Frames(list);
            // Fatal on a mismatch, because frames[0] is read below.
            ASSERT_EQ(frames.size(), c.added ? 1u : 0u);
            EXPECT_EQ(bitmap->refCount, c.added ? 1 : 0);
            if (c.added) {
                EXPECT_EQ(BoxOf(frames[0].source), c.wantSource);
                EXPECT_EQ(BoxOf(frames[0].changed), c.wantChanged);
                EXPECT_EQ(TakeReports(), std::vector<std::string>{});
            } else {
                EXPECT_EQ(TakeReports(), std::vector<std::string>{"mImageBitmap: Bad rectangle"});
            }
        }
        EXPECT_EQ(gone, c.added ? 1 : 0);  // a frame's bitmap goes with the image
        // A refused bitmap never gained a reference, so the list did not delete it and the test
        // has to.
        if (!c.added) {
            delete bitmap;
        }
    }
}

TEST(ImageFrameList, SizesAndTheRingOfFrames) {
    int gone = 0;
    mImageFrameList list;
    EXPECT_EQ(list.imageInfo->format, FourCC("BMAP"));
    // An empty ring has no position to wrap to, so even frame 0 gives -1.
    EXPECT_EQ(list.SeekFrame(0, 0), -1);
    mBitmap* sheet = Numbered(64, 64, &gone);
    // The widest part (48) and the tallest (40) are different ones, which shows that the two
    // maxima are kept apart.
    const RECT parts[] = {{0, 0, 32, 32}, {0, 0, 48, 16}, {0, 0, 16, 40}, {8, 8, 12, 12}};
    for (DWORD i = 0; i < 4; ++i) {
        // Hot spot and time are derived from the index, so each frame can be told from the others
        // in FrameInfo: frame 2 has (2, -2) and 30 ms.
        list.AddFrame(sheet, &parts[i], LONG(i), -LONG(i), 10 * (i + 1), nullptr);
        EXPECT_EQ(list.frameInfo->current, LONG(i));  // each frame added is the next one
    }
    EXPECT_EQ(list.imageInfo->frameCount, 4);
    EXPECT_EQ(list.imageInfo->sourceWidth, 48);
    EXPECT_EQ(list.imageInfo->sourceHeight, 40);
    // One reference for each frame, though all four share one sheet.
    EXPECT_EQ(sheet->refCount, 4);
    struct Case {
        LONG frame, origin, want;
    };
    // The order matters, since origin 1 counts from where the case before it ended: 2, then 3,
    // then round to 0, then back to 3. Origin 2 counts back from 4, so 1 gives 3 and 4 gives 0.
    // The last case stays on the 3 that -9 led to.
    const Case seeks[] = {{2, 0, 2}, {1, 1, 3}, {1, 1, 0},  {-1, 1, 3}, {1, 2, 3},
                          {4, 2, 0}, {6, 0, 2}, {-9, 0, 3}, {0, 1, 3}};
    for (const Case& c : seeks) {
        SCOPED_TRACE(testing::Message() << c.frame << " from " << c.origin);
        ASSERT_EQ(list.SeekFrame(c.frame, c.origin), c.want);
        EXPECT_EQ(BoxOf(list.currentFrameRecord->source), BoxOf(parts[c.want]));
        const FrameInfo& f = *list.frameInfo;
        EXPECT_EQ(f.current, c.want);
        EXPECT_EQ(f.width, parts[c.want].right - parts[c.want].left);
        EXPECT_EQ(f.height, parts[c.want].bottom - parts[c.want].top);
        EXPECT_EQ(f.delay, 10 * (c.want + 1));
        EXPECT_EQ(f.originX, c.want);
        EXPECT_EQ(f.originY, -c.want);
        // The changed rectangle is in frame coordinates, so even the part at (8, 8) yields {0, 0,
        // 4, 4}.
        EXPECT_EQ(BoxOf(f.changed), (Box{0, 0, f.width, f.height}));
    }
}

TEST(ImageFrameList, ReadFrameDrawsTheSourceRectangleClipped) {
    int gone = 0;
    mImageFrameList list;
    mBitmap target(16, 12, 8);
    EXPECT_EQ(list.ReadFrame(0, 0, nullptr), -1);  // no frame
    mBitmap* sheet = Numbered(40, 40, &gone);
    // Lies inside the part drawn, one pixel right of its top-left corner, and replaces the value
    // 41. The part's other pixels run from 40 to 75, so none of them equals this key or the 0x55
    // background.
    sheet->info->topRow[2 * sheet->info->pitch + 21] = 0xEE;  // the key colour, below
    const RECT part{20, 2, 26, 6};                            // 6 x 4
    list.AddFrame(sheet, &part, 0, 0, 0, nullptr);
    EXPECT_EQ(list.ReadFrame(0, 0, nullptr), -1);  // no target
    list.SetTarget(&target);
    struct Case {
        const char* name;
        LONG x, y;
        std::optional<RECT> clip;
        bool transparent;
    };
    // At (-2, -1) the part's last 4 columns and 3 rows stay visible; at (13, 10) its first 3
    // columns and 2 rows do. The clip leaves columns 5 and 6 and rows 3 to 5 of the target.
    const Case cases[] = {
        {"inside", 3, 2, std::nullopt, false},
        {"across the left and top edges", -2, -1, std::nullopt, false},
        {"across the right and bottom edges", 13, 10, std::nullopt, false},
        {"clipped", 3, 2, RECT{5, 3, 7, 100}, false},
        {"transparent", 3, 2, std::nullopt, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RECT all{0, 0, 16, 12};
        // Refilled for each case, so pixels drawn by the case before cannot pass for new ones.
        target.FillRects(0x55, &all, 1);
        // Set in the opaque cases too, because a frame list starts out transparent.
        list.SetTransparent(c.transparent);
        if (c.transparent) {
            list.SetKeyColor(0xEE);
        }
        EXPECT_EQ(list.ReadFrame(c.x, c.y, c.clip ? &*c.clip : nullptr), 0);
        for (LONG y = 0; y < 12; ++y) {
            for (LONG x = 0; x < 16; ++x) {
                // Maps a target pixel back to the sheet: with the frame at (3, 2), target (4, 2)
                // gives (21, 2), the pixel with the key colour.
                const LONG sx = part.left + x - c.x, sy = part.top + y - c.y;
                bool inside =
                    sx >= part.left && sx < part.right && sy >= part.top && sy < part.bottom;
                if (c.clip) {
                    inside = inside && x >= c.clip->left && x < c.clip->right && y >= c.clip->top &&
                             y < c.clip->bottom;
                }
                BYTE want = inside ? sheet->info->topRow[sy * sheet->info->pitch + sx] : 0x55;
                // A pixel of the key colour is not drawn, so the background shows there.
                if (inside && c.transparent && want == 0xEE) {
                    want = 0x55;
                }
                ASSERT_EQ(target.info->topRow[y * target.info->pitch + x], want) << x << "," << y;
            }
        }
    }
    // The target was declared after the list and is destroyed first, so the list lets go of it
    // here.
    list.SetTarget(nullptr);
}

TEST(ImageFrameList, SettingsReachEveryFrameBitmap) {
    int gone = 0;
    mBitmap* a = Numbered(8, 8, &gone);
    mBitmap* b = Numbered(8, 8, &gone);
    {
        mImageFrameList list;
        EXPECT_EQ(list.frameInfo->transparent, 1);  // frames leave their key colour out
        // Set while the list is empty, so the flags checked below can reach the bitmaps only
        // through AddFrame.
        list.SetRemap(1);
        list.AddFrame(a, nullptr, 0, 0, 0, nullptr);
        list.AddFrame(b, nullptr, 0, 0, 0, nullptr);
        // The first bitmap comes in twice, giving it two references, yet it must be destroyed just
        // once: the final count is 2 for three frames.
        list.AddFrame(a, nullptr, 0, 0, 0, nullptr);
        EXPECT_EQ(a->info->drawFlags, DWORD(kDrawTransparent | kDrawRemap));
        list.SetTransparent(0);
        list.SetRemap(0);
        EXPECT_EQ(a->info->drawFlags, 0u);
        EXPECT_EQ(b->info->drawFlags, 0u);
        // Transparency was switched off above, so the flag seen below comes from setting the key
        // colour.
        list.SetKeyColor(7);
        EXPECT_EQ(b->info->keyColor, 7u);
        EXPECT_EQ(b->info->drawFlags, DWORD(kDrawTransparent));
        EXPECT_EQ(a->refCount, 2);
        EXPECT_TRUE(TakeReports().empty());
    }
    EXPECT_EQ(gone, 2);
}

TEST(ImageFrameList, ColoursChangeWithThePicture) {
    int gone = 0;
    mBitmap* a = Numbered(8, 8, &gone);
    mBitmap* b = Numbered(8, 8, &gone);
    mBitmap* c = Numbered(8, 8, &gone);
    RGBQUAD red{0, 0, 255, 0};
    // Gives this bitmap a table that differs from the other two.
    c->SetColors(&red, 3, 1);
    mImageFrameList list;
    list.AddFrame(a, nullptr, 0, 0, 0, nullptr);
    list.AddFrame(b, nullptr, 0, 0, 0, nullptr);  // the same colours as a
    list.AddFrame(c, nullptr, 0, 0, 0, nullptr);
    EXPECT_EQ(list.ReadHeader(), 1);
    EXPECT_EQ(list.frameInfo->colorsChanged, 1);  // a holder starting out takes the colours
    // Each pair is a frame and whether its colours count as changed. The ring stands at frame 2
    // after the last append, so frame 0 changes them; frame 1 has another table with equal bytes
    // and does not; seeking 2 twice changes them only the first time.
    const LONG expected[][2] = {{0, 1}, {1, 0}, {2, 1}, {2, 0}, {0, 1}};
    for (const auto& e : expected) {
        list.SeekFrame(e[0], 0);
        EXPECT_EQ(list.frameInfo->colorsChanged, e[1]) << "frame " << e[0];
    }
}

}  // namespace
