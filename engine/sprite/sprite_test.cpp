// Tests of mSprite on a real stage: timing and catch-up, hiding, moving and depth, collisions,
// sounds, copying and releasing.
#include "engine/sprite/sprite.h"

#include <gtest/gtest.h>

#include "engine/script/script.h"
#include "engine/sprite/sprite_test_support.h"

namespace {

using spritetest::Box;
using spritetest::Chain;
using spritetest::RecordingSound;

// Each test gets a fresh 96 x 64 stage whose background has already been presented, so what the
// dirty chain later holds comes from the test's own steps.
class SpriteTest : public testing::Test {
protected:
    SpriteTest() : scene_(96, 64) {}

    // A sprite covering a 16 x 12 area at (8, 8).
    static void Cover(mSprite& s) {
        // Left and right are multiples of 4, so the widening of dirty rectangles leaves this box
        // as it is and tests can compare the chain with these exact numbers.
        s.bounds = {8, 8, 24, 20};
        s.collisionRect = s.bounds;
    }

    spritetest::Stage scene_;
    // Refers into scene_, so scene_ has to be declared, and thus constructed, before it.
    mDirector& stage_ = scene_.stage;
};

TEST_F(SpriteTest, PeriodZeroIsNeverTicked) {
    mSprite s;
    stage_.Add(&s);
    for (int i = 0; i < 5; ++i) {
        scene_.Run(1000);
    }
    EXPECT_EQ(s.frame, 0u);
    s.period = 40;  // long overdue now: one tick at once, then one every 40 ms
    scene_.Run(0);
    EXPECT_EQ(s.frame, 1u);
    // 39 ms stops one short of the period; the next single millisecond reaches 40 and brings the
    // second tick.
    scene_.Run(39);
    EXPECT_EQ(s.frame, 1u);
    scene_.Run(1);
    EXPECT_EQ(s.frame, 2u);
    stage_.Remove(&s);
}

TEST_F(SpriteTest, CatchUpStepCounts) {
    struct Case {
        bool catchUp;
        DWORD period, overshoot, steps;
    };
    // A tick counts one step, plus one for each whole period in the overshoot when catching up:
    // 250 / 100 gives 2 more, so 3, while 99 / 100 gives none. Without the cap the last case would
    // take over four billion steps.
    const Case cases[] = {
        {true, 100, 250, 3},
        {false, 100, 250, 1},
        {true, 100, 99, 1},
        {true, 0, 500, 1},  // no period: lateness is never used up, one step
        {true, 1, 0xFFFFFFF0u, 1 + kSpriteMaxCatchUp},  // a clock jump: capped
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.catchUp << " " << c.period << " " << c.overshoot);
        mSprite s;
        s.period = c.period;
        s.SetCatchUp(c.catchUp);
        s.Tick(c.overshoot);
        EXPECT_EQ(s.frame, c.steps);
        EXPECT_EQ(s.period, c.period);
        EXPECT_EQ(s.state & kSpriteRepeat, 0u);
    }
    mSprite paused;
    paused.Pause();
    paused.Tick(0);
    EXPECT_EQ(paused.frame, 0u);
}

// Rescaling works on the period the sprite has now: 40 * 100 / 50 = 80. Speed 0 is stored as 0 but
// counts as 100 percent, so 80 stays 80 and nothing is divided by zero.
TEST_F(SpriteTest, SpeedRescalesThePeriodAndZeroTimesAsNormal) {
    mSprite s;
    s.period = 40;
    s.SetSpeedPercent(50);
    EXPECT_EQ(s.period, 80u);
    s.SetSpeedPercent(0);
    EXPECT_EQ(s.speed, 0u);
    EXPECT_EQ(s.period, 80u);
    // 0x80000000 * 100 / 10 does not fit in 32 bits, so the result has to stop at the largest
    // DWORD instead of wrapping to a short period.
    s.period = 0x80000000u;  // a long delay slowed down holds the longest period
    s.SetSpeedPercent(10);
    EXPECT_EQ(s.period, 0xFFFFFFFFu);
}

