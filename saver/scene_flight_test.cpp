// The sprites' flight: the random numbers, the velocity constants, the bounces off each wall
// and off two in one frame, and slow movement that still advances on average.
#include <gtest/gtest.h>

#include <cmath>

#include "saver/saver_settings.h"
#include "saver/saver_test_support.h"
#include "saver/scene.h"

namespace {

TEST(SceneRandomTest, GivesTheClassicSequenceOfZeroTo32767) {
    SceneRandom random;
    random.Seed(1);
    const int expected[] = {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358, 26962, 24464};
    for (int value : expected) {
        EXPECT_EQ(random.Next(), value);
    }
    random.Seed(0xFFFFFFFFu);
    for (int i = 0; i < 100000; ++i) {
        const int r = random.Next();
        ASSERT_GE(r, 0);
        ASSERT_LE(r, 32767);
    }
}

// One kind-1 sprite (226 x 275) of edition IV in a desktop-sized window of 1024 x 768: its
// travel area is 0..798 across and 0..494 down.
class FlightTest : public SaverTest {
protected:
    void SetUp() override {
        SaverTest::SetUp();
        Settings().sprite1Count = 1;
        Settings().sprite2Count = 0;
        window = OpenPlainWindow(1024, 768);
        BuildScene(window, nullptr);
        ASSERT_NE(Scene().slots[0].sprite, nullptr);
    }
    void TearDown() override {
        TearDownScene();
        DestroyWindow(window);
        SaverTest::TearDown();
    }

    static constexpr double kMaxX = 1024 - 226;
    static constexpr double kMaxY = 768 - 2 * (275 / 2);
    SpriteSlot& slot() { return Scene().slots[0]; }
    HWND window = nullptr;
};

TEST_F(FlightTest, VelocityHasTheFixedMagnitudeAndTheExactConstants) {
    Scene().random.Seed(1);
    PickVelocity(0);
    // The 11th number 5705 gives t = 0.27187566759239480; the next two give both signs -1.
    EXPECT_DOUBLE_EQ(slot().vx, -0.010875026703695792);
    EXPECT_DOUBLE_EQ(slot().vy, -0.038493295444712236);

    for (int i = 0; i < 2000; ++i) {
        PickVelocity(0);
        ASSERT_NEAR(std::hypot(slot().vx, slot().vy), 0.04, 1e-15);
        ASSERT_GE(std::fabs(slot().vx), 0.04 * 0.15 - 1e-15);
        ASSERT_LE(std::fabs(slot().vx), 0.04 * 0.85 + 1e-15);
    }
}

TEST_F(FlightTest, SpritesMoveBySpeedTimesVelocityAndArePlacedByTheirCentre) {
    SetSpeed(60);
    slot().x = 100.5;
    slot().y = 200.25;
    slot().vx = 0.03;
    slot().vy = -0.02;
    MoveSprite(0);
    EXPECT_DOUBLE_EQ(slot().x, 102.3);
    EXPECT_DOUBLE_EQ(slot().y, 199.05);
    EXPECT_EQ(slot().sprite->x, 102 + 113);
    EXPECT_EQ(slot().sprite->y, 199 + 137);
}

TEST_F(FlightTest, BouncesOffEachWallPointAwayFromIt) {
    struct Case {
        const char* wall;
        double x, y, vx, vy;
        double expectedX, expectedY;
        int signX, signY;  // required sign of the velocity afterwards, 0 for any
    };
    const Case cases[] = {
        {"right", kMaxX - 1, 200, 0.03, 0, kMaxX, -1, -1, 0},
        {"left", 1, 200, -0.03, 0, 0, -1, +1, 0},
        {"bottom", 300, kMaxY - 0.5, 0, 0.03, 300, kMaxY, 0, -1},
        {"top", 300, 0.5, 0, -0.03, 300, 0, 0, +1},
    };
    SetSpeed(60);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wall);
        for (unsigned seed = 1; seed <= 20; ++seed) {
            Scene().random.Seed(seed);
            slot() = SpriteSlot{c.x, c.y, c.vx, c.vy, slot().sprite};
            MoveSprite(0);
            // A side's bounce also draws the vertical velocity that the same frame then uses.
            EXPECT_DOUBLE_EQ(slot().x, c.expectedX < 0 ? c.x + 60 * c.vx : c.expectedX);
            EXPECT_DOUBLE_EQ(slot().y, c.expectedY < 0 ? c.y + 60 * slot().vy : c.expectedY);
            if (c.signX != 0) {
                EXPECT_GT(slot().vx * c.signX, 0);
            }
            if (c.signY != 0) {
                EXPECT_GT(slot().vy * c.signY, 0);
            }
            EXPECT_NEAR(std::hypot(slot().vx, slot().vy), 0.04, 1e-15);
        }
    }
}

