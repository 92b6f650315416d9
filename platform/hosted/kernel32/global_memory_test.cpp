// Global memory: handles, lock counts, stable addresses, zero fill and the failure hook.
#include <gtest/gtest.h>

#include <cstring>

#include "kernel32/global_memory.h"
#include "windows.h"

namespace {

// Drives the Global* functions through the handles they return and checks results, last errors and
// block contents. Movable and fixed blocks, stale handles, the failure hook and the size limit
// each have a test. The tests share one process-wide heap, and some leave blocks allocated, so the
// block counts in the last test hold only if the heap is reset between tests.
TEST(GlobalMemory, MovableBlockIsZeroFilledAndLocksToOneStableAddress) {
    HGLOBAL mem = GlobalAlloc(GHND, 1000);
    ASSERT_NE(mem, nullptr);
    EXPECT_EQ(GlobalSize(mem), 1000u);
    auto* first = static_cast<unsigned char*>(GlobalLock(mem));
    ASSERT_NE(first, nullptr);
    for (int i = 0; i < 1000; ++i) {
        ASSERT_EQ(first[i], 0) << i;
    }
    std::memset(first, 0x5A, 1000);
    // Other blocks come and go; the address and the bytes stay.
    for (int i = 0; i < 50; ++i) {
        GlobalFree(GlobalAlloc(GHND, 4096));
    }
    void* second = GlobalLock(mem);
    EXPECT_EQ(second, first);
    EXPECT_EQ(first[999], 0x5A);
    EXPECT_EQ(GlobalHandle(first), mem);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(first) % 16, 0u);
    // One unlock for each of the two GlobalLock calls above.
    GlobalUnlock(mem);
    GlobalUnlock(mem);
    EXPECT_EQ(GlobalFree(mem), nullptr);
}

// The count goes 2, 1, 0. FALSE is returned both on reaching zero and on failure, so the last
// error has to tell the two apart.
TEST(GlobalMemory, UnlockReportsTheRemainingLocks) {
    HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, 16);
    ASSERT_NE(mem, nullptr);
    GlobalLock(mem);
    GlobalLock(mem);
    EXPECT_TRUE(GlobalUnlock(mem));  // still locked once
    EXPECT_FALSE(GlobalUnlock(mem));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
    EXPECT_FALSE(GlobalUnlock(mem));  // was not locked
    EXPECT_NE(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
    GlobalFree(mem);
}

TEST(GlobalMemory, FreedAndForeignHandlesAreRefused) {
    HGLOBAL mem = GlobalAlloc(GHND, 8);
    ASSERT_EQ(GlobalFree(mem), nullptr);
    // Movable handle values come from a rising counter (24, 40, 56 and so on), so the freed value
    // is not handed out again here and the lookup finds nothing.
    EXPECT_EQ(GlobalFree(mem), mem);  // a second free fails and returns the handle
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_EQ(GlobalLock(mem), nullptr);
    EXPECT_EQ(GlobalSize(mem), 0u);
    // Only the start addresses of live blocks are in the address map, so a stack address has no
    // handle.
    int local = 0;
    EXPECT_EQ(GlobalHandle(&local), nullptr);
    EXPECT_EQ(GlobalFree(nullptr), nullptr);
}

TEST(GlobalMemory, FixedBlockIsItsOwnAddress) {
    HGLOBAL mem = GlobalAlloc(GPTR, 32);
    ASSERT_NE(mem, nullptr);
    // A fixed block's handle is its address, so the cast handle, the locked pointer and the result
    // of GlobalHandle must all agree.
    EXPECT_EQ(GlobalLock(mem), static_cast<void*>(mem));
    EXPECT_EQ(static_cast<unsigned char*>(mem)[31], 0);
    EXPECT_EQ(GlobalHandle(mem), mem);
    EXPECT_EQ(GlobalFree(mem), nullptr);
}

TEST(GlobalMemory, BlockWithoutZeroInitHoldsAFixedPattern) {
    HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, 4);
    auto* bytes = static_cast<unsigned char*>(GlobalLock(mem));
    ASSERT_NE(bytes, nullptr);
    EXPECT_NE(bytes[0], 0);
    GlobalUnlock(mem);
    GlobalFree(mem);
}

TEST(GlobalMemory, FailureHookFailsExactlyTheNthAllocation) {
    // The countdown drops with each allocation: 3, 2, 1, then 0 on the third, which fails. At 0
    // the hook is idle, so the fourth goes through.
    hosted::FailAllocationAfter(3);
    HGLOBAL a = GlobalAlloc(GHND, 10);
    HGLOBAL b = GlobalAlloc(GHND, 10);
    HGLOBAL c = GlobalAlloc(GHND, 10);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_ENOUGH_MEMORY));
    HGLOBAL d = GlobalAlloc(GHND, 10);
    EXPECT_NE(a, nullptr);
    EXPECT_NE(b, nullptr);
    EXPECT_EQ(c, nullptr);
    EXPECT_NE(d, nullptr);  // the hook fires once

    hosted::FailAllocationAfter(1);
    hosted::FailAllocationAfter(0);  // disarmed
    EXPECT_NE(GlobalAlloc(GHND, 10), nullptr);
}

TEST(GlobalMemory, OversizedRequestFailsAndZeroBytesStillHaveAnAddress) {
    EXPECT_EQ(GlobalAlloc(GHND, hosted::kGlobalAllocLimit + 1), nullptr);
    // The largest size_t must be turned down by the limit check, before any memory is requested.
    EXPECT_EQ(GlobalAlloc(GHND, ~size_t{0}), nullptr);
    HGLOBAL empty = GlobalAlloc(GHND, 0);
    ASSERT_NE(empty, nullptr);
    EXPECT_NE(GlobalLock(empty), nullptr);
    // The size reported is the one asked for, not the single byte reserved to give the block an
    // address.
    EXPECT_EQ(GlobalSize(empty), 0u);
}

TEST(GlobalMemory, FreshHostStartsWithNoBlocks) {
    // Blocks left by the tests above were released by the reset before this test.
    EXPECT_EQ(hosted::GlobalBlockCount(), 0u);
    HGLOBAL mem = GlobalAlloc(GHND, 1);
    EXPECT_EQ(hosted::GlobalBlockCount(), 1u);
    GlobalFree(mem);
    EXPECT_EQ(hosted::GlobalBlockCount(), 0u);
}

}  // namespace