TEST_F(SpriteTest, JoiningAStageRestartsTheScriptUnlessPaused) {
    mSprite running, paused;
    running.pc = 7;
    paused.pc = 7;
    paused.Pause();
    stage_.Add(&running);
    stage_.Add(&paused);
    EXPECT_EQ(running.pc, 0);
    EXPECT_EQ(paused.pc, 7);
    EXPECT_NE(paused.state & kSpritePaused, 0u);
    // RunFrom both sets the position and lifts the pause.
    paused.RunFrom(3);
    EXPECT_EQ(paused.pc, 3);
    EXPECT_EQ(paused.state & kSpritePaused, 0u);
}

TEST_F(SpriteTest, HidesNest) {
    mSprite s;
    Cover(s);
    stage_.Add(&s);
    stage_.Present();
    s.Hide();
    EXPECT_EQ(Chain(stage_), (std::vector<Box>{{8, 8, 24, 20}}));
    // Presenting empties the chain, so the next check sees only what the following calls mark.
    stage_.Present();
    // The count runs downwards: this second Hide makes it -2 and the Show after it -1, so the
    // sprite stays hidden and nothing needs repainting.
    s.Hide();
    s.Show();
    EXPECT_EQ(s.hideCount, -1);
    EXPECT_NE(s.state & kSpriteHidden, 0u);
    EXPECT_TRUE(Chain(stage_).empty());
    s.Show();
    EXPECT_EQ(s.hideCount, 0);
    EXPECT_EQ(s.state & kSpriteHidden, 0u);
    EXPECT_EQ(Chain(stage_), (std::vector<Box>{{8, 8, 24, 20}}));
    stage_.Present();
    // A surplus Show must not lift the count above 0, or the next Hide would fail to hide the
    // sprite.
    s.Show();
    EXPECT_EQ(s.hideCount, 0);
    EXPECT_TRUE(Chain(stage_).empty());
}

TEST_F(SpriteTest, MoveToDepthRules) {
    mSprite a, b;
    Cover(a);
    a.depth = b.depth = 5;
    stage_.Add(&a);
    stage_.Add(&b);
    // Skips the head of the renderer ring and returns the two entries after it, which are the
    // sprites.
    auto order = [&] {
        return std::vector<mRenderer*>{stage_.renderers->next, stage_.renderers->next->next};
    };

    a.MoveTo(10, 20, 0);  // depth kept, the area travels with the sprite
    EXPECT_EQ(a.depth, 5);
    EXPECT_EQ(a.x, 10);
    EXPECT_EQ(a.y, 20);
    EXPECT_EQ(spritetest::BoxOf(a.bounds), (Box{18, 28, 34, 40}));
    EXPECT_EQ(spritetest::BoxOf(a.collisionRect), (Box{18, 28, 34, 40}));
    a.MoveTo(10, 20, 5);  // same depth: not re-sorted behind b
    EXPECT_EQ(order(), (std::vector<mRenderer*>{&a, &b}));
    // A higher depth sorts later in the list: 7 puts a after b, which stays at 5.
    a.MoveTo(10, 20, 7);
    EXPECT_EQ(a.depth, 7);
    EXPECT_EQ(order(), (std::vector<mRenderer*>{&b, &a}));
    a.MoveBy(0, 0, -7);  // a result of 0 keeps the depth
    EXPECT_EQ(a.depth, 7);

    stage_.Present();
    // A move by nothing still marks the sprite's area. Its sides 18 and 34 are widened to
    // multiples of 4, giving 16 and 36.
    a.MoveBy(0, 0, 0);
    EXPECT_EQ(spritetest::BoxOf(a.bounds), (Box{18, 28, 34, 40}));
    EXPECT_EQ(Chain(stage_), (std::vector<Box>{{16, 28, 36, 40}}));
}

TEST_F(SpriteTest, HiddenSpriteStillCollidesAndTheLastHitWins) {
    const RECT area = {0, 0, 40, 40};
    mRenderSolid four(&area), eight(&area);
    four.collisionClass = 4;
    eight.collisionClass = 8;
    four.collisionMask = eight.collisionMask = 0;
    mSprite s;
    Cover(s);
    s.Hide();
    stage_.Add(&four);
    stage_.Add(&eight);
    stage_.Add(&s);
    stage_.CheckCollisions();
    // Both solids overlap the sprite. The class is overwritten by each hit, not combined, so the
    // result is 8 and not 12.
    EXPECT_EQ(s.lastHitClass, 8u);
    EXPECT_NE(s.state & kSpriteHitPending, 0u);
}

