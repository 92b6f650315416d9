// Buffered file input and output: the caller's buffer, the buffer-state record, advancing at
// and near the end of the file, seeks, reads and writes.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "mmsystem.h"
#include "testing/temp_dir.h"

namespace {

// Each byte differs from the one before it by 7, and because 7 is odd the pattern repeats only
// after 256 bytes. A buffer filled from the wrong offset therefore shows up in a comparison: byte
// 0 is 3, while byte 128 is 899 mod 256 = 131.
std::vector<uint8_t> Counting(size_t n) {
    std::vector<uint8_t> bytes(n);
    for (size_t i = 0; i < n; ++i) {
        bytes[i] = static_cast<uint8_t>(i * 7 + 3);
    }
    return bytes;
}

class Mmio : public ::testing::Test {
protected:
    // The cast is needed because mmioOpenA takes a non-const LPSTR. No MMIOINFO is passed, so a
    // failure is seen only as a null handle.
    HMMIO Open(const std::string& path, DWORD flags = MMIO_READ) {
        return mmioOpenA(const_cast<LPSTR>(path.c_str()), nullptr, flags);
    }
    fixtures::TempDir dir;
};

TEST_F(Mmio, AdvanceFillsTheCallersBufferAndStopsShortAtTheEnd) {
    const std::vector<uint8_t> data = Counting(250);
    HMMIO h = Open(dir.Write("data.bin", data));
    ASSERT_NE(h, nullptr);
    char buffer[100];
    ASSERT_EQ(mmioSetBuffer(h, buffer, sizeof buffer, 0), 0u);
    MMIOINFO info;
    // The test works on its own copy of the record from here on; mmioAdvance both reads and
    // updates that copy.
    ASSERT_EQ(mmioGetInfo(h, &info, 0), 0u);
    EXPECT_EQ(info.pchBuffer, buffer);
    EXPECT_EQ(info.pchNext, buffer);
    EXPECT_EQ(info.pchEndRead, buffer);  // nothing read yet

    struct Step {
        LONG bufOffset;
        LONG valid;
    };
    // 250 bytes through a 100-byte buffer give two full fills and one of 50. The last two steps
    // show that advancing at the end can be repeated: the offset stays at 250 and the buffer is
    // empty.
    const Step steps[] = {{0, 100}, {100, 100}, {200, 50}, {250, 0}, {250, 0}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.bufOffset);
        ASSERT_EQ(mmioAdvance(h, &info, MMIO_READ), 0u);  // at the end: success, nothing read
        EXPECT_EQ(info.lBufOffset, step.bufOffset);
        EXPECT_EQ(info.pchEndRead - info.pchBuffer, step.valid);
        EXPECT_EQ(info.pchEndWrite, buffer + sizeof buffer);
        EXPECT_EQ(std::memcmp(buffer, data.data() + step.bufOffset, step.valid), 0);
        info.pchNext = info.pchEndRead;  // the caller consumes the buffer itself
    }
    EXPECT_EQ(mmioClose(h, 0), 0u);
}

TEST_F(Mmio, AdvanceContinuesAfterTheBufferNotAfterTheNextPointer) {
    const std::vector<uint8_t> data = Counting(300);
    HMMIO h = Open(dir.Write("data.bin", data));
    char buffer[128];
    mmioSetBuffer(h, buffer, sizeof buffer, 0);
    MMIOINFO info;
    mmioGetInfo(h, &info, 0);
    mmioAdvance(h, &info, MMIO_READ);
    // Ten of 128 bytes are consumed. The next advance still starts at file offset 128, so the 118
    // unread bytes are passed over rather than moved to the front.
    info.pchNext = buffer + 10;  // only partly consumed
    ASSERT_EQ(mmioAdvance(h, &info, MMIO_READ), 0u);
    EXPECT_EQ(info.lBufOffset, 128);
    EXPECT_EQ(static_cast<uint8_t>(buffer[0]), data[128]);
    mmioClose(h, 0);
}

