// RIFF navigation over fixtures written by RiffWriter, from memory blocks and from disk files,
// including damaged sizes, truncated headers and nesting deeper than the container stack.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/file/file.h"
#include "headless/headless.h"
#include "testing/riff_writer.h"
#include "testing/temp_dir.h"

namespace {

using fixtures::RiffWriter;

// An mFile that is closed when it goes (tests that are not about the destructor's warning).
struct ScopedFile : mFile {
    ~ScopedFile() override { Close(); }
};

const std::vector<headless::MessageBoxRecord>& Boxes() {
    return headless::Current()->MessageBoxes();
}

// Opens the same bytes as a memory block or as a disk file.
class RiffSource {
public:
    RiffSource(std::vector<uint8_t> bytes, bool disk) : bytes_(std::move(bytes)) {
        if (disk) {
            dir_ = std::make_unique<fixtures::TempDir>();
            path_ = dir_->Write("riff.bin", bytes_);
        }
    }
    void Open(mFile& file) {
        if (dir_) {
            ASSERT_EQ(file.Open(path_.c_str(), 0), 1);
        } else {
            ASSERT_EQ(file.OpenMemory(bytes_.data(), LONG(bytes_.size())), 1);
        }
    }
    const char* Name() const { return dir_ ? "disk" : "memory"; }

private:
    std::vector<uint8_t> bytes_;
    std::unique_ptr<fixtures::TempDir> dir_;
    std::string path_;
};

std::vector<uint8_t> WaveFixture() {
    RiffWriter w("WAVE");
    w.Chunk("fmt ", std::string("0123456789abcdef"));
    w.BeginList("INFO").Chunk("INAM", std::string("name")).End();
    w.Chunk("data", std::string("odd!!"));  // 5 bytes and a pad byte
    w.Chunk("smpl", std::string("xy"));
    return w.Bytes();
}

TEST(FileRiff, WaveNavigation) {
    for (bool disk : {false, true}) {
        RiffSource source(WaveFixture(), disk);
        SCOPED_TRACE(source.Name());
        ScopedFile file;
        source.Open(file);
        EXPECT_EQ(file.OpenRiff(FourCC("AVI ")), 0);
        EXPECT_EQ(file.CursorPosition(), 0);  // the form type does not match: unmoved
        ASSERT_EQ(file.OpenRiff(FourCC("WAVE")), 1);
        EXPECT_EQ(file.CursorPosition(), 12);
        EXPECT_EQ(file.level, 0);
        EXPECT_EQ(file.limits[0], DWORD(file.state->size));

        ASSERT_EQ(file.FindChunk(FourCC("fmt ")), 1);
        EXPECT_EQ(file.chunkSize, 16u);
        EXPECT_EQ(file.chunkEnd, 12u + 8 + 16);
        char format[17] = {};
        EXPECT_EQ(file.Read(format, 16), 16);
        EXPECT_STREQ(format, "0123456789abcdef");
        EXPECT_EQ(file.LeaveChunk(), 36);

        ASSERT_EQ(file.FindChunk(FourCC("data")), 1);  // passes the INFO list whole
        EXPECT_EQ(file.chunkSize, 5u);
        LONG dataStart = file.CursorPosition();
        EXPECT_EQ(file.chunkEnd, DWORD(dataStart + 6));  // rounded up to even
        EXPECT_EQ(file.LeaveChunk(), dataStart + 6);
        ASSERT_EQ(file.FindChunk(FourCC("smpl")), 1);
        file.LeaveChunk();
        EXPECT_EQ(file.FindChunk(FourCC("zzzz")), 0);
        EXPECT_EQ(file.CursorPosition(), file.state->size);
        file.Close();
    }
    EXPECT_TRUE(Boxes().empty());
}

std::vector<uint8_t> AviFixture() {
    RiffWriter w("AVI ");
    w.BeginList("hdrl");
    w.Chunk("avih", std::string(56, 'a'));
    w.BeginList("strl").Chunk("strh", std::string(64, 'h')).Chunk("strf", std::string(40, 'f'));
    w.End().End();
    w.Chunk("want", std::string("after the list"));
    w.BeginList("INFO").Chunk("ISFT", std::string("writer")).End();
    w.BeginList("movi").Chunk("00dc", std::string("frame")).End();
    return w.Bytes();
}

TEST(FileRiff, NestedListsAndContainerEnds) {
    for (bool disk : {false, true}) {
        RiffSource source(AviFixture(), disk);
        SCOPED_TRACE(source.Name());
        ScopedFile file;
        source.Open(file);
        ASSERT_EQ(file.OpenRiff(FourCC("AVI ")), 1);
        ASSERT_EQ(file.FindList(FourCC("hdrl")), 1);
        EXPECT_EQ(file.level, 1);
        DWORD hdrlEnd = file.limits[1];
        ASSERT_EQ(file.FindChunk(FourCC("avih")), 1);
        EXPECT_EQ(file.chunkSize, 56u);
        file.LeaveChunk();
        ASSERT_EQ(file.FindList(FourCC("strl")), 1);
        EXPECT_EQ(file.level, 2);
        ASSERT_EQ(file.FindChunk(FourCC("strh")), 1);
        file.LeaveChunk();
        ASSERT_EQ(file.FindChunk(FourCC("strf")), 1);
        EXPECT_EQ(file.chunkSize, 40u);
        EXPECT_EQ(file.LeaveList(), LONG(hdrlEnd));  // strl ends where hdrl ends
        EXPECT_EQ(file.level, 1);

        // An id absent from the list stops at the list's end: the chunk after it is not seen.
        EXPECT_EQ(file.LeaveList(), LONG(hdrlEnd));
        EXPECT_EQ(file.level, 0);
        ASSERT_EQ(file.FindList(FourCC("hdrl")), 0);
        file.Seek(12, 0);
        ASSERT_EQ(file.FindList(FourCC("hdrl")), 1);
        EXPECT_EQ(file.FindChunk(FourCC("want")), 0);
        EXPECT_EQ(file.CursorPosition(), LONG(hdrlEnd));
        EXPECT_EQ(file.LeaveList(), LONG(hdrlEnd));
        ASSERT_EQ(file.FindChunk(FourCC("want")), 1);
        file.LeaveChunk();

        // The INFO list comes first and is skipped whole.
        ASSERT_EQ(file.FindList(FourCC("movi")), 1);
        ASSERT_EQ(file.FindChunk(FourCC("00dc")), 1);
        EXPECT_EQ(file.chunkSize, 5u);
        file.LeaveChunk();
        EXPECT_EQ(file.NextChunk(), 0);
        EXPECT_EQ(file.CursorPosition(), file.state->size);
        file.Close();
    }
    EXPECT_TRUE(Boxes().empty());
}

TEST(FileRiff, HugeSizesDoNotWrapRound) {
    // With 32-bit arithmetic these sizes bring the next chunk back to (or before) the
    // chunk itself and the search never ends.
    for (DWORD size : {0xFFFFFFF8u, 0xFFFFFFFFu, 0xFFFFFFF0u, 0x7FFFFFFFu}) {
        SCOPED_TRACE(size);
        RiffWriter w("WAVE");
        w.Chunk("fmt ", std::string(16, 'f'));
        size_t sizeField = w.Offset() + 4;
        w.Chunk("JUNK", std::string(8, 'j'));
        w.Chunk("data", std::string(4, 'd'));
        std::vector<uint8_t> bytes = w.Bytes();
        RiffWriter::Patch32(bytes, sizeField, size);
        RiffWriter::Patch32(bytes, 4, 0xFFFFFFFFu);  // the RIFF size too
        ScopedFile file;
        file.OpenMemory(bytes.data(), LONG(bytes.size()));
        ASSERT_EQ(file.OpenRiff(FourCC("WAVE")), 1);
        EXPECT_EQ(file.limits[0], DWORD(bytes.size()));  // a RIFF end past the data ends there
        EXPECT_EQ(file.FindChunk(FourCC("data")), 0);
        EXPECT_EQ(file.CursorPosition(), LONG(bytes.size()));
        file.Seek(12 + 24, 0);
        ASSERT_EQ(file.FindChunk(FourCC("JUNK")), 1);
        EXPECT_EQ(file.chunkSize, size);
        EXPECT_EQ(file.chunkEnd, DWORD(bytes.size()));
        EXPECT_EQ(file.LeaveChunk(), LONG(bytes.size()));
        EXPECT_TRUE(Boxes().empty());
    }
}

TEST(FileRiff, AChunkPastItsListEndsTheList) {
    RiffWriter w("AVI ");
    w.BeginList("hdrl");
    size_t sizeField = w.Offset() + 4;
    w.Chunk("avih", std::string(8, 'a'));
    w.Chunk("strh", std::string(8, 'h'));
    w.End();
    w.Chunk("idx1", std::string(8, 'i'));
    std::vector<uint8_t> bytes = w.Bytes();
    RiffWriter::Patch32(bytes, sizeField, 1000);  // avih claims to run far past hdrl
    ScopedFile file;
    file.OpenMemory(bytes.data(), LONG(bytes.size()));
    ASSERT_EQ(file.OpenRiff(FourCC("AVI ")), 1);
    ASSERT_EQ(file.FindList(FourCC("hdrl")), 1);
    DWORD listEnd = file.limits[1];
    EXPECT_EQ(listEnd, 12u + 8 + 4 + 16 + 16);
    ASSERT_EQ(file.FindChunk(FourCC("avih")), 1);
    EXPECT_EQ(file.chunkSize, 1000u);
    EXPECT_EQ(file.chunkEnd, listEnd);
    EXPECT_EQ(file.LeaveChunk(), LONG(listEnd));
    file.Seek(12 + 12, 0);
    EXPECT_EQ(file.FindChunk(FourCC("strh")), 0);
    EXPECT_EQ(file.CursorPosition(), LONG(listEnd));
    EXPECT_TRUE(Boxes().empty());
}

TEST(FileRiff, NestingDeeperThanTheStackIsRefused) {
    RiffWriter w("DEEP");
    for (int i = 0; i < 11; ++i) {
        w.BeginList("nest");
    }
    w.Chunk("core", std::string("x"));
    std::vector<uint8_t> bytes = w.Bytes();
    ScopedFile file;
    file.OpenMemory(bytes.data(), LONG(bytes.size()));
    ASSERT_EQ(file.OpenRiff(FourCC("DEEP")), 1);
    for (int i = 1; i < kRiffMaxDepth; ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(file.FindList(FourCC("nest")), 1);
        EXPECT_EQ(file.level, i);
        EXPECT_EQ(file.CursorPosition(), 12 + 12 * i);
    }
    DWORD limits[kRiffMaxDepth];
    std::copy(file.limits, file.limits + kRiffMaxDepth, limits);
    EXPECT_EQ(file.FindList(FourCC("nest")), 0);
    EXPECT_EQ(file.level, kRiffMaxDepth - 1);
    EXPECT_TRUE(std::equal(limits, limits + kRiffMaxDepth, file.limits));
    // Every level unwinds to its own end.
    for (int i = kRiffMaxDepth - 1; i > 0; --i) {
        EXPECT_EQ(file.LeaveList(), LONG(limits[i]));
    }
    EXPECT_EQ(file.level, 0);
    EXPECT_TRUE(Boxes().empty());
}

TEST(FileRiff, TruncatedHeadersEndTheData) {
    // The block ends inside a header; the bytes after it in memory would complete it.
    RiffWriter w("WAVE");
    w.Chunk("fmt ", std::string(16, 'f'));
    w.Chunk("data", std::string(4, 'd'));
    std::vector<uint8_t> whole = w.Bytes();
    size_t dataHeader = 12 + 24;
    for (size_t cut : {dataHeader + 2, dataHeader + 7}) {
        SCOPED_TRACE(cut);
        ScopedFile file;
        file.OpenMemory(whole.data(), LONG(cut));
        ASSERT_EQ(file.OpenRiff(FourCC("WAVE")), 1);
        EXPECT_EQ(file.FindChunk(FourCC("data")), 0);
        file.Seek(LONG(dataHeader), 0);
        EXPECT_EQ(file.NextChunk(), 0);
        EXPECT_EQ(file.FindList(FourCC("data")), 0);
    }
    ScopedFile shortRiff;
    shortRiff.OpenMemory(whole.data(), 10);  // "RIFF", size and half the form type
    EXPECT_EQ(shortRiff.OpenRiff(FourCC("WAVE")), 0);

    // The same from disk: the final window holds the 6 bytes of a broken header.
    std::vector<uint8_t> cutFile(whole.begin(), whole.begin() + LONG(dataHeader + 6));
    fixtures::TempDir dir;
    const std::string disk = dir.Write("cut.wav", cutFile);
    ScopedFile file;
    ASSERT_EQ(file.Open(disk.c_str(), 0), 1);
    ASSERT_EQ(file.OpenRiff(FourCC("WAVE")), 1);
    EXPECT_EQ(file.FindChunk(FourCC("data")), 0);
    file.Close();
    EXPECT_TRUE(Boxes().empty());
}

}  // namespace
