// Tests of the stage's renderer list, timers, collisions, palette and lifecycle.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/director/director.h"
#include "engine/director/probe_renderer.h"
#include "engine/director/test_window.h"
#include "engine/object/engine_modules.h"
#include "gdi32/gdi_test_api.h"
#include "platform/mmsystem.h"
#include "winmm/clock.h"

namespace {

// Drives a stage on a headless window and compares what its renderers were told with what is
// expected. Probes made by the fixture share one log, so the order of callbacks across renderers
// can be checked as a list of strings, while vectors in the probes keep the arguments. Make only
// creates a probe; a test adds it to the stage itself. The last two tests build window and stage
// in their own bodies, because the display must be chosen first or the stage must end before its
// probe.
class StageTest : public testing::Test {
protected:
    // Members are built in declaration order, so window_ exists before the stage asks for its
    // handle; on the way out the stage goes before the window.
    StageTest() : window_(64, 48), stage_(window_.hwnd(), kDefaultDirtyCapacity) {}

    // The fixture owns the probe, and the raw pointer stays valid while probes_ grows, because
    // only the unique_ptr moves. The probe is not on the stage yet, so setting depth directly
    // needs no re-sort.
    ProbeRenderer* Make(const char* name, LONG depth, RECT area = {0, 0, 8, 8}) {
        probes_.push_back(std::make_unique<ProbeRenderer>(name, &log_, area));
        probes_.back()->depth = depth;
        return probes_.back().get();
    }