TEST_F(FlightTest, ASideAndTheTopInOneFrameDrawTwiceAndTheNextFrameCorrectsTheSide) {
    SetSpeed(60);
    int both = 0;
    int corrected = 0;
    for (unsigned seed = 1; seed <= 200; ++seed) {
        SCOPED_TRACE(seed);
        Scene().random.Seed(seed);
        slot() = SpriteSlot{kMaxX - 1, 0.5, 0.03, -0.03, slot().sprite};
        MoveSprite(0);
        EXPECT_EQ(slot().x, kMaxX);
        if (slot().y != 0) {
            continue;  // the side's new direction leads away from the top: one bounce only
        }
        ++both;
        SceneRandom expected;  // two draws of 13 numbers each
        expected.Seed(seed);
        expected.Discard(26);
        SceneRandom after = Scene().random;
        EXPECT_EQ(after.Next(), expected.Next());
        EXPECT_GT(slot().vy, 0);
        if (slot().vx > 0) {  // the second draw points back into the right wall
            MoveSprite(0);
            EXPECT_EQ(slot().x, kMaxX);
            if (slot().y > 0) {  // (a second hit on the top would draw once more)
                EXPECT_LT(slot().vx, 0);
                ++corrected;
            }
        }
    }
    EXPECT_GT(both, 20);
    EXPECT_GT(corrected, 5);
}

TEST_F(FlightTest, SlowSpritesStillMoveOnAverage) {
    SetSpeed(10);
    slot() = SpriteSlot{100, 200, 0.006, 0, slot().sprite};
    for (int frame = 1; frame <= 16; ++frame) {
        MoveSprite(0);
    }
    EXPECT_EQ(slot().sprite->x, 100 + 113);  // 0.06 a frame: 0.96 after 16 frames
    MoveSprite(0);
    EXPECT_EQ(slot().sprite->x, 101 + 113);
    EXPECT_NEAR(slot().x, 101.02, 1e-9);
}

TEST_F(FlightTest, ASmallWindowLetsLargeSpritesSwingBeyondItsEdges) {
    TearDownScene();
    DestroyWindow(window);
    Settings().sprite1Count = 1;
    Settings().sprite2Count = 5;
    window = OpenPlainWindow(152, 112);
    BuildScene(window, nullptr);
    // Margins -250 and -219: a kind-1 sprite (226 x 275) has ox = 113 - 250 = -137 and
    // oy = 137 - 219 = -82, so its travel reaches 152 + 274 across and 112 + 164 down.
    const LONG kind1 = 2;
    SpriteSlot& s = Scene().slots[kind1];
    ASSERT_EQ(s.sprite->image->frameInfo->width, 226);
    SetSpeed(60);
    s.x = 420;
    s.y = 270;
    s.vx = 0.04 * 0.15;
    s.vy = 0.04 * 0.15;
    MoveSprite(kind1);
    EXPECT_DOUBLE_EQ(s.x, 420.36);
    EXPECT_DOUBLE_EQ(s.y, 270.36);
    EXPECT_EQ(s.sprite->x, 420 - 137);
    EXPECT_EQ(s.sprite->y, 270 - 82);
    s.x = 425.8;
    s.y = 275.8;
    MoveSprite(kind1);  // past the right and the bottom end of the travel
    EXPECT_EQ(s.x, 426);
    EXPECT_EQ(s.y, 276);
}

}  // namespace
