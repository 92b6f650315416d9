// mFile over disk files and memory blocks: buffer sizes, the window, Refill with the wrap area,
// Read, Seek, Write, SetBuffer, the reports and destruction.
#include "engine/file/file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "headless/headless.h"
#include "kernel32/global_memory.h"
#include "testing/riff_writer.h"
#include "testing/temp_dir.h"

namespace {

// An mFile that is closed when it goes (tests that are not about the destructor's warning).
struct ScopedFile : mFile {
    // Closing here, before the base destructor runs, means that destructor finds the file already
    // closed and shows no box. It also covers tests that a failed ASSERT leaves early.
    ~ScopedFile() override { Close(); }
};

// Box indexes in the tests count from 0, so each test relies on starting with an empty list.
const std::vector<headless::MessageBoxRecord>& Boxes() {
    return headless::Current()->MessageBoxes();
}

// The i / 251 term keeps the bytes from repeating every 256: byte 0 is 0, but byte 256 is 1792 +
// 1, which is 1 as a byte. Byte 8192 is 32, so data taken one whole buffer too early or too late
// does not compare equal.
std::vector<uint8_t> Pattern(size_t size) {
    std::vector<uint8_t> bytes(size);
    for (size_t i = 0; i < size; ++i) {
        bytes[i] = uint8_t(i * 7 + i / 251);
    }
    return bytes;
}

// The boxes show at most the first 40 characters of a path, while temporary directories can make
// paths longer. Shorter text comes back whole.
std::string Cut(const std::string& text) {
    return text.substr(0, 40);
}

void ExpectBox(size_t index, const char* title, const std::string& text,
               host::MessageIcon icon = host::MessageIcon::Stop) {
    // Guards the indexing below. A failed ASSERT returns from this helper only, so the calling
    // test still goes on.
    ASSERT_LT(index, Boxes().size());
    EXPECT_EQ(Boxes()[index].title, title);
    EXPECT_EQ(Boxes()[index].text, text);
    EXPECT_EQ(Boxes()[index].icon, icon);
}

TEST(FileSizes, RoundingDefaultsAndClose) {
    ScopedFile file;
    EXPECT_EQ(file.state, &file.fileState);
    EXPECT_EQ(file.state->bufferSize, 8192u);
    EXPECT_EQ(file.state->wrapSize, 2048u);
    // A size of 0 leaves the buffer at its default, and a wrap size of 5 is rounded up to 8.
    file.SetBufferSizes(0, 5);
    EXPECT_EQ(file.state->bufferSize, 8192u);
    EXPECT_EQ(file.state->wrapSize, 8u);

    std::vector<uint8_t> data = Pattern(10);
    file.OpenMemory(data.data(), LONG(data.size()));
    file.SetBufferSizes(100, 100);  // ignored while open
    EXPECT_EQ(file.state->bufferSize, 8192u);
    EXPECT_EQ(file.state->wrapSize, 8u);
    file.Close();
    // Close puts the default sizes back, the wrap area going from 8 to 2048, so special sizes have
    // to be set again before each Open.
    EXPECT_EQ(file.state->bufferSize, 8192u);
    EXPECT_EQ(file.state->wrapSize, 2048u);
    EXPECT_EQ(file.state->isOpen, 0u);
}

TEST(FileOpen, OneBlockHoldsNameRecordWrapAndBuffer) {
    fixtures::TempDir dir;
    const std::string disk = dir.Write("open.bin", Pattern(300));
    // Counted after the directory and the disk file exist, so the difference below comes from the
    // mFile alone.
    size_t blocks = hosted::GlobalBlockCount();
    ScopedFile file;
    ASSERT_EQ(file.Open(disk.c_str(), 0), 1);
    EXPECT_EQ(hosted::GlobalBlockCount(), blocks + 1);
    const FileState& s = *file.state;
    EXPECT_EQ(s.isOpen, 1u);
    EXPECT_EQ(s.size, 300);
    EXPECT_STREQ(s.name, disk.c_str());
    EXPECT_EQ(s.flags, 0u);
    // The record starts at the first aligned address after the name and its NUL. With a
    // 20-character path and an alignment of 8, the 21 bytes round up to 24.
    EXPECT_EQ(reinterpret_cast<BYTE*>(s.ioInfo),
              reinterpret_cast<BYTE*>(s.name) +
                  ((disk.size() + 1 + alignof(MMIOINFO) - 1) & ~(alignof(MMIOINFO) - 1)));
    EXPECT_EQ(s.wrapArea, reinterpret_cast<BYTE*>(s.ioInfo) + sizeof(MMIOINFO));
    // The wrap area ends exactly where the buffer begins. A tail kept there therefore runs on into
    // newly read bytes without a gap.
    EXPECT_EQ(s.bufferStart, s.wrapArea + 2048);
    EXPECT_EQ(s.bufferLimit, s.bufferStart + 8192);
    EXPECT_EQ(GlobalSize(file.memory), size_t(s.bufferLimit - reinterpret_cast<BYTE*>(s.name)));
    // An empty window: all pointers at bufferLimit.
    EXPECT_EQ(s.cursor, s.bufferLimit);
    EXPECT_EQ(s.windowStart, s.bufferLimit);
    EXPECT_EQ(s.windowEnd, s.bufferLimit);
    file.Close();
    // Close frees the block, and the name, record and both areas go with it, so pointers taken
    // from the state must not be used afterwards.
    EXPECT_EQ(hosted::GlobalBlockCount(), blocks);
    EXPECT_TRUE(Boxes().empty());
}

TEST(FileOpen, FailuresReportAndLeaveTheFileClosed) {
    const std::string missing = "/nonexistent/velmora/missing.flc";
    ScopedFile file;
    EXPECT_EQ(file.Open(missing.c_str(), 0), 0);
    // The failed Open returns 0 and still leaves a usable closed object: size 0, no memory block,
    // ready for the second attempt below.
    ExpectBox(0, "mFile", "File open error:" + Cut(missing));
    EXPECT_EQ(file.state->isOpen, 0u);
    EXPECT_EQ(file.state->size, 0);
    EXPECT_EQ(file.memory, nullptr);

    fixtures::TempDir dir;
    const std::string disk = dir.Write("oom.bin", Pattern(10));
    size_t blocks = hosted::GlobalBlockCount();
    // The disk file exists this time, so Open gets as far as needing its block. The unchanged
    // block count shows that nothing is left behind.
    hosted::FailAllocationAfter(1);
    EXPECT_EQ(file.Open(disk.c_str(), 0), 0);
    // Index 1, because the box of the first failure is still in the list.
    ExpectBox(1, "mFile", "Out of memory:" + Cut(disk));
    EXPECT_EQ(file.state->isOpen, 0u);
    EXPECT_EQ(hosted::GlobalBlockCount(), blocks);
}

// The failure values differ by method: 0 from Read and Write, a null pointer from Refill and -1
// from Seek. Refill reports with the text of Read, so the first two boxes are alike.
TEST(FileClosed, EveryOperationReports) {
    ScopedFile file;
    char byte = 0;
    EXPECT_EQ(file.Read(&byte, 1), 0);
    EXPECT_EQ(file.Refill(nullptr), nullptr);
    EXPECT_EQ(file.Seek(0, 0), -1);
    EXPECT_EQ(file.Write(&byte, 1), 0);
    ASSERT_EQ(Boxes().size(), 4u);
    ExpectBox(0, "mFile", "File read error");
    ExpectBox(1, "mFile", "File read error");
    ExpectBox(2, "mFile", "File seek error");
    ExpectBox(3, "mFile", "File write error");
}

TEST(FileRead, ExactBufferThenShortThenEnd) {
    std::vector<uint8_t> data = Pattern(8192);
    fixtures::TempDir dir;
    const std::string disk = dir.Write("8192.bin", data);
    ScopedFile file;
    ASSERT_EQ(file.Open(disk.c_str(), 0), 1);
    std::vector<uint8_t> out(8192);
    // The file is exactly one buffer long, so the first refill fills the window completely and
    // gives no hint that the data has ended.
    EXPECT_EQ(file.Read(out.data(), 8192), 8192);
    EXPECT_EQ(out, data);
    EXPECT_EQ(file.Read(out.data(), 1), 0);
    // The refill brought nothing: a final, empty window.
    EXPECT_EQ(file.state->windowStart, file.state->windowEnd);
    // A windowEnd short of bufferLimit marks a window after which nothing more comes. That is how
    // the next Read can answer -1 at once, while the Read that had to try a refill gave 0.
    EXPECT_NE(file.state->windowEnd, file.state->bufferLimit);
    EXPECT_EQ(file.Read(out.data(), 1), -1);
    // Neither of the reads at the end moved the position.
    EXPECT_EQ(file.state->position, 8192);
    file.Close();
    EXPECT_TRUE(Boxes().empty());
}

TEST(FileRead, AcrossARefillKeepsThePosition) {
    std::vector<uint8_t> data = Pattern(20000);
    fixtures::TempDir dir;
    const std::string disk = dir.Write("20000.bin", data);
    ScopedFile file;
    ASSERT_EQ(file.Open(disk.c_str(), 0), 1);
    // The window is still empty, so this seek moves the platform's file position and the first
    // refill starts at byte 100. Its 8192 bytes cannot satisfy the read of 10000, which forces a
    // second refill in the middle of the copy.
    EXPECT_EQ(file.Seek(100, 0), 100);
    std::vector<uint8_t> out(10000);
    EXPECT_EQ(file.Read(out.data(), 10000), 10000);
    EXPECT_TRUE(std::equal(out.begin(), out.end(), data.begin() + 100));
    EXPECT_EQ(file.state->position, 10100);
    // A relative seek by 0 moves nothing and returns the current position, 100 + 10000.
    EXPECT_EQ(file.Seek(0, 1), 10100);
    EXPECT_EQ(file.CursorPosition(), 10100);
    file.Close();
}

TEST(FileRead, SmallBuffersGiveTheSameBytes) {
    std::vector<uint8_t> data = Pattern(1000);
    fixtures::TempDir dir;
    const std::string disk = dir.Write("small.bin", data);
    // The counts sit around the buffer size of 16: 1 and 15 make up one buffer, 16 is a whole one,
    // 17 crosses by a byte and 500 spans many. The first ten add up to 751, so the last read asks
    // for 400 and gets the remaining 249.
    const LONG reads[] = {1, 15, 16, 17, 3, 100, 33, 64, 2, 500, 400};
    ScopedFile file;
    // The sizes have to be set before Open, since they are ignored while a file is open.
    file.SetBufferSizes(16, 8);
    ASSERT_EQ(file.Open(disk.c_str(), 0), 1);
    size_t at = 0;
    for (LONG count : reads) {
        SCOPED_TRACE(count);
        std::vector<uint8_t> out(size_t(count), 0xEE);
        LONG expected = LONG(std::min<size_t>(size_t(count), data.size() - at));
        // An ASSERT, because a wrong count would put `at` off for all the reads that follow.
        ASSERT_EQ(file.Read(out.data(), count), expected == 0 ? -1 : expected);
        ASSERT_TRUE(std::equal(out.begin(), out.begin() + expected, data.begin() + LONG(at)));
        at += size_t(expected);
        EXPECT_EQ(file.state->position, LONG(at));
    }
    file.Close();
}

TEST(FileMemory, ReadsAndSeeksInsideTheBlock) {
    std::vector<uint8_t> data = Pattern(50);
    ScopedFile file;
    EXPECT_EQ(file.OpenMemory(data.data(), 50), 1);
    EXPECT_EQ(file.state->flags, DWORD(kFileMemoryBlock));
    EXPECT_EQ(file.state->name, nullptr);
    // The limit is one byte past the end of the data, so windowEnd at 50 never equals it. The
    // block thus looks like a final window and no refill is tried.
    EXPECT_EQ(file.state->bufferLimit, data.data() + 51);
    std::vector<uint8_t> out(64);
    EXPECT_EQ(file.Read(out.data(), 30), 30);
    // Only 20 of the 30 bytes are left. This short read returns what there is, and the next one
    // returns -1.
    EXPECT_EQ(file.Read(out.data(), 30), 20);
    EXPECT_TRUE(std::equal(out.begin(), out.begin() + 20, data.begin() + 30));
    EXPECT_EQ(file.state->position, 50);
    EXPECT_EQ(file.Read(out.data(), 1), -1);

    // The size itself is a valid target and leaves the cursor at the window's end; 51 below is the
    // first one refused.
    EXPECT_EQ(file.Seek(50, 0), 50);
    EXPECT_EQ(file.state->cursor, file.state->windowEnd);
    // Origin 2 counts from the end, 50 - 4 = 46, and origin 1 from the cursor, 46 + 2 = 48.
    EXPECT_EQ(file.Seek(-4, 2), 46);
    EXPECT_EQ(file.state->cursor, data.data() + 46);
    EXPECT_EQ(file.Seek(2, 1), 48);
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(file.Seek(51, 0), -1);
    EXPECT_EQ(file.Seek(-1, 0), -1);
    ASSERT_EQ(Boxes().size(), 2u);
    ExpectBox(0, "mFile", "File seek error");
    // Both refused seeks left the cursor where the last good one had put it.
    EXPECT_EQ(file.state->cursor, data.data() + 48);
    EXPECT_EQ(file.Refill(file.state->cursor), data.data() + 48);  // nothing more can come
    // A memory block refuses writing with -1, whereas a closed file returns 0.
    EXPECT_EQ(file.Write(data.data(), 1), -1);
    file.Close();
}

// A null pointer or a negative length opens as data of size 0 instead of failing. The readers then
// give their ordinary end or not-found results, without a box.
TEST(FileMemory, WithoutABlockTheDataIsEmpty) {
    const char* const table[] = {"SPEED", ""};
    std::vector<uint8_t> data = Pattern(8);
    struct Case {
        const void* data;
        // The null pointer with length 10 shows that the length does not count without data.
        LONG length;
    } cases[] = {{nullptr, 0}, {nullptr, 10}, {data.data(), -5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        ScopedFile file;
        EXPECT_EQ(file.OpenMemory(c.data, c.length), 1);
        EXPECT_EQ(file.state->size, 0);
        // The cursor is non-null even here, so callers can form spans from it without a special
        // case.
        EXPECT_NE(file.state->cursor, nullptr);
        EXPECT_EQ(file.ValidBytes(), 0);
        EXPECT_FALSE(file.EnsureBytes(1));
        std::vector<uint8_t> out(4, 0xEE);
        EXPECT_EQ(file.Read(out.data(), 4), -1);
        // The read at the end leaves the caller's bytes as they were.
        EXPECT_EQ(out, std::vector<uint8_t>(4, 0xEE));
        EXPECT_EQ(file.OpenRiff(FourCC("WAVE")), 0);
        EXPECT_EQ(file.FindChunk(FourCC("data")), 0);
        EXPECT_EQ(file.ReadKeyword(table), -1);
        EXPECT_EQ(file.Seek(0, 0), 0);
        EXPECT_TRUE(Boxes().empty());
    }
    EXPECT_EQ(data, Pattern(8));
}

TEST(FileRefill, KeepsTheTailInFrontOfTheBuffer) {
    std::vector<uint8_t> data = Pattern(20000);
    fixtures::TempDir dir;
    const std::string disk = dir.Write("keep.bin", data);
    ScopedFile file;
    ASSERT_EQ(file.Open(disk.c_str(), 0), 1);
    ASSERT_EQ(file.Seek(8000, 0), 8000);  // an empty window: Seek goes to the platform
    // Refill with null keeps nothing, so the window now covers file positions 8000 to 16192.
    BYTE* cursor = file.Refill(nullptr);
    EXPECT_EQ(file.ValidBytes(), 8192);
    ASSERT_EQ(file.Seek(8000 + 8000, 0), 16000);  // inside the window, 192 bytes left
    cursor = file.Refill(file.state->cursor);
    const FileState& s = *file.state;
    // The 192 unread bytes go directly in front of the buffer, and the 3808 bytes from 16192 to
    // the end of the file follow at bufferStart. Together they make the 4000 valid bytes checked
    // below.
    EXPECT_EQ(cursor, s.bufferStart - 192);
    EXPECT_EQ(s.windowStart, cursor);
    // windowPosition is the file position of windowStart, so it has to count the kept bytes too:
    // 16192 - 192.
    EXPECT_EQ(s.windowPosition, 16000);
    EXPECT_EQ(s.position, 16000);
    EXPECT_EQ(file.ValidBytes(), 4000);
    EXPECT_TRUE(std::equal(cursor, cursor + 4000, data.begin() + 16000));
    EXPECT_TRUE(Boxes().empty());
}

TEST(FileRefill, KeepingMoreThanTheWrapAreaReports) {
    std::vector<uint8_t> data = Pattern(20000);
    fixtures::TempDir dir;
    const std::string disk = dir.Write("wrap.bin", data);
    ScopedFile file;
    ASSERT_EQ(file.Open(disk.c_str(), 0), 1);
    BYTE byte;
    // Reading one byte loads the window, so the seek below stays inside it and leaves a tail to
    // keep. On an empty window it would go to the platform and leave none.
    ASSERT_EQ(file.Read(&byte, 1), 1);
    ASSERT_EQ(file.Seek(8192 - 3000, 0), 5192);
    // The tail is 8192 - 5192 = 3000 bytes, more than the 2048 of the wrap area. Refill reports
    // this, drops the tail and goes on with the next bytes of the file, so the cursor jumps from
    // 5192 to 8192.
    BYTE* cursor = file.Refill(file.state->cursor);
    ExpectBox(0, "mFile", "Value out of range:Wrap Block");
    EXPECT_EQ(cursor, file.state->bufferStart);  // nothing kept
    EXPECT_EQ(file.state->windowPosition, 8192);
    EXPECT_EQ(*cursor, data[8192]);
}

TEST(FileRefill, TailStartingInTheWrapAreaMovesSafely) {
    // Near the end of the file the second refill keeps a tail that began in the wrap area, so
    // the bytes overlap the place they move to.
    std::vector<uint8_t> data = Pattern(8192 + 50);
    fixtures::TempDir dir;
    const std::string disk = dir.Write("overlap.bin", data);
    ScopedFile file;
    ASSERT_EQ(file.Open(disk.c_str(), 0), 1);
    file.Refill(nullptr);
    file.Seek(8100, 0);
    file.Refill(file.state->cursor);  // keeps 92, brings the last 50: [bufferStart - 92, +50)
    ASSERT_EQ(file.ValidBytes(), 142);
    // The tail moves from [bufferStart - 92, bufferStart + 50) to [bufferStart - 142,
    // bufferStart). The two ranges share 92 bytes, so the copy has to cope with overlap.
    BYTE* cursor = file.Refill(file.state->windowStart);  // keeps all 142
    EXPECT_EQ(cursor, file.state->bufferStart - 142);
    // No new bytes came, so the window still stands for the same part of the file, although it
    // moved in memory.
    EXPECT_EQ(file.state->windowPosition, 8100);
    ASSERT_EQ(file.ValidBytes(), 142);
    EXPECT_TRUE(std::equal(cursor, cursor + 142, data.begin() + 8100));
    EXPECT_TRUE(Boxes().empty());
}

TEST(FileEnsure, StopsAtTheValidBytes) {
    std::vector<uint8_t> data = Pattern(8195);
    fixtures::TempDir dir;
    const std::string disk = dir.Write("ensure.bin", data);
    ScopedFile file;
    ASSERT_EQ(file.Open(disk.c_str(), 0), 1);
    ASSERT_EQ(file.Seek(8190, 0), 8190);
    // Only the bytes 8190 to 8194 remain. A false result still leaves those 5 in the window and
    // the file position unchanged, so a caller can use what is there.
    EXPECT_FALSE(file.EnsureBytes(8));
    EXPECT_EQ(file.ValidBytes(), 5);
    EXPECT_EQ(file.CursorPosition(), 8190);
    EXPECT_TRUE(file.EnsureBytes(5));
    EXPECT_EQ(*file.state->cursor, data[8190]);

    std::vector<uint8_t> block = Pattern(6);
    ScopedFile memory;
    memory.OpenMemory(block.data(), 6);
    // A memory block answers in the same way, with no refill to try.
    EXPECT_FALSE(memory.EnsureBytes(8));
    EXPECT_EQ(memory.ValidBytes(), 6);
    EXPECT_TRUE(memory.EnsureBytes(6));
}

TEST(FileWrite, WritesThroughThePlatform) {
    fixtures::TempDir dir;
    const std::string disk = dir.Write("write.bin", std::vector<uint8_t>());
    std::vector<uint8_t> data = Pattern(300);
    ScopedFile file;
    ASSERT_EQ(file.Open(disk.c_str(), MMIO_CREATE | MMIO_WRITE), 1);
    EXPECT_EQ(file.Write(data.data(), 200), 200);
    EXPECT_EQ(file.state->position, 200);
    // The size follows the writes as they extend the file: 200 after the first, 300 after the
    // second, which goes on where the first ended.
    EXPECT_EQ(file.state->size, 200);
    EXPECT_EQ(file.Write(data.data() + 200, 100), 100);
    EXPECT_EQ(file.state->size, 300);
    file.Close();

    // Opening the same object again for reading shows that the bytes reached the disk, and that a
    // closed mFile can be reused.
    ASSERT_EQ(file.Open(disk.c_str(), 0), 1);
    EXPECT_EQ(file.state->size, 300);
    std::vector<uint8_t> out(300);
    EXPECT_EQ(file.Read(out.data(), 300), 300);
    EXPECT_EQ(out, data);
    file.Close();
    EXPECT_TRUE(Boxes().empty());
}

TEST(FileSetBuffer, ReadsARecordIntoTheCallersMemory) {
    std::vector<uint8_t> data = Pattern(5000);
    fixtures::TempDir dir;
    const std::string disk = dir.Write("setbuffer.bin", data);
    ScopedFile file;
    ASSERT_EQ(file.Open(disk.c_str(), 0), 1);
    std::vector<uint8_t> head(1000);
    ASSERT_EQ(file.Read(head.data(), 1000), 1000);

    std::vector<uint8_t> record(300, 0xEE);
    // The own buffer still holds 4000 unread bytes. They are dropped and the platform goes back to
    // position 1000, so the next refill puts bytes 1000 to 1299 into the record.
    file.SetBuffer(record.data(), 300, 0);
    EXPECT_EQ(file.state->bufferStart, record.data());
    EXPECT_EQ(file.state->cursor, record.data() + 300);  // empty window
    file.Refill(nullptr);
    EXPECT_EQ(file.ValidBytes(), 300);
    EXPECT_TRUE(std::equal(record.begin(), record.end(), data.begin() + 1000));
    // Moving the cursor by hand is how a caller consumes bytes it has used in place; the position
    // below, 1300, follows from it.
    file.state->cursor += 300;  // the record is consumed
    // A null buffer brings back the file's own one, with its full 8192 bytes.
    file.SetBuffer(nullptr, 0, 0);
    EXPECT_EQ(file.state->bufferLimit - file.state->bufferStart, 8192);
    EXPECT_EQ(file.CursorPosition(), 1300);
    ASSERT_EQ(file.Read(head.data(), 10), 10);
    EXPECT_TRUE(std::equal(head.begin(), head.begin() + 10, data.begin() + 1300));

    // An unconsumed window: the platform goes back to the cursor.
    file.SetBuffer(record.data(), 100, 0);
    file.Refill(nullptr);
    EXPECT_TRUE(std::equal(record.begin(), record.begin() + 100, data.begin() + 1310));
    // The refill had taken the platform to 1410, but the cursor still stood at 1310. The switch
    // goes by the cursor, so the 100 unread bytes are read again.
    file.SetBuffer(nullptr, 0, 0);
    EXPECT_EQ(file.CursorPosition(), 1310);
    ASSERT_EQ(file.Read(head.data(), 10), 10);
    EXPECT_TRUE(std::equal(head.begin(), head.begin() + 10, data.begin() + 1310));
    file.Close();
    EXPECT_TRUE(Boxes().empty());
}

TEST(FileDestroy, AnOpenFileWarnsAndCloses) {
    fixtures::TempDir dir;
    const std::string disk = dir.Write("open.flc", Pattern(10));
    size_t blocks = hosted::GlobalBlockCount();
    {
        // A plain mFile in its own scope, so that its destructor runs on an open file before the
        // checks below.
        mFile file;
        ASSERT_EQ(file.Open(disk.c_str(), 0), 1);
    }
    // The warning has the exclamation icon, unlike the stop icon of the errors, and the destructor
    // still frees the block.
    ExpectBox(0, "mFile", "File not closed:" + Cut(disk), host::MessageIcon::Exclamation);
    EXPECT_EQ(hosted::GlobalBlockCount(), blocks);
}

}  // namespace
