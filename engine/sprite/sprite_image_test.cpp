// Tests of mSpriteImage on a real stage with FLC animations: frame stepping with and without
// Loop, timing by speed and catch-up, placement by the origins, hiding, repainting a standing
// sprite, sharing an image and its target.
#include "engine/sprite/sprite_image.h"

#include <gtest/gtest.h>

#include "engine/sprite/sprite_test_support.h"

namespace {

using spritetest::Box;
using spritetest::BoxOf;
using spritetest::Chain;
using spritetest::PixelsOf;

constexpr int kSize = 16;

class SpriteImageTest : public testing::Test {
protected:
    SpriteImageTest() : scene_(160, 120) {}

    // A sprite showing an animation of `count` turning shapes, placed at (x, y) on the stage.
    void Place(mSpriteImage& s, int count, uint32_t delayMs, LONG x = 20, LONG y = 20) {
        // The source pictures stay in the fixture, so that a test can compare the stage's pixels
        // with the frame it expects.
        frames_ = flcfix::SpriteFrames(kSize, count);
        s.AttachImage(scene_.Flic(frames_, delayMs));
        stage_.Add(&s);
        // Depth 0 means that the depth stays as it is, because MoveTo takes over only values above
        // 0.
        s.MoveTo(x, y, 0);
        scene_.stage.RenderFrame();
    }

    // What the stage bitmap holds where the sprite's picture lies.
    std::vector<BYTE> Shown(const mSpriteImage& s) const { return scene_.Pixels(s.bounds); }

