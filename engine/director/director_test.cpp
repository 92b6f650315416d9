// Tests of the stage's dirty region: widening, merging, splitting, the pool limit, and what
// Present hands to the window.
#include "engine/director/director.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/director/test_window.h"

namespace {

// A rectangle with equality and printing, so that whole chains can be compared in one EXPECT_EQ.
struct Box {
    LONG left, top, right, bottom;
    bool operator==(const Box&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Box& b) {
    return os << "(" << b.left << "," << b.top << "," << b.right << "," << b.bottom << ")";
}

class DirtyRegionTest : public testing::Test {
protected:
    // Presenting here empties the chain, so a test starts with only the sentinel in use.
    explicit DirtyRegionTest(int width = 100, int height = 80)
        : window_(width, height), stage_(window_.hwnd(), kDefaultDirtyCapacity) {
        stage_.Present();  // the background's first paint
    }

    // Marks the boxes one at a time; the order matters, since each is merged with or split around
    // those marked before it.
    void Mark(std::initializer_list<Box> boxes) {
        for (const Box& b : boxes) {
            const RECT r = {b.left, b.top, b.right, b.bottom};
            stage_.Invalidate(&r, 1);
        }
    }

    std::vector<Box> Chain() const {
        std::vector<Box> out;
        // The chain is circular, so the walk ends on coming back to node 0, which is not part of
        // the result.
        const DirtyRect* sentinel = &stage_.dirtyNodes[0];
        for (const DirtyRect* n = sentinel->next; n != sentinel; n = n->next) {
            out.push_back({n->left, n->top, n->right, n->bottom});
            EXPECT_EQ(n->reserved, 0u);
        }
        return out;
    }

    // Declared before stage_, which needs its handle when built and still uses the window when
    // destroyed.
    TestWindow window_;
    mDirector stage_;
};

TEST_F(DirtyRegionTest, SecondRectangleIsSplitAroundTheFirst) {
    // Widening to multiples of 4 gives 8..52 and 28..72 across. The second then loses its overlap
    // with the first and leaves a right part, 52..72 by 30..50, and a part below, 28..72 by
    // 50..70. With the sentinel that makes four nodes.
    Mark({{10, 10, 50, 50}, {30, 30, 70, 70}});
    EXPECT_EQ(Chain(), (std::vector<Box>{{8, 10, 52, 50}, {52, 30, 72, 50}, {28, 50, 72, 70}}));
    EXPECT_EQ(stage_.used, 4);
}

TEST_F(DirtyRegionTest, MergesAndCovers) {
    struct Case {
        const char* name;
        std::vector<Box> marks;
        std::vector<Box> chain;
    };
    // Horizontal edges are multiples of 4 except in the last case, so widening changes nothing
    // before it. There the right edge 3 becomes 4, the second box lies beyond the 100 pixel width
    // and the third has no width.
    const Case cases[] = {
        {"cover drops the earlier",
         {{20, 20, 28, 28}, {60, 4, 64, 8}, {16, 16, 32, 32}},
         {{60, 4, 64, 8}, {16, 16, 32, 32}}},
        {"inside adds nothing", {{16, 16, 32, 32}, {20, 20, 24, 24}}, {{16, 16, 32, 32}}},
        {"vertical touch merges", {{8, 10, 24, 20}, {8, 20, 24, 30}}, {{8, 10, 24, 30}}},
        {"vertical overlap merges", {{8, 10, 24, 20}, {8, 15, 24, 40}}, {{8, 10, 24, 40}}},
        {"horizontal touch merges", {{8, 10, 24, 20}, {24, 10, 40, 20}}, {{8, 10, 40, 20}}},
        {"corner touch stays apart",
         {{8, 8, 16, 16}, {16, 16, 24, 24}},
         {{8, 8, 16, 16}, {16, 16, 24, 24}}},
        {"sorted by top then left",
         {{40, 30, 44, 34}, {0, 30, 4, 34}, {20, 2, 24, 6}},
         {{20, 2, 24, 6}, {0, 30, 4, 34}, {40, 30, 44, 34}}},
        {"split into left, right and below",
         {{40, 40, 48, 48}, {32, 44, 56, 52}},
         {{40, 40, 48, 48}, {32, 44, 40, 48}, {48, 44, 56, 48}, {32, 48, 56, 52}}},
        {"split into left and above",
         {{40, 40, 48, 48}, {36, 36, 44, 44}},
         {{36, 36, 44, 40}, {36, 40, 40, 44}, {40, 40, 48, 48}}},
        {"clipped and ignored",
         {{-20, -20, 3, 2}, {200, 0, 300, 10}, {5, 5, 5, 9}},
         {{0, 0, 4, 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one stage; Present drops the previous case's rectangles and hands the
        // pool out afresh.
        stage_.Present();
        for (const Box& b : c.marks) {
            Mark({b});
        }
        EXPECT_EQ(Chain(), c.chain);
    }
}

TEST_F(DirtyRegionTest, TheFiftiethRectangleIsDropped) {
    for (LONG i = 0; i < 50; ++i) {
        // 4 x 4 boxes in rows of ten with gaps of 4 pixels, so none touch or merge and each takes
        // one node. The 49th, i = 48, lands at 64, 32; the next finds used equal to the capacity
        // of 50.
        Mark({{(i % 10) * 8, (i / 10) * 8, (i % 10) * 8 + 4, (i / 10) * 8 + 4}});
    }
    const std::vector<Box> chain = Chain();
    ASSERT_EQ(chain.size(), 49u);  // node 0 is the sentinel
    EXPECT_EQ(chain.back(), (Box{64, 32, 68, 36}));
    EXPECT_EQ(stage_.used, 50);
    stage_.SetDirtyCapacity(100);
    EXPECT_EQ(stage_.capacity, 100);
    EXPECT_TRUE(Chain().empty());
}

class OddWidthStageTest : public DirtyRegionTest {
protected:
    OddWidthStageTest() : DirtyRegionTest(53, 20) {}
};

TEST_F(OddWidthStageTest, RightEdgeReachesTheRowPadding) {
    // 50 rounds down to 48 and 53 up to 56, three columns past the width but still within the 56
    // byte row.
    Mark({{50, 0, 53, 4}});
    EXPECT_EQ(Chain(), (std::vector<Box>{{48, 0, 56, 4}}));
    EXPECT_EQ(stage_.info->stride, 56);
}

TEST_F(DirtyRegionTest, PresentCopiesTheChainInOrderAndEmptiesIt) {
    // Forgets the first paint presented by the fixture, so the count below covers this test's
    // rectangles only.
    headless::Current()->ClearPresents();
    Mark({{10, 10, 50, 50}, {30, 30, 70, 70}});
    stage_.Present();
    const std::vector<headless::PresentedRect>& presents = headless::Current()->Presents();
    ASSERT_EQ(presents.size(), 3u);
    // The copies follow the chain's order of top, then left; the first is 52 - 8 = 44 wide.
    EXPECT_EQ(presents[0].x, 8);
    EXPECT_EQ(presents[0].width, 44);
    EXPECT_EQ(presents[1].x, 52);
    EXPECT_EQ(presents[2].y, 50);
    EXPECT_TRUE(Chain().empty());
    EXPECT_EQ(stage_.used, 1);
    stage_.Present();  // nothing dirty: nothing presented
    EXPECT_EQ(headless::Current()->Presents().size(), 3u);
}

}  // namespace
