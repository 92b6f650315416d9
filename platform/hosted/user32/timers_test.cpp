// Timers: one pending WM_TIMER per timer, due times on the simulated clock, callbacks, and
// what ends a timer.
#include <gtest/gtest.h>

#include "user32/user32_test_support.h"
#include "windows.h"
#include "winmm/clock.h"

using namespace user32_test;

namespace {

// Polls until a WM_TIMER arrives; returns the tick count then.
DWORD NextTimer(HWND hwnd, MSG* msg) {
    // The poll itself must let simulated time pass, since nothing here calls Advance. The large
    // bound turns a timer that never comes due into a failed test and not a hang.
    for (int i = 0; i < 100000; ++i) {
        if (PeekMessageA(msg, hwnd, WM_TIMER, WM_TIMER, PM_REMOVE)) {
            return GetTickCount();
        }
    }
    // ADD_FAILURE is not fatal, so the caller still goes on with a returned tick of 0.
    ADD_FAILURE() << "no WM_TIMER";
    return 0;
}

// Shared by the whole test program, so a test that counts callbacks sets it to 0 first.
int callbackCount = 0;
void CALLBACK OnTimer(HWND, UINT, UINT_PTR, DWORD) {
    ++callbackCount;
}

}  // namespace

TEST(Timers, OnePendingMessagePerTimerHoweverLate) {
    RegisterLogging();
    HWND w = TopLevel();
    ASSERT_EQ(SetTimer(w, 1, 50, nullptr), 1u);
    hosted::clock::Advance(1000);
    MSG msg;
    // PM_NOREMOVE leaves the due time alone, so the same message can be taken by the next call.
    ASSERT_TRUE(PeekMessageA(&msg, w, WM_TIMER, WM_TIMER, PM_NOREMOVE));
    ASSERT_TRUE(PeekMessageA(&msg, w, WM_TIMER, WM_TIMER, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 1u);
    // Twenty periods have passed, but taking the message set the due time to now + 50, so nothing
    // is left to deliver.
    EXPECT_FALSE(PeekMessageA(&msg, w, WM_TIMER, WM_TIMER, PM_REMOVE));
}

TEST(Timers, DueTimesFollowThePeriodOnTheSimulatedClock) {
    RegisterLogging();
    HWND w = TopLevel();
    // The wrap is 256 ms away, so the 500 ms timer falls due at 0x000000F4. Unsigned subtraction
    // from start still gives 500.
    hosted::clock::Set(0xFFFFFF00u);  // across the wrap
    const DWORD start = GetTickCount();
    SetTimer(w, 1, 500, nullptr);
    MSG msg;
    EXPECT_EQ(NextTimer(w, &msg) - start, 500u);
    SetTimer(w, 2, 50, nullptr);  // a second timer, due first
    DWORD t = NextTimer(w, &msg);
    EXPECT_EQ(msg.wParam, 2u);
    EXPECT_EQ(t - start, 550u);
    KillTimer(w, 2);
    // Timer 1 was rescheduled at 500 for 1000, and timer 2 coming and going did not move it.
    EXPECT_EQ(NextTimer(w, &msg) - start, 1000u);
    EXPECT_EQ(msg.wParam, 1u);
    // GetMessageA jumps the clock straight to the next timer.
    ASSERT_EQ(GetMessageA(&msg, nullptr, 0, 0), TRUE);
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_TIMER));
    EXPECT_EQ(GetTickCount() - start, 1500u);
}

TEST(Timers, SettingAgainRestartsAndKillingStops) {
    RegisterLogging();
    HWND w = TopLevel();
    SetTimer(w, 1, 100, nullptr);
    hosted::clock::Advance(90);
    SetTimer(w, 1, 100, nullptr);
    hosted::clock::Advance(90);
    MSG msg;
    // 180 ms have passed since the first SetTimer, but the restart at 90 moved the due time to
    // 190.
    EXPECT_FALSE(PeekMessageA(&msg, w, WM_TIMER, WM_TIMER, PM_REMOVE));
    EXPECT_TRUE(KillTimer(w, 1));
    EXPECT_FALSE(KillTimer(w, 1));
    hosted::clock::Advance(1000);
    EXPECT_FALSE(PeekMessageA(&msg, w, WM_TIMER, WM_TIMER, PM_REMOVE));
}

TEST(Timers, CallbackTimersAndThreadTimers) {
    callbackCount = 0;
    UINT_PTR id = SetTimer(nullptr, 0, 20, OnTimer);
    ASSERT_NE(id, 0u);
    MSG msg;
    NextTimer(nullptr, &msg);
    EXPECT_EQ(msg.hwnd, nullptr);
    EXPECT_EQ(msg.wParam, id);
    DispatchMessageA(&msg);
    EXPECT_EQ(callbackCount, 1);
    // The id argument 0 names no existing thread timer, so SetTimer makes a new one and leaves the
    // first running.
    EXPECT_NE(SetTimer(nullptr, 0, 20, OnTimer), id) << "each thread timer gets its own id";
    EXPECT_TRUE(KillTimer(nullptr, id));
}
