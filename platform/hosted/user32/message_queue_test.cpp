// The message queue: filters, the quit message, painting, re-entrant dispatch, posting from
// another thread and the idle clock.
#include <gtest/gtest.h>

#include <cstdint>
#include <thread>

#include "headless/headless.h"
#include "user32/user32_test_support.h"
#include "user32/window_manager.h"
#include "windows.h"
#include "winmm/clock.h"

using namespace user32_test;

// Posts messages by hand and takes them back through PeekMessageA, GetMessageA and
// DispatchMessageA to pin down the order in which a poll serves its sources. Tests that need a
// window register a window procedure through the shared support before creating it. The tick-loop
// test relies on the simulated clock, where an empty poll moves time by 1 ms. The last test
// switches to the real clock and reads from the headless backend how long the poll asked to wait.
TEST(MessageQueue, WindowFilterTakesItsChildrenAndNeverTheQuitMessage) {
    RegisterLogging();
    HWND top = TopLevel();
    HWND child = Child(top, 1, 0, 0, 5, 5);
    HWND other = TopLevel();
    // Asked for first but delivered last: the quit request is a flag that a poll reads after the
    // posted messages, not an entry in the queue.
    PostQuitMessage(3);
    PostMessageA(other, WM_USER, 0, 0);
    PostMessageA(child, WM_USER + 1, 0, 0);
    PostMessageA(nullptr, WM_USER + 2, 0, 0);
    MSG msg;
    ASSERT_TRUE(PeekMessageA(&msg, top, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.hwnd, child);
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER + 1));
    // What remains belongs to another top-level window, to no window or to the quit flag, and a
    // filter on top matches none of them.
    EXPECT_FALSE(PeekMessageA(&msg, top, 0, 0, PM_REMOVE)) << "the quit message stays";
    // (HWND)-1 takes thread messages only.
    ASSERT_TRUE(PeekMessageA(&msg, reinterpret_cast<HWND>(-1), 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER + 2));
    // Without a filter the posted message comes before the quit message.
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.hwnd, other);
    // Zero is GetMessageA's answer for WM_QUIT; taking it clears the flag, so the next poll finds
    // nothing.
    EXPECT_EQ(GetMessageA(&msg, nullptr, 0, 0), 0);
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(msg.wParam, 3u);
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
}

TEST(MessageQueue, RangeFilterAndNoRemove) {
    RegisterLogging();
    HWND w = TopLevel();
    PostMessageA(w, WM_USER + 5, 1, 0);
    PostMessageA(w, WM_USER + 9, 2, 0);
    MSG msg;
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_USER + 8, WM_USER + 10, PM_NOREMOVE));
    EXPECT_EQ(msg.wParam, 2u);
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_USER + 8, WM_USER + 10, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 2u);
    // WM_USER + 5 is still queued but lies below the range.
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, WM_USER + 8, WM_USER + 10, PM_REMOVE));
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 1u);
}

TEST(MessageQueue, PaintComesAfterPostedMessagesAndOnlyForShownWindows) {
    RegisterLogging();
    HWND shown = TopLevel(WS_VISIBLE);
    HWND hidden = TopLevel();
    // The hidden window gets an update region too, yet FindWindowToPaint passes over it because it
    // is not shown.
    InvalidateRect(hidden, nullptr, TRUE);
    PostMessageA(shown, WM_USER, 0, 0);
    MSG msg;
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER));
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_PAINT));
    EXPECT_EQ(msg.hwnd, shown);
    DispatchMessageA(&msg);  // DefWindowProcA validates
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(Only(WM_ERASEBKGND).size(), 1u);
}

