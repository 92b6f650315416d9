// The saver shell driven by the framework: the scene built on WM_CREATE, closing before the
// first timer, WM_CLOSE in a running preview, a resized window, and frames paced by the tick
// count, also when the tick count wraps during a frame.
#include <gtest/gtest.h>

#include "headless/headless.h"
#include "kernel32/global_memory.h"
#include "saver/saver_settings.h"
#include "saver/saver_shell.h"
#include "saver/saver_test_support.h"
#include "saver/scene.h"
#include "scrnsave/saver_session.h"
#include "scrnsave/saver_window.h"
#include "winmm/clock.h"

namespace {

using ShellTest = SaverTest;

TEST_F(ShellTest, CreationReadsTheSettingsBuildsTheSceneAndWaitsForTheTimer) {
    StoreSettings(7, 3, 40);  // edition IV: 7 is clamped to 2
    HWND window = OpenSaverWindow(true);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(Settings().sprite1Count, 2);
    EXPECT_EQ(Settings().sprite2Count, 3);
    EXPECT_EQ(Settings().speed, 40);
    EXPECT_TRUE(Shell().fullScreen);
    EXPECT_TRUE(Shell().stopped);  // nothing moves before the first timer
    EXPECT_EQ(Shell().timerId, kStartTimerId);
    ASSERT_NE(Scene().stage, nullptr);
    EXPECT_EQ(Scene().window, window);
    LONG sprites = 0;
    for (const SpriteSlot& slot : Scene().slots) {
        sprites += slot.sprite != nullptr;
    }
    EXPECT_EQ(sprites, 5);
    DestroyWindow(window);
}

TEST_F(ShellTest, ClosingBeforeTheFirstTimerNeverRunsTheLoopAndReleasesTheScene) {
    const size_t baseline = hosted::GlobalBlockCount();
    HWND window = OpenSaverWindow(true);
    ASSERT_NE(Scene().stage, nullptr);
    PostMessageA(window, WM_CLOSE, 0, 0);
    scrnsave::RunMessageLoop();
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(scrnsave::SaverSession::Current().Frames(), 0);
    EXPECT_EQ(Scene().stage, nullptr);
    EXPECT_EQ(hosted::GlobalBlockCount(), baseline);
}

TEST_F(ShellTest, CloseInARunningPreviewTearsTheSceneDownAndKeepsTheWindow) {
    HWND window = OpenSaverWindow(false);  // the 152 x 112 stand-in
    ASSERT_NE(Scene().stage, nullptr);
    EXPECT_FALSE(Shell().fullScreen);
    Shell().stopped = FALSE;  // as the first timer leaves it
    EXPECT_EQ(SendMessageA(window, WM_CLOSE, 0, 0), 0);
    EXPECT_TRUE(IsWindow(window));
    EXPECT_EQ(Scene().stage, nullptr);
    EXPECT_TRUE(Shell().stopped);
    SendMessageA(window, WM_CLOSE, 0, 0);  // now the framework closes it
    EXPECT_FALSE(IsWindow(window));
}

TEST_F(ShellTest, APreviewClosedWhileItsLoopRunsEndsTheLoopAndThenTheWindow) {
    BeginSession(5);  // the framework asks the window to close after 5 frames
    const size_t baseline = hosted::GlobalBlockCount();
    HWND window = OpenSaverWindow(false);
    scrnsave::RunMessageLoop();
    EXPECT_EQ(scrnsave::SaverSession::Current().Frames(), 5);
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(Scene().stage, nullptr);
    EXPECT_EQ(hosted::GlobalBlockCount(), baseline);
}

// A host that resizes the saver's window gets a scene of the new size, while the loop runs.
TEST_F(ShellTest, AResizedWindowGetsASceneOfItsNewSize) {
    const size_t baseline = hosted::GlobalBlockCount();
    HWND window = OpenSaverWindow(false);  // the 152 x 112 stand-in
    mDirector* before = Scene().stage;
    ASSERT_NE(before, nullptr);
    Shell().stopped = FALSE;  // as the first timer leaves it
    SetWindowPos(window, nullptr, 0, 0, 300, 200, SWP_NOMOVE | SWP_NOZORDER);
    RECT client{};
    GetClientRect(window, &client);
    ASSERT_NE(Scene().stage, nullptr);
    EXPECT_EQ(Scene().width, client.right);
    EXPECT_EQ(Scene().height, client.bottom);
    EXPECT_FALSE(Shell().stopped) << "the frame loop goes on";
    LONG sprites = 0;
    for (const SpriteSlot& slot : Scene().slots) {
        sprites += slot.sprite != nullptr;
    }
    EXPECT_GT(sprites, 0);
    // The same size again rebuilds nothing.
    mDirector* resized = Scene().stage;
    SendMessageA(window, WM_SIZE, 0, MAKELPARAM(client.right, client.bottom));
    EXPECT_EQ(Scene().stage, resized);
    Shell().stopped = TRUE;
    DestroyWindow(window);
    EXPECT_EQ(hosted::GlobalBlockCount(), baseline);
}

// Frames start once per frame period after the start delay, with the tick count starting at
// `start`; the last three start just below 2^32 so that the count wraps inside a frame.
TEST_F(ShellTest, FramesArePacedByTheTickCountAcrossItsWrap) {
    struct Case {
        const EditionTable* edition;
        DWORD start;
    };
    const Case cases[] = {
        {&kEditionIV, 1000},
        {&kEditionV, 1000},
        {&kEditionIV, 0xFFFFFFFFu - 500 - 25},  // the first frame starts 25 ms before the wrap
        {&kEditionV, 0xFFFFFFFFu - 500 - 3 * 60 - 30},
        {&kEditionIV, 0xFFFFFFFFu - 3},  // the wrap comes before the first timer
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.edition->name << " from " << c.start);
        headless::Install(host::ScreenInfo());  // a fresh host (and queue) for each run
        Use(*c.edition);
        ResetShell();
        BeginSession(20);
        hosted::clock::Set(c.start);
        HWND window = OpenSaverWindow(true);
        scrnsave::RunMessageLoop();
        EXPECT_FALSE(IsWindow(window));
        EXPECT_EQ(scrnsave::SaverSession::Current().Frames(), 20);
        // The 20th frame starts 500 + 19 periods after the window opened; the run ends within
        // the frame period after it (the close request is taken in that frame's pump).
        const DWORD elapsed = hosted::clock::Now() - c.start;
        const DWORD period = Edition().framePeriod;
        EXPECT_GE(elapsed, 500 + 19 * period);
        EXPECT_LE(elapsed, 500 + 20 * period + 5);
    }
}

}  // namespace