    // Members are initialised in the order of their declaration, so scene_ has to stand before the
    // reference that binds to its stage.
    spritetest::Stage scene_;
    mDirector& stage_ = scene_.stage;
    std::vector<flc::IndexedImage> frames_;
};

TEST_F(SpriteImageTest, TenFramesWrapWithLoopAndStopWithout) {
    for (bool loop : {true, false}) {
        SCOPED_TRACE(loop);
        mSpriteImage s;
        s.SetLoop(loop);
        Place(s, 10, 40);
        EXPECT_EQ(s.period, 40u);
        EXPECT_EQ(Shown(s), PixelsOf(frames_[0]));
        for (DWORD step = 1; step <= 12; ++step) {
            SCOPED_TRACE(step);
            scene_.Run(40);
            // Steps 10, 11 and 12 give frames 0, 1 and 2 with Loop. Without it step 9 reaches the
            // last frame, and step 10 counts to 10, is set back to 9 and reports the end.
            const DWORD expected = loop ? step % 10 : std::min<DWORD>(step, 9);
            EXPECT_EQ(s.frame, expected);
            EXPECT_EQ(s.image->frameInfo->current, LONG(expected));
            EXPECT_EQ(Shown(s), PixelsOf(frames_[expected]));
        }
        if (!loop) {
            // The tick that found the end left no period: the stage ticks it no more.
            EXPECT_EQ(s.period, 0u);
            // The frame number alone would prove little, since a tick past the end holds frame 9
            // as well. An unchanged lastTick shows that no tick took place in those ten seconds.
            const DWORD last = s.lastTick;
            scene_.Run(10000);
            EXPECT_EQ(s.lastTick, last);
            EXPECT_EQ(s.frame, 9u);
        }
        stage_.Remove(&s);
    }
}

TEST_F(SpriteImageTest, TheAnimationsColoursGoToTheStage) {
    mSpriteImage s;
    Place(s, 2, 40);
    const flc::Palette palette = flcfix::TestPalette();
    // HandColours passes all 256 entries in one call, so both ends of the table are sampled along
    // with a few entries between them.
    for (int i : {0, 10, 128, 245, 255}) {
        SCOPED_TRACE(i);
        EXPECT_EQ(stage_.info->colors[i].rgbRed, palette[i].r);
        EXPECT_EQ(stage_.info->colors[i].rgbGreen, palette[i].g);
        EXPECT_EQ(stage_.info->colors[i].rgbBlue, palette[i].b);
    }
}

TEST_F(SpriteImageTest, SpeedScalesTheFrameDelay) {
    struct Case {
        DWORD speed, period;
    };
    // The delay of 40 ms is multiplied by 100 / speed: 50 gives 80, 200 gives 20, and a speed of 0
    // times as 100 and gives 40.
    for (const Case& c : {Case{100, 40}, Case{50, 80}, Case{200, 20}, Case{0, 40}}) {
        SCOPED_TRACE(c.speed);
        mSpriteImage s;
        // No image is attached yet and the period is 0, so this call only stores the speed.
        // AttachImage and OnAttach then apply it to the frame delay.
        s.SetSpeedPercent(c.speed);
        Place(s, 10, 40);
        EXPECT_EQ(s.period, c.period);
        scene_.Run(c.period);
        EXPECT_EQ(s.frame, 1u);
        // Tick must start again from the frame's own delay. Scaling the period already scaled
        // would turn 80 into 160 at half speed.
        EXPECT_EQ(s.period, c.period);
        EXPECT_EQ(s.speed, c.speed);
        stage_.Remove(&s);
    }
}

TEST_F(SpriteImageTest, CatchUpStepsAndShortensTheNextPeriod) {
    struct Case {
        bool catchUp;
        DWORD late, steps, next;
    };
    // Lateness 230 with period 100: the first step leaves 130, the second 30, and the third, with
    // no whole period left, takes the 30 off the next period, which makes 70. Without CatchUp the
    // lateness is dropped: one step and a full period.
    const Case cases[] = {
        {true, 30, 1, 70},
        {true, 230, 3, 70},
        {true, 0, 1, 100},
        {false, 230, 1, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.catchUp << " " << c.late);
        mSpriteImage s;
        s.SetCatchUp(c.catchUp);
        Place(s, 10, 100);
        scene_.Run(100 + c.late);
        EXPECT_EQ(s.frame, c.steps);
        EXPECT_EQ(s.period, c.next);
        EXPECT_EQ(Shown(s), PixelsOf(frames_[c.steps]));
        // One millisecond short of the shortened period nothing may move; the last millisecond
        // then brings exactly one step. Together the two runs pin the period down from both sides.
        scene_.Run(c.next - 1);
        EXPECT_EQ(s.frame, c.steps);
        scene_.Run(1);
        EXPECT_EQ(s.frame, c.steps + 1);
        stage_.Remove(&s);
    }
}

TEST_F(SpriteImageTest, OriginPlacement) {
    struct Case {
        LONG useImageOrigin, frameX, frameY, left, top;
    };
    // The sprite's origin puts the corner at 100 - 16 = 84. With useImageOrigin the frame's hot
    // spot (2, 3) comes off as well, which gives 82 and 81.
    for (const Case& c : {Case{0, 2, 3, 84, 84}, Case{1, 2, 3, 82, 81}, Case{1, 0, 0, 84, 84}}) {
        SCOPED_TRACE(testing::Message() << c.useImageOrigin << " " << c.frameX);
        mSpriteImage s;
        s.useImageOrigin = c.useImageOrigin;
        Place(s, 2, 40);
        s.image->frameInfo->originX = c.frameX;  // a codec with a hot spot of its own
        s.image->frameInfo->originY = c.frameY;
        s.SetOrigin(16, 16);
        s.MoveTo(100, 100, 0);
        stage_.RenderFrame();
        const Box placed{c.left, c.top, c.left + kSize, c.top + kSize};
        EXPECT_EQ(BoxOf(s.bounds), placed);
        EXPECT_EQ(BoxOf(s.collisionRect), placed);
        EXPECT_EQ(Shown(s), PixelsOf(frames_[0]));
        stage_.Remove(&s);
    }
}

TEST_F(SpriteImageTest, HiddenSpriteMovedThenShown) {
    mSpriteImage s;
    Place(s, 2, 40);
    s.Hide();
    stage_.RenderFrame();
    EXPECT_EQ(scene_.Pixels(s.bounds),
              std::vector<BYTE>(kSize * kSize, BYTE(stage_.background->index)));
    // A hidden sprite still updates its bounds when it moves, but marks nothing for repainting,
    // neither the old place nor the new.
    s.MoveTo(60, 40, 0);
    EXPECT_EQ(BoxOf(s.bounds), (Box{60, 40, 60 + kSize, 40 + kSize}));
    EXPECT_TRUE(Chain(stage_).empty());
    // Show marks the bounds as they are now, so the single area expected is the one the sprite
    // moved to while hidden.
    s.Show();
    EXPECT_EQ(Chain(stage_), (std::vector<Box>{{60, 40, 60 + kSize, 40 + kSize}}));
    stage_.RenderFrame();
    EXPECT_EQ(Shown(s), PixelsOf(frames_[0]));
}

// Frames of a 4 x 4 block jumping 6 pixels to the right per frame over a plain ground: each
// frame changes little of the picture, but a few frames together change much of it.
std::vector<flc::IndexedImage> JumpingBlock(int count) {
    std::vector<flc::IndexedImage> frames;
    for (int t = 0; t < count; ++t) {
        flc::IndexedImage image(32, 16, 5);
        for (int y = 6; y < 10; ++y) {
            for (int x = 0; x < 4; ++x) {
                // Five frames put the left edge at 0, 6, 12, 18 and 24. The remainder keeps it at
                // 27 or less, so that the block, 4 wide, stays inside the 32 columns for any
                // count.
                image.At((t * 6) % 28 + x, y) = 90;
            }
        }
        frames.push_back(image);
    }
    return frames;
}

TEST_F(SpriteImageTest, StandingSpriteRepaintsOnlyWhatItsFramesChanged) {
    for (DWORD late : {0u, 200u}) {  // one step, or three caught up in one tick
        SCOPED_TRACE(late);
        const std::vector<flc::IndexedImage> frames = JumpingBlock(5);
        mSpriteImage s;
        s.SetCatchUp(1);
        s.AttachImage(scene_.Flic(frames, 100));
        stage_.Add(&s);
        s.MoveTo(40, 40, 0);
        stage_.RenderFrame();
        // The clock and the timers are driven by hand here, so that the marked areas can be read
        // between the tick and the repaint. Lateness 200 makes three steps: 200, 100, then 0 left
        // over.
        hosted::clock::Advance(100 + late);
        stage_.UpdateTimers();
        const DWORD steps = late ? 3 : 1;
        ASSERT_EQ(s.frame, steps);
        // Only the rows the block runs in are marked, not the whole picture.
        const std::vector<Box> marked = Chain(stage_);
        // An empty list would let the loop below pass without checking anything.
        ASSERT_FALSE(marked.empty());
        for (const Box& b : marked) {
            // The block fills rows 6 to 9 of a picture placed at y 40, which makes 46 to 50 on the
            // stage with the bottom edge exclusive.
            EXPECT_GE(b.top, 46);
            EXPECT_LE(b.bottom, 50);
        }
        stage_.CheckCollisions();
        stage_.Repaint();
        stage_.Present();
        // After three steps in one tick this holds only if the changes of all three were joined.
        // Marking the last alone would leave the block of frame 0 standing at the left edge.
        EXPECT_EQ(scene_.Pixels(s.bounds), PixelsOf(frames[steps]));
        stage_.Remove(&s);
    }
}

TEST_F(SpriteImageTest, SharedImageKeepsItsTargetWhileASpriteOnTheStageShowsIt) {
    mSpriteImage a, b;
    Place(a, 4, 40);
    mImageBitmap* image = a.image;
    b.CopyFrom(&a);
    EXPECT_EQ(b.image, image);
    EXPECT_EQ(image->refCount, 2);
    // The count goes to 3 before the old hold is released and comes back to 2. Releasing first
    // would destroy an image whose only holder attaches it again.
    a.AttachImage(image);  // the image held: kept, count unchanged
    EXPECT_EQ(image->refCount, 2);
    stage_.Add(&b);
    const LONG stageCount = stage_.refCount;

    stage_.Remove(&a);
    EXPECT_EQ(image->target, &stage_);
    EXPECT_EQ(stage_.refCount, stageCount);
    // The last sprite of this stage that shows it leaves: the target goes, though a (off
    // stage) still holds the image.
    stage_.Remove(&b);
    // The count is still 2 here, so it is not the last-holder test in OnDetach that drops the
    // target but the search of the stage, which finds no other sprite with this image.
    EXPECT_EQ(image->target, nullptr);
    EXPECT_EQ(stage_.refCount, stageCount - 1);
    EXPECT_EQ(image->refCount, 2);
}

TEST_F(SpriteImageTest, SpritesSharingAnImageOutliveTheirStage) {
    const std::vector<flc::IndexedImage> frames = flcfix::SpriteFrames(kSize, 4);
    const std::vector<uint8_t> file = flcfix::Animation(frames, 40);
    mSpriteImage a, b;
    {
        // The stage lives in an inner block while the sprites are declared outside it, so it is
        // destroyed with both still on it.
        spritetest::Stage brief(64, 48);
        a.AttachImage(spritetest::OpenFlic(file));
        b.CopyFrom(&a);
        brief.stage.Add(&a);
        brief.stage.Add(&b);
        a.MoveTo(8, 8, 0);
        EXPECT_EQ(a.image->target, &brief.stage);
    }
    EXPECT_EQ(a.image->target, nullptr);
    EXPECT_EQ(a.director, nullptr);
    // Joining a second stage binds the image again through OnAttach; its header is not read a
    // second time, since the format is already set.
    stage_.Add(&a);
    a.MoveTo(30, 30, 0);
    stage_.RenderFrame();
    EXPECT_EQ(a.image->target, &stage_);
    EXPECT_EQ(Shown(a), PixelsOf(frames[0]));
}

TEST_F(SpriteImageTest, ASharedImageDrawsIntoTheStageOfEachSprite) {
    spritetest::Stage other(64, 48);
    mSpriteImage a, b;
    Place(a, 4, 40);
    b.CopyFrom(&a);
    // Joining this stage takes the shared image's target away from the first one, although a is
    // still there.
    other.stage.Add(&b);
    b.MoveTo(10, 10, 0);
    other.stage.RenderFrame();
    EXPECT_EQ(other.Pixels(b.bounds), PixelsOf(frames_[0]));
    // Only this stage is searched for other holders, so the target is dropped. Draw then finds a
    // target that is not a's stage and binds it again before painting.
    other.stage.Remove(&b);
    a.MoveTo(50, 50, 0);
    stage_.RenderFrame();
    EXPECT_EQ(Shown(a), PixelsOf(frames_[0]));
}

TEST_F(SpriteImageTest, AnImageWithoutFramesDrawsNothing) {
    for (bool loop : {true, false}) {
        SCOPED_TRACE(loop);
        flc::FlcHeader header = flc::FlcHeader::Flc(kSize, kSize, 40);
        // The file does hold one full picture while its header counts none, so a sprite that
        // ignored the count would have something to draw.
        header.frames = 0;
        mSpriteImage s;
        s.SetLoop(loop);
        s.AttachImage(scene_.Open(flcfix::FileOf(header, {flcfix::FullFrame(kSize, kSize, 77)})));
        ASSERT_EQ(s.image->imageInfo->frameCount, 0);
        stage_.Add(&s);
        s.MoveTo(30, 30, 0);
        for (int i = 0; i < 3; ++i) {
            scene_.Run(40);
            EXPECT_EQ(s.frame, 0u);
        }
        EXPECT_EQ(Shown(s), std::vector<BYTE>(kSize * kSize, BYTE(stage_.background->index)));
        stage_.Remove(&s);
    }
}

// A codec that reads its header from wherever its file stands, as the still-picture codecs
// do, and counts the calls a sprite makes.
class CountingCodec : public mImageBitmap {
public:
    LONG ReadHeader() override {
        reads += 1;
        // A format other than 0 is what ReadHeaderOnce takes as the sign of a header already read;
        // without it every attach would read again.
        imageInfo->format = FourCC("TEST");
        imageInfo->frameCount = 1;
        frameInfo->width = frameInfo->height = 4;
        return 1;
    }
    LONG WriteHeader() override { return 0; }
    LONG ReadFrame(LONG, LONG, const RECT*) override { return 0; }
    LONG WriteFrame(LONG, LONG, const RECT*) override { return 0; }
    LONG SeekFrame(LONG frame, LONG) override { return frameInfo->current = frame; }
    LONG PrepareRemap() override { return remaps += 1; }

    int reads = 0;
    int remaps = 0;
};

TEST_F(SpriteImageTest, TheHeaderIsReadOnceAndOnlyARemappingImageRemaps) {
    // The test never deletes the codec: the sprites hold it by count, and the last one to go
    // destroys it.
    auto* codec = new CountingCodec();
    mSpriteImage s;
    s.AttachImage(codec);
    stage_.Add(&s);
    mSpriteImage copy;
    copy.CopyFrom(&s);
    stage_.Add(&copy);
    // Two calls of AttachImage and two of OnAttach each had the chance to read the header; only
    // the first did.
    EXPECT_EQ(codec->reads, 1);
    const RGBQUAD grey{90, 90, 90, 0};
    stage_.SetPalette(&grey, 100, 1);
    EXPECT_EQ(codec->remaps, 0);
    codec->SetRemap(1);
    const RGBQUAD red{0, 0, 200, 0};
    stage_.SetPalette(&red, 100, 1);
    EXPECT_EQ(codec->remaps, 2);  // one per sprite showing it
    stage_.Remove(&copy);
    stage_.Remove(&s);
}

}  // namespace