TEST_F(Mmio, SeekReturnsTheNewPositionAndTheBufferRestartsThere) {
    const std::vector<uint8_t> data = Counting(1000);
    HMMIO h = Open(dir.Write("data.bin", data));
    EXPECT_EQ(mmioSeek(h, 0, SEEK_END), 1000);
    EXPECT_EQ(mmioSeek(h, 0, SEEK_SET), 0);
    char buffer[64];
    mmioSetBuffer(h, buffer, sizeof buffer, 0);
    MMIOINFO info;
    mmioGetInfo(h, &info, 0);
    mmioAdvance(h, &info, MMIO_READ);
    info.pchNext = info.pchEndRead;
    // The moved pchNext exists only in the test's copy until mmioSetInfo hands it back. The
    // relative seek below depends on it: 0 + 64 consumed bytes gives position 64.
    ASSERT_EQ(mmioSetInfo(h, &info, 0), 0u);

    EXPECT_EQ(mmioSeek(h, 0, SEEK_CUR), 64);
    EXPECT_EQ(mmioSeek(h, 500, SEEK_SET), 500);
    EXPECT_EQ(mmioSeek(h, -100, SEEK_CUR), 400);
    EXPECT_EQ(mmioSeek(h, -10, SEEK_END), 990);
    // Both failing seeks aim before the start of the file: -1 directly, and 1000 - 2000 = -1000
    // from the end.
    EXPECT_EQ(mmioSeek(h, -1, SEEK_SET), -1);
    EXPECT_EQ(mmioSeek(h, -2000, SEEK_END), -1);
    EXPECT_EQ(mmioSeek(h, 0, SEEK_CUR), 990);  // a failed seek moves nothing

    // The record has to be fetched again, since the old copy still describes the buffer at offset
    // 0. The seek left the buffer empty at 990, so the next advance finds the 10 bytes that remain
    // of 1000.
    mmioGetInfo(h, &info, 0);
    EXPECT_EQ(info.lBufOffset, 990);
    EXPECT_EQ(info.pchEndRead, info.pchBuffer);
    ASSERT_EQ(mmioAdvance(h, &info, MMIO_READ), 0u);
    EXPECT_EQ(info.pchEndRead - info.pchBuffer, 10);
    EXPECT_EQ(static_cast<uint8_t>(buffer[0]), data[990]);
    mmioClose(h, 0);
}

TEST_F(Mmio, ReadWorksWithAndWithoutABuffer) {
    const std::vector<uint8_t> data = Counting(5000);
    const std::string path = dir.Write("data.bin", data);
    // The sizes cover no buffer, one much smaller than the large reads, and one that holds the
    // first two reads but not the whole file. The results must be the same for all three.
    for (LONG bufferSize : {0, 16, 4096}) {
        SCOPED_TRACE(bufferSize);
        HMMIO h = Open(path);
        std::vector<char> buffer(bufferSize ? bufferSize : 1);
        if (bufferSize) {
            mmioSetBuffer(h, buffer.data(), bufferSize, 0);
        }
        std::vector<char> out(3010 + 4000);  // room for every count asked for
        EXPECT_EQ(mmioRead(h, out.data(), 10), 10);
        EXPECT_EQ(mmioRead(h, out.data() + 10, 3000), 3000);
        EXPECT_EQ(mmioRead(h, out.data() + 3010, 4000), 1990);  // short at the end
        // At the end of the file a read gives 0, not -1. Nothing is stored either, so out[0] keeps
        // its value for the comparison that follows.
        EXPECT_EQ(mmioRead(h, out.data(), 1), 0);
        EXPECT_EQ(std::memcmp(out.data(), data.data(), 5000), 0);
        EXPECT_EQ(mmioSeek(h, 0, SEEK_CUR), 5000);
        mmioClose(h, 0);
    }
}