TEST_F(SpriteTest, SoundsAreCopiedSharedAndReleasedWithTheLastHolder) {
    // Declared before the sprites because the sounds' destructors write to it when the last holder
    // goes.
    int destroyed = 0;
    auto* first = new RecordingSound(&destroyed);
    auto* second = new RecordingSound(&destroyed);
    auto* script = new mScript();
    auto copy = std::make_unique<mSprite>();
    {
        mSprite s;
        s.AddSound(first);
        s.AddSound(second);
        s.AddSound(nullptr);
        // Assigning the script pointer directly takes no reference, so the sprite's own one is
        // counted by hand.
        script->refCount = 1;
        s.script = script;
        s.x = 3, s.y = 4, s.originX = 5, s.originY = 6, s.frame = 7, s.pc = 2;
        s.speed = 50;
        s.Hide();
        s.SetLoop(1);
        // These get nonzero values so that the zeros expected in the copy show they were not
        // carried over.
        s.depth = 9, s.period = 40, s.scriptFlags = 1, s.lastHitClass = 2;

        // The null sound added nothing playable, so indexes 2 and 3 both fail, while -1 plays the
        // first sound.
        EXPECT_EQ(s.PlaySound(3, 0, 1), 0);
        EXPECT_EQ(s.PlaySound(2, 0, 1), 0);
        EXPECT_EQ(s.PlaySound(-1, 0, 1), 1);
        EXPECT_EQ(s.PlaySound(1, 500, 0), 1);
        EXPECT_EQ(first->plays, (std::vector<RecordingSound::PlayCall>{{0, 1}}));
        EXPECT_EQ(second->plays, (std::vector<RecordingSound::PlayCall>{{500, 0}}));

        copy->CopyFrom(&s);
        copy->CopyFrom(copy.get());  // copying itself changes nothing
        EXPECT_EQ(first->refCount, 2);
        EXPECT_EQ(second->refCount, 2);
        EXPECT_EQ(copy->script, script);
        EXPECT_EQ(script->refCount, 2);
        EXPECT_EQ(copy->x, 3);
        EXPECT_EQ(copy->originY, 6);
        EXPECT_EQ(copy->frame, 7u);
        EXPECT_EQ(copy->pc, 2);
        EXPECT_EQ(copy->speed, 50u);
        EXPECT_EQ(copy->hideCount, -1);
        EXPECT_EQ(copy->state, s.state);
        EXPECT_EQ(copy->depth, 0);
        EXPECT_EQ(copy->period, 0u);
        EXPECT_EQ(copy->scriptFlags, 0u);
        EXPECT_EQ(copy->lastHitClass, 0u);
        EXPECT_EQ(copy->PlaySound(1, 0, 1), 1);
        // The copy plays the same sound object, so its call joins the one logged through the
        // original.
        EXPECT_EQ(second->plays.size(), 2u);
    }
    EXPECT_EQ(destroyed, 0);
    EXPECT_EQ(first->refCount, 1);
    EXPECT_EQ(script->refCount, 1);
    // The original is gone by now, so this drops the last reference to both sounds.
    copy.reset();
    EXPECT_EQ(destroyed, 2);
    EXPECT_TRUE(headless::Current()->MessageBoxes().empty());  // nothing "Still in use"
}

TEST_F(SpriteTest, CopyingAScriptReleasesTheOneHeldBefore) {
    struct CountedScript : mScript {
        explicit CountedScript(int* gone) : gone_(gone) {}
        ~CountedScript() override { *gone_ += 1; }
        int* gone_;
    };
    // Must outlive both sprites, whose destructors may release a script that still writes to it.
    int gone = 0;
    mSprite from, to;
    from.script = new CountedScript(&gone);
    from.script->refCount = 1;
    to.script = new CountedScript(&gone);
    to.script->refCount = 1;
    // The target's old script had a count of 1, so replacing it destroys it, and the shared script
    // goes from 1 to 2.
    to.CopyFrom(&from);
    EXPECT_EQ(gone, 1);
    EXPECT_EQ(to.script, from.script);
    to.CopyFrom(&from);  // sharing the same script again keeps it
    EXPECT_EQ(from.script->refCount, 2);
}

}  // namespace
