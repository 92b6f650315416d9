// The keyword reader: comments, whole-word and label matching in any letter case, values and
// their terminators, the scan limits, and the end of the valid bytes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/file/file.h"
#include "headless/headless.h"
#include "testing/temp_dir.h"

namespace {

// An mFile that is closed when it goes (tests that are not about the destructor's warning).
struct ScopedFile : mFile {
    ~ScopedFile() override { Close(); }
};

const char* const kTable[] = {"SPEED", "IF", "IFNOT", ":", "END", ""};
enum { kSpeed, kIf, kIfNot, kLabel, kEnd };

// Reads every keyword of a text; each entry is "index=value".
std::vector<std::string> ReadAll(mFile& file) {
    std::vector<std::string> found;
    for (LONG index; (index = file.ReadKeyword(kTable)) >= 0;) {
        std::string value(reinterpret_cast<const char*>(file.state->cursor),
                          size_t(file.valueLength));
        found.push_back(std::to_string(index) + "=" + value);
        if (found.size() > 100) {
            break;
        }
    }
    return found;
}

std::vector<std::string> ReadText(const std::string& text) {
    std::vector<char> block(text.begin(), text.end());
    ScopedFile file;
    file.OpenMemory(block.data(), LONG(block.size()));
    return ReadAll(file);
}

TEST(FileKeyword, CommentThenKeywordInAnyCase) {
    std::vector<char> block;
    std::string text = "// a note about the speed\r\nspeed = 10\r\n";
    block.assign(text.begin(), text.end());
    ScopedFile file;
    file.OpenMemory(block.data(), LONG(block.size()));
    ASSERT_EQ(file.ReadKeyword(kTable), kSpeed);
    EXPECT_EQ(reinterpret_cast<char*>(file.state->cursor), block.data() + text.find("10"));
    EXPECT_STREQ(reinterpret_cast<char*>(file.state->cursor), "10");  // CR overwritten
    EXPECT_EQ(file.valueLength, 2);
    EXPECT_EQ(file.ReadKeyword(kTable), -1);  // the value is passed over as a word
    EXPECT_TRUE(headless::Current()->MessageBoxes().empty());
}

struct KeywordCase {
    const char* text;
    std::vector<std::string> found;
};

TEST(FileKeyword, MatchingRules) {
    const KeywordCase cases[] = {
        {"SPEEDY=5\nSpEeD\t=\t7\n", {"0=7"}},
        {"IFNOT 3\nIF 4\n", {"2=3", "1=4"}},
        {"xspeed=1 speedx=2 if\n", {"1="}},
        {":loop\nend\n", {"3=loop", "4="}},
        {"speed==  \t 12 more words\n", {"0=12 more words"}},
        {"speed", {"0="}},  // the end of the data ends the word
        {"speed=9", {"0=9"}},
        {"   \t\r\n  \n", {}},
        {"// only a comment", {}},
        {"words and words\nend", {"4="}},
    };
    for (const KeywordCase& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ReadText(c.text), c.found);
    }
    // NUL counts as white space, so text behind a terminator is still read.
    EXPECT_EQ(ReadText(std::string("speed=1\0if=2", 12)), (std::vector<std::string>{"0=1", "1=2"}));
}

TEST(FileKeyword, ValuesAreCutToEightyCharacters) {
    std::string text = "speed=" + std::string(100, '7') + "\nend\n";
    std::vector<char> block(text.begin(), text.end());
    ScopedFile file;
    file.OpenMemory(block.data(), LONG(block.size()));
    ASSERT_EQ(file.ReadKeyword(kTable), kSpeed);
    EXPECT_EQ(file.valueLength, 80);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(file.state->cursor)), std::string(80, '7'));
}

TEST(FileKeyword, NeverWritesOrReadsPastTheBlock) {
    // The text ends without a line end; the byte after the block must stay untouched, and
    // the bytes beyond it (which would continue the keyword) must not be read.
    std::string text = "end speed=42";
    std::vector<char> memory(text.begin(), text.end());
    memory.push_back('#');
    ScopedFile file;
    file.OpenMemory(memory.data(), LONG(text.size()));
    ASSERT_EQ(file.ReadKeyword(kTable), kEnd);
    ASSERT_EQ(file.ReadKeyword(kTable), kSpeed);
    EXPECT_EQ(file.valueLength, 2);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(file.state->cursor), 2), "42");
    EXPECT_EQ(memory.back(), '#');

    std::string partial = "words spe";
    std::vector<char> cut(partial.begin(), partial.end());
    for (char c : std::string("ed=1\n")) {
        cut.push_back(c);
    }
    ScopedFile shortFile;
    shortFile.OpenMemory(cut.data(), LONG(partial.size()));
    EXPECT_EQ(shortFile.ReadKeyword(kTable), -1);
}

TEST(FileKeyword, DiskFilesGiveTheSameResultsAcrossRefills) {
    // Small buffers put keywords, separators and values across refills.
    std::string text;
    for (int i = 0; i < 40; ++i) {
        text += "// line " + std::to_string(i) + "\r\n";
        text += (i % 2 ? "Speed =   " : "if\t") + std::to_string(i * 37) + std::string(i, 'v');
        text += i % 3 ? "\r\n" : " skipped words here\n";
        text += ":label" + std::to_string(i) + "\n";
    }
    text += "end";
    std::vector<std::string> expected = ReadText(text);
    ASSERT_EQ(expected.size(), 81u);
    fixtures::TempDir dir;
    std::string path = dir.Write("script.txt", text);
    for (DWORD bufferSize : {256u, 300u, 1000u, 8192u}) {
        SCOPED_TRACE(bufferSize);
        ScopedFile file;
        file.SetBufferSizes(bufferSize, 256);
        ASSERT_EQ(file.Open(path.c_str(), 0), 1);
        EXPECT_EQ(ReadAll(file), expected);
        file.Close();
    }
    EXPECT_TRUE(headless::Current()->MessageBoxes().empty());
}

}  // namespace