    std::vector<std::string> log_;
    TestWindow window_;
    mDirector stage_;
    std::vector<std::unique_ptr<ProbeRenderer>> probes_;  // deleted first: they leave the stage
};

TEST_F(StageTest, ConstructionBuildsABlackStageWithItsBackground) {
    EXPECT_EQ(stage_.info->width, 64);
    EXPECT_EQ(stage_.info->height, 48);
    EXPECT_NE(stage_.info->memoryDC, nullptr);
    ASSERT_NE(stage_.background, nullptr);
    EXPECT_EQ(ListOf(stage_), std::vector<mRenderer*>{stage_.background});
    EXPECT_EQ(stage_.background->collisionMask, 0u);
    EXPECT_EQ(stage_.background->bounds.right, 64);
    EXPECT_EQ(stage_.background->refCount, 1);
    EXPECT_NE(stage_.palette, nullptr);
    EXPECT_EQ(stage_.capacity, kDefaultDirtyCapacity);
    EXPECT_EQ(EngineResourceModule(), GetModuleHandleA(nullptr));  // taken from the window
    // Painted into the bitmap (black, the colour of entry 0 at first), not yet presented.
    EXPECT_EQ(stage_.info->topRow[47 * stage_.info->pitch + 63], stage_.background->index);
    EXPECT_EQ(Rgb32(stage_.info->colors[stage_.background->index]), 0u);
    EXPECT_GT(stage_.used, 1);
}

// b shares the background's depth 0 and lands behind it, c follows a because Link steps past equal
// depths, and d at -1 goes in front and becomes the head.
TEST_F(StageTest, AddPlacesByDepthAfterEqualDepths) {
    ProbeRenderer* a = Make("a", 5);
    ProbeRenderer* b = Make("b", 0);
    ProbeRenderer* c = Make("c", 5);
    ProbeRenderer* d = Make("d", -1);
    for (mRenderer* r : {static_cast<mRenderer*>(a), static_cast<mRenderer*>(b),
                         static_cast<mRenderer*>(c), static_cast<mRenderer*>(d)}) {
        stage_.Add(r);
    }
    EXPECT_EQ(ListOf(stage_), (std::vector<mRenderer*>{d, stage_.background, b, a, c}));
    EXPECT_EQ(a->refCount, 1);
    EXPECT_EQ(a->director, &stage_);

    // Membership is decided by the renderer's director field, so a second stage can neither take
    // nor release a, and a repeated Add leaves the count at 1.
    TestWindow otherWindow(16, 16);
    mDirector other(otherWindow.hwnd(), kDefaultDirtyCapacity);
    other.Add(a);  // already on a stage: nothing
    stage_.Add(a);
    EXPECT_EQ(a->refCount, 1);
    EXPECT_EQ(a->director, &stage_);
    other.Remove(a);  // not on that stage: nothing
    EXPECT_EQ(a->director, &stage_);
}

TEST_F(StageTest, AddAttachesNotifiesAndPaints) {
    hosted::clock::Set(1234);
    ProbeRenderer* a = Make("a", 1, {4, 4, 20, 12});
    stage_.Add(a);
    // Add makes these calls before it returns: attach, then palette, so the renderer has been told
    // of the colours before its first draw.
    EXPECT_EQ(log_, (std::vector<std::string>{"a attach", "a palette", "a draw"}));
    EXPECT_EQ(a->lastTick, 1234u);
    ASSERT_EQ(a->draws.size(), 1u);
    EXPECT_EQ(a->draws[0].left, 4);
    EXPECT_EQ(a->draws[0].right, 20);
}

TEST_F(StageTest, RemoveDetachesAndRepaintsWhatLiesBeneath) {
    ProbeRenderer* under = Make("under", 1, {0, 0, 64, 48});
    ProbeRenderer* a = Make("a", 2, {8, 8, 16, 16});
    stage_.Add(under);
    stage_.Add(a);
    stage_.Present();
    under->draws.clear();
    log_.clear();
    stage_.Remove(a);
    // The detach note ends in "on stage" because OnDetach runs while director is still set. a is
    // not drawn, since it is unlinked before the repaint.
    EXPECT_EQ(log_, (std::vector<std::string>{"a detach on stage", "under draw"}));
    EXPECT_EQ(a->director, nullptr);
    EXPECT_EQ(a->refCount, 0);
    ASSERT_EQ(under->draws.size(), 1u);
    EXPECT_EQ(under->draws[0].left, 8);
    EXPECT_EQ(under->draws[0].bottom, 16);
    EXPECT_EQ(ListOf(stage_), (std::vector<mRenderer*>{stage_.background, under}));
}

TEST_F(StageTest, RemovingTheLastRendererEmptiesTheListAndKeepsItsPixels) {
    stage_.Present();
    // Marks the top left pixel with a value that a repaint of the background would overwrite.
    BYTE* corner = stage_.info->topRow;
    *corner = 0x77;
    stage_.Remove(stage_.background);
    EXPECT_EQ(stage_.renderers, nullptr);
    EXPECT_EQ(stage_.used, 1);  // nothing invalidated
    EXPECT_EQ(*corner, 0x77);
    stage_.RenderFrame();
}

TEST_F(StageTest, ResortFollowsTheNewDepthAndSpan) {
    ProbeRenderer* a = Make("a", 1);
    ProbeRenderer* b = Make("b", 2);
    stage_.Add(a);
    stage_.Add(b);
    a->SetThickness(10);
    a->SetDepth(3);
    EXPECT_EQ(ListOf(stage_), (std::vector<mRenderer*>{stage_.background, b, a}));
    // Thickness 10 is spread evenly around the depth: 3 - 5 = -2 and 3 + 5 = 8.
    EXPECT_EQ(a->zMin, -2);
    EXPECT_EQ(a->zMax, 8);
    a->SetDepth(-4);  // now the first
    EXPECT_EQ(ListOf(stage_), (std::vector<mRenderer*>{a, stage_.background, b}));
    EXPECT_EQ(stage_.renderers, a);
}

TEST_F(StageTest, TimersTickOnceWithTheirOvershoot) {
    ProbeRenderer* late = Make("late", 1);
    ProbeRenderer* waiting = Make("waiting", 1);
    ProbeRenderer* idle = Make("idle", 1);
    // This is 48 below the wrap, so 100 later the clock reads 52, and the unsigned difference is
    // still 100.
    hosted::clock::Set(0xFFFFFFD0u);  // the clock wraps during the test
    for (ProbeRenderer* r : {late, waiting, idle}) {
        stage_.Add(r);
    }
    late->period = 40;
    waiting->period = 100;
    hosted::clock::Set(0xFFFFFFD0u + 100);
    waiting->lastTick = 0xFFFFFFD0u + 70;
    EXPECT_EQ(stage_.RenderFrame(), 40u);  // late's full period; waiting has 70 left
    // The overshoot is 100 elapsed less the period of 40. Two whole periods have passed, yet there
    // is a single tick.
    EXPECT_EQ(late->ticks, std::vector<DWORD>{60});
    EXPECT_EQ(late->lastTick, 0xFFFFFFD0u + 100);
    EXPECT_TRUE(waiting->ticks.empty());
    EXPECT_TRUE(idle->ticks.empty());
    EXPECT_EQ(stage_.now, 0xFFFFFFD0u + 100);

    late->period = 0;
    waiting->period = 0;
    stage_.UpdateTimers();
    EXPECT_EQ(stage_.nextDue, 0u);
}

// Renderers that re-sort or remove others from their own Tick: each renderer on the stage when
// the timers run is ticked once, and a removed one not at all.
TEST_F(StageTest, TimerCallbacksMayReorderTheList) {
    std::vector<ProbeRenderer*> probes;
    for (const char* name : {"a", "b", "c"}) {
        probes.push_back(Make(name, 1));
        stage_.Add(probes.back());
        probes.back()->period = 10;
        // The walk uses a snapshot in the order background, a, b, c, victim. Each tick sends its
        // probe from depth 1 to 101, behind renderers not yet visited; following the live links
        // would meet it again.
        probes.back()->onTick = [](ProbeRenderer* self) { self->SetDepth(self->depth + 100); };
    }
    ProbeRenderer* victim = Make("victim", 50);
    stage_.Add(victim);
    victim->period = 10;
    // Replaces the handler set in the loop, so it repeats the SetDepth. Leaving the stage nulls
    // the victim's snapshot entry before the walk reaches it.
    probes[1]->onTick = [this](ProbeRenderer* self) {
        self->SetDepth(self->depth + 100);
        probes_.back().reset();  // deletes the victim, which leaves the stage
    };
    hosted::clock::Advance(25);
    stage_.RenderFrame();
    for (ProbeRenderer* p : probes) {
        EXPECT_EQ(p->ticks.size(), 1u);
    }
    EXPECT_EQ(ListOf(stage_).size(), 4u);
}

TEST_F(StageTest, CollisionsAreReportedToEachSide) {
    ProbeRenderer* a = Make("a", 1, {0, 0, 10, 10});
    ProbeRenderer* b = Make("b", 1, {5, 5, 15, 15});
    ProbeRenderer* deaf = Make("deaf", 1, {5, 5, 15, 15});
    ProbeRenderer* touching = Make("touching", 1, {10, 0, 20, 10});
    // Has a's rectangle and a class that a listens to, but with thickness 4 its depth span starts
    // at 39998.
    ProbeRenderer* deep = Make("deep", 40000, {0, 0, 10, 10});
    a->collisionClass = 1, a->collisionMask = 2;
    b->collisionClass = 2, b->collisionMask = 1;
    deaf->collisionClass = 2, deaf->collisionMask = 0;
    touching->collisionClass = 2, touching->collisionMask = 1;
    deep->collisionClass = 2;
    for (ProbeRenderer* r : {a, b, deaf, touching, deep}) {
        stage_.Add(r);
        r->SetThickness(4);
    }
    // Re-sorts a in the middle of the walk. Its span moves from -1..3 to 1..5 over two hits and
    // still meets b and deaf at -1..3, so both are reported.
    a->onCollide = [](ProbeRenderer* self) { self->SetDepth(self->depth + 1); };
    stage_.RenderFrame();
    EXPECT_EQ(a->hits, (std::vector<mRenderer*>{b, deaf}));
    EXPECT_EQ(b->hits, std::vector<mRenderer*>{a});
    EXPECT_TRUE(deaf->hits.empty());
    EXPECT_TRUE(touching->hits.empty());
    EXPECT_TRUE(deep->hits.empty());
}

// RGBQUAD starts with blue, so blue rises and red falls with the index: entry 3 of Ramp(9) is red
// 252, green 9, blue 3.
std::vector<RGBQUAD> Ramp(BYTE green) {
    std::vector<RGBQUAD> entries(256);
    for (int i = 0; i < 256; ++i) {
        entries[i] = {BYTE(i), green, BYTE(255 - i), 0};
    }
    return entries;
}

TEST_F(StageTest, SetPaletteNotifiesOnlyWhenColoursChange) {
    ProbeRenderer* a = Make("a", 1);
    stage_.Add(a);
    const std::vector<RGBQUAD> ramp = Ramp(9);
    stage_.SetPalette(ramp.data(), 0, 256);
    const DWORD stamp = stage_.info->colorStamp;
    log_.clear();
    stage_.SetPalette(ramp.data(), 0, 256);
    stage_.SetPalette(ramp.data() + 3, 3, 0);
    EXPECT_TRUE(log_.empty());
    EXPECT_EQ(stage_.info->colorStamp, stamp);
    // True colour: no static colours, every entry may change.
    EXPECT_EQ(Rgb32(stage_.info->colors[0]), Rgb32(ramp[0]));
    EXPECT_EQ(Rgb32(stage_.info->colors[255]), Rgb32(ramp[255]));
}

TEST(StagePaletteTest, PaletteDeviceKeepsItsStaticColours) {
    // Must come before window and stage are built; the fixture would not do, as its members exist
    // before a test body runs.
    headless::Install(host::ScreenInfo{320, 200, host::DisplayProfile::Palette});
    TestWindow window(32, 32);
    mDirector stage(window.hwnd(), kDefaultDirtyCapacity);
    std::vector<std::string> log;
    ProbeRenderer probe("p", &log);
    stage.Add(&probe);
    std::vector<RGBQUAD> before(stage.info->colors, stage.info->colors + 256);
    hosted::gdi32::ClearPaletteRecords();
    log.clear();

    const std::vector<RGBQUAD> ramp = Ramp(200);
    stage.SetPalette(ramp.data(), 5, 3);  // only static entries asked for: nothing
    stage.SetPalette(ramp.data() + 247, 247, 9);
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(hosted::gdi32::PaletteRecords().empty());

    stage.SetPalette(ramp.data(), 0, 256);
    EXPECT_EQ(log, std::vector<std::string>{"p palette"});
    for (int i = 0; i < 256; ++i) {
        SCOPED_TRACE(i);
        // Ten entries at each end keep their colours, which leaves 246 - 10 = 236 for the animated
        // record checked below.
        const bool fixed = i < 10 || i >= 246;
        EXPECT_EQ(Rgb32(stage.info->colors[i]), Rgb32(fixed ? before[i] : ramp[i]));
    }
    const auto& records = hosted::gdi32::PaletteRecords();
    ASSERT_FALSE(records.empty());
    EXPECT_EQ(records.back().kind, hosted::gdi32::PaletteRecord::Animated);
    EXPECT_EQ(records.back().first, 10u);
    EXPECT_EQ(records.back().count, 236u);
    stage.Remove(&probe);
}

// The probe is declared outside the inner block and so outlives the stage. At the closing brace
// the stage goes first, then its window.
TEST(StageLifecycleTest, DestructionDetachesListedRenderersWithoutDeletingThem) {
    std::vector<std::string> log;
    ProbeRenderer probe("p", &log);
    {
        TestWindow window(16, 16);
        mDirector stage(window.hwnd(), kDefaultDirtyCapacity);
        stage.Add(&probe);
        log.clear();
    }
    EXPECT_EQ(log, std::vector<std::string>{"p detach on stage"});
    EXPECT_EQ(probe.director, nullptr);
    EXPECT_EQ(probe.refCount, 0);
    EXPECT_TRUE(headless::Current()->MessageBoxes().empty());
}

}  // namespace