namespace {

std::vector<int> order;

// Records the wParam of each WM_USER; for wParam 1 it also posts 2 and 3 and drains the queue from
// inside the handler, adding -1 once the inner loop finds nothing more.
LRESULT CALLBACK Nesting(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_USER) {
        order.push_back(static_cast<int>(wParam));
        if (wParam == 1) {
            // A frame loop inside a message: it takes and dispatches the next messages itself.
            PostMessageA(hwnd, WM_USER, 2, 0);
            PostMessageA(hwnd, WM_USER, 3, 0);
            MSG inner;
            while (PeekMessageA(&inner, hwnd, 0, 0, PM_REMOVE)) {
                DispatchMessageA(&inner);
            }
            order.push_back(-1);
        }
        return 0;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

}  // namespace

TEST(MessageQueue, DispatchIsReentrant) {
    RegisterLogging(Nesting);
    HWND w = TopLevel();
    order.clear();
    PostMessageA(w, WM_USER, 1, 0);
    PostMessageA(w, WM_USER, 4, 0);
    Pump();
    // The 4 was already waiting when the handler of 1 posted 2 and 3 behind it, so the inner loop
    // takes 4, 2, 3 before that handler ends with -1.
    EXPECT_EQ(order, (std::vector<int>{1, 4, 2, 3, -1}));
}

TEST(MessageQueue, PostingFromAnotherThreadKeepsEveryMessage) {
    RegisterLogging();
    HWND w = TopLevel();
    constexpr int kCount = 2000;
    std::thread poster([w] {
        for (int i = 0; i < kCount; ++i) {
            PostMessageA(w, WM_USER, static_cast<WPARAM>(i), 0);
        }
    });
    std::vector<WPARAM> got;
    MSG msg;
    while (got.size() < static_cast<size_t>(kCount)) {
        if (PeekMessageA(&msg, w, WM_USER, WM_USER, PM_REMOVE)) {
            got.push_back(msg.wParam);
        }
    }
    poster.join();
    // One poster and a queue filled at the back mean that arrival order equals posting order.
    for (int i = 0; i < kCount; ++i) {
        ASSERT_EQ(got[i], static_cast<WPARAM>(i));
    }
    EXPECT_FALSE(PostMessageA(reinterpret_cast<HWND>(0x4242), WM_USER, 0, 0));
}

TEST(MessageQueue, EmptyPollsMoveTheSimulatedClockSoTickLoopsEnd) {
    ASSERT_TRUE(hosted::clock::Simulated());
    hosted::clock::Set(0xFFFFFFF0u);  // the loop crosses the wrap of the tick count
    DWORD start = GetTickCount();
    MSG msg;
    int polls = 0;
    // The unsigned difference survives the wrap: after 20 polls the tick is 4, and 4 - 0xFFFFFFF0
    // is 20.
    while (GetTickCount() - start < 50) {
        PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE);
        ++polls;
    }
    EXPECT_EQ(polls, 50);
    EXPECT_EQ(GetTickCount(), 0xFFFFFFF0u + 50);
}

TEST(MessageQueue, RealClockIdleWaitLastsUntilTheIdleDeadlineOrTheNextTimer) {
    headless::HeadlessBackend* backend = headless::Current();
    ASSERT_NE(backend, nullptr);
    backend->SetSimulatedClock(false);
    backend->SetMonotonicMs(5000);
    hosted::clock::Set(0xFFFFFFF0u);  // deadlines across the wrap of the tick count
    RegisterLogging();
    HWND w = TopLevel();
    // The cases run in order: the first has no deadline set yet.
    struct Case {
        const char* what;
        int64_t deadline;  // ms from now; none set when INT64_MIN
        UINT timer;        // ms; no timer when 0
        uint32_t wait;     // 0: the poll returns without waiting
    };
    const Case cases[] = {
        {"no deadline: 1 ms", INT64_MIN, 0, 1},
        {"deadline ahead", 40, 0, 40},
        {"an earlier timer ends the wait", 40, 10, 10},
        {"a later timer does not", 40, 100, 40},
        {"deadline passed: no wait", -5, 0, 0},
        {"the passed deadline is spent: 1 ms", INT64_MIN, 0, 1},
        {"deadline now: no wait", 0, 0, 0},
        {"a deadline too far ahead is not believed", 5000, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.deadline != INT64_MIN) {
            // The cast keeps negative offsets right modulo 2^32: -5 gives 0xFFFFFFEB, which the
            // poll sees as 0xFFFFFFFB ahead and so as passed, while 40 gives 24, seen as 40 ahead.
            hosted::user32::SetIdleDeadline(GetTickCount() + static_cast<DWORD>(c.deadline));
        }
        if (c.timer != 0) {
            SetTimer(w, 1, c.timer, nullptr);
        }
        MSG msg;
        const uint64_t waits = backend->Waits();
        EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
        // A limit of 0 skips WaitEvent altogether, so the count of waits must stay the same.
        EXPECT_EQ(backend->Waits() - waits, c.wait == 0 ? 0u : 1u);
        if (c.wait != 0) {
            EXPECT_EQ(backend->LastWaitMs(), c.wait);
        }
        EXPECT_EQ(GetTickCount(), 0xFFFFFFF0u) << "PeekMessageA moves no clock itself";
        // Keeps this case's timer from shortening the wait of the next one.
        KillTimer(w, 1);
    }
}
