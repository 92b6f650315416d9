// CopyBytes, FillBytes and FillWords at every alignment, against a byte-by-byte reference,
// with sentinels on both sides.
#include "engine/object/memory_routines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Runs each routine over a buffer filled with sentinels and compares every byte of it with the
// value computed for its position. Bytes inside the written range must hold the copied or filled
// value, and those on both sides must still be sentinels. Eight consecutive offsets reach each
// position relative to an 8-byte boundary, whatever address the vector has.
constexpr uint8_t kSentinel = 0xEE;
constexpr size_t kGuard = 16;

TEST(MemoryRoutines, CopyBytesAtEveryAlignment) {
    std::vector<uint8_t> source(100);
    for (size_t i = 0; i < source.size(); ++i) {
        // 13 is odd, so the 100 values all differ modulo 256 and a shifted copy cannot pass.
        source[i] = uint8_t(i * 13 + 1);
    }
    for (int offset = 0; offset < 8; ++offset) {
        // Offset 3 gives source and destination different alignments.
        for (int sourceOffset : {0, 3}) {
            // The counts lie around one and two 8-byte units; -5 must copy nothing.
            for (int count : {-5, 0, 1, 2, 7, 8, 9, 15, 16, 17, 63}) {
                SCOPED_TRACE(std::to_string(offset) + "/" + std::to_string(sourceOffset) + "/" +
                             std::to_string(count));
                std::vector<uint8_t> out(kGuard + 64 + kGuard, kSentinel);
                CopyBytes(out.data() + kGuard + offset, source.data() + sourceOffset, count);
                for (size_t i = 0; i < out.size(); ++i) {
                    // In the front guard this subtraction wraps to a huge value, so inside tests i
                    // as well.
                    size_t at = i - kGuard - offset;
                    bool inside = i >= kGuard + offset && count > 0 && at < size_t(count);
                    ASSERT_EQ(out[i], inside ? source[sourceOffset + at] : kSentinel) << i;
                }
            }
        }
    }
}

TEST(MemoryRoutines, FillBytesAtEveryAlignment) {
    for (int offset = 0; offset < 8; ++offset) {
        for (uint32_t count : {0u, 1u, 3u, 8u, 9u, 31u}) {
            SCOPED_TRACE(std::to_string(offset) + "/" + std::to_string(count));
            std::vector<uint8_t> out(kGuard + 40 + kGuard, kSentinel);
            FillBytes(out.data() + kGuard + offset, 0x5A, count);
            for (size_t i = 0; i < out.size(); ++i) {
                bool inside = i >= kGuard + offset && i < kGuard + offset + count;
                ASSERT_EQ(out[i], inside ? 0x5A : kSentinel) << i;
            }
        }
    }
}

TEST(MemoryRoutines, FillWordsKeepsLowHighOrderOnAnyAddress) {
    for (int offset = 0; offset < 8; ++offset) {
        for (int count : {-3, 0, 1, 2, 3, 4, 5, 9, 20}) {
            SCOPED_TRACE(std::to_string(offset) + "/" + std::to_string(count));
            std::vector<uint8_t> out(kGuard + 48 + kGuard, kSentinel);
            FillWords(out.data() + kGuard + offset, 0x1234, count);
            size_t bytes = count > 0 ? size_t(count) * 2 : 0;
            for (size_t i = 0; i < out.size(); ++i) {
                size_t at = i - kGuard - offset;
                bool inside = i >= kGuard + offset && at < bytes;
                // The order follows the distance from the destination, not the address: with a
                // lead of 7 bytes the first aligned unit starts with 0x12.
                ASSERT_EQ(out[i], inside ? (at % 2 == 0 ? 0x34 : 0x12) : kSentinel) << i;
            }
        }
    }
}

}  // namespace