TEST_F(Mmio, WriteCreatesAndBufferedWritesAreFlushed) {
    const std::string path = dir.File("out.bin");
    HMMIO h = Open(path, MMIO_WRITE | MMIO_CREATE);
    ASSERT_NE(h, nullptr);
    // These six bytes are written without a buffer, so the buffer set next has to start at file
    // offset 6 for the two parts to join up.
    EXPECT_EQ(mmioWrite(h, "hello ", 6), 6);
    char buffer[8];
    mmioSetBuffer(h, buffer, sizeof buffer, 0);
    MMIOINFO info;
    mmioGetInfo(h, &info, 0);
    for (const char* p = "world, buffered"; *p; ++p) {
        if (info.pchNext == info.pchEndWrite) {
            // The characters are stored straight through pchNext, so the caller has to report them
            // with MMIO_DIRTY, or the advance has no reason to write them. The 15 characters fill
            // the 8-byte buffer once; the other 7 are left for the close.
            info.dwFlags |= MMIO_DIRTY;
            ASSERT_EQ(mmioAdvance(h, &info, MMIO_WRITE), 0u);
        }
        *info.pchNext++ = *p;
    }
    info.dwFlags |= MMIO_DIRTY;
    // Hands back the final pchNext and the dirty flag. mmioClose takes no record, so it can learn
    // of the last 7 characters only this way.
    mmioSetInfo(h, &info, 0);
    EXPECT_EQ(mmioClose(h, 0), 0u);  // closing writes the rest
    std::vector<uint8_t> written = fixtures::ReadFileBytes(path);
    EXPECT_EQ(std::string(written.begin(), written.end()), "hello world, buffered");

    HMMIO reader = Open(path);
    EXPECT_EQ(mmioWrite(reader, "x", 1), -1);  // opened for reading only
    mmioClose(reader, 0);
}

TEST_F(Mmio, MissingFilesFolderAndBadHandlesFail) {
    MMIOINFO info = {};
    std::string missing = dir.File("missing.bin");
    // A record is passed here because the error code comes back in its wErrorRet.
    EXPECT_EQ(mmioOpenA(const_cast<LPSTR>(missing.c_str()), &info, MMIO_READ), nullptr);
    EXPECT_EQ(info.wErrorRet, static_cast<UINT>(MMIOERR_FILENOTFOUND));
    EXPECT_EQ(Open(dir.path()), nullptr);
    EXPECT_EQ(mmioOpenA(nullptr, nullptr, MMIO_READ), nullptr);

    HMMIO h = Open(dir.Write("a.bin", Counting(4)));
    // The file was opened without a buffer, so there is nothing to advance.
    EXPECT_EQ(mmioAdvance(h, nullptr, MMIO_READ), static_cast<MMRESULT>(MMIOERR_UNBUFFERED));
    EXPECT_EQ(mmioClose(h, 0), 0u);
    EXPECT_EQ(mmioClose(h, 0), static_cast<MMRESULT>(MMSYSERR_INVALHANDLE));
    char byte;
    EXPECT_EQ(mmioRead(h, &byte, 1), -1);
    EXPECT_EQ(mmioSeek(h, 0, SEEK_SET), -1);
}

TEST_F(Mmio, RecordPointersOutsideTheBufferAreRefused) {
    HMMIO h = Open(dir.Write("a.bin", Counting(64)));
    char buffer[16];
    mmioSetBuffer(h, buffer, sizeof buffer, 0);
    MMIOINFO info;
    mmioGetInfo(h, &info, 0);
    char elsewhere[4];
    // This points into another array, so it is no position within the buffer. mmioAdvance takes
    // the caller's record as well and has to refuse it just as mmioSetInfo does.
    info.pchNext = elsewhere;
    EXPECT_EQ(mmioSetInfo(h, &info, 0), static_cast<MMRESULT>(MMSYSERR_INVALPARAM));
    EXPECT_NE(mmioAdvance(h, &info, MMIO_READ), 0u);
    mmioClose(h, 0);
}

}  // namespace
