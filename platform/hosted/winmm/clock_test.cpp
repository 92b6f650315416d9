// The platform clock: one time for GetTickCount and timeGetTime, wrapping at 2^32, simulated
// by default under the headless host and following the monotonic clock in real mode.
#include <gtest/gtest.h>

#include <vector>

#include "headless/headless.h"
#include "mmsystem.h"
#include "winmm/clock.h"

namespace {

TEST(Clock, SimulatedClockStandsStillUntilAdvanced) {
    ASSERT_TRUE(hosted::clock::Simulated());
    DWORD start = GetTickCount();
    EXPECT_EQ(start, hosted::clock::kSimulatedStart);
    EXPECT_EQ(GetTickCount(), start);
    hosted::clock::Advance(25);
    EXPECT_EQ(GetTickCount(), start + 25);
    EXPECT_EQ(timeGetTime(), start + 25);
    Sleep(100);  // sleeping is idle time: the simulated clock moves by it
    EXPECT_EQ(timeGetTime(), start + 125);
}

TEST(Clock, WrapsJustBelowTwoToThe32) {
    hosted::clock::Set(0xFFFFFFF0u);
    hosted::clock::Advance(0x10);
    EXPECT_EQ(GetTickCount(), 0u);
    hosted::clock::Set(0xFFFFFFFEu);
    DWORD before = timeGetTime();
    hosted::clock::Advance(5);
    DWORD after = timeGetTime();
    EXPECT_EQ(after, 3u);
    EXPECT_EQ(after - before, 5u);  // unsigned differences stay right across the wrap
}

TEST(Clock, AdvanceToOnlyMovesForwardAcrossTheWrap) {
    hosted::clock::Set(0xFFFFFF00u);
    hosted::clock::AdvanceTo(0x00000010u);  // ahead of now, past the wrap
    EXPECT_EQ(GetTickCount(), 0x10u);
    hosted::clock::AdvanceTo(0xFFFFFF80u);  // behind now
    EXPECT_EQ(GetTickCount(), 0x10u);
    hosted::clock::AdvanceTo(0x10u);
    EXPECT_EQ(GetTickCount(), 0x10u);
}

TEST(Clock, ListenerHearsEveryMove) {
    static std::vector<std::pair<uint32_t, bool>> heard;
    heard.clear();
    hosted::clock::SetListener(
        [](void*, uint32_t now, bool jumped) {
            heard.push_back({now, jumped});
        },
        nullptr);
    hosted::clock::Advance(3);
    hosted::clock::AdvanceTo(10);
    hosted::clock::Set(100);
    ASSERT_EQ(heard.size(), 3u);
    EXPECT_EQ(heard[0], std::make_pair(3u, false));
    EXPECT_EQ(heard[1], std::make_pair(10u, false));
    EXPECT_EQ(heard[2], std::make_pair(100u, true));
}

TEST(Clock, RealModeFollowsTheMonotonicClockAndWraps) {
    headless::HeadlessBackend* backend = headless::Current();
    ASSERT_NE(backend, nullptr);
    backend->SetSimulatedClock(false);
    backend->SetMonotonicMs(1000);
    EXPECT_FALSE(hosted::clock::Simulated());
    hosted::clock::Set(0xFFFFFFFAu);
    hosted::clock::Advance(1000);  // no effect in real mode
    EXPECT_EQ(GetTickCount(), 0xFFFFFFFAu);
    backend->SetMonotonicMs(1010);
    EXPECT_EQ(GetTickCount(), 4u);
    EXPECT_EQ(timeGetTime(), 4u);
    backend->SetMonotonicMs(uint64_t{1} << 40);  // 64-bit source, 32-bit clock
    EXPECT_EQ(GetTickCount(), static_cast<DWORD>((uint64_t{1} << 40) - 1000 + 0xFFFFFFFAu));
}

}  // namespace
