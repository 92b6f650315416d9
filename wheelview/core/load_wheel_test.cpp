// LoadWheel: the runs kept for well-formed and malformed picture files.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "wheelview/core/wheel_test_fixture.h"

namespace {

using Runs = std::vector<std::pair<int, int>>;  // colour, length

// Follows the next links from the column's head to the null one, so the runs come out topmost
// first; a column without runs gives an empty list.
Runs ColumnRuns(const Wheel& wheel, int column) {
    Runs runs;
    for (const ::Run* run = wheel.columns[column]; run; run = run->next) {
        runs.push_back({run->colour, run->length});
    }
    return runs;
}

// A file whose first column is given and whose other columns are one green run each.
std::vector<uint8_t> FirstColumnFile(const Runs& first) {
    std::vector<uint8_t> bytes;
    for (auto [code, length] : first) {
        AppendRun(bytes, uint8_t(code), uint16_t(length));
    }
    // With code 2 and 480 rows, each of these columns loads as 452 rows (480 - 28) of colour 37 (2
    // x 36 - 35).
    for (int column = 1; column < kPictureColumns; ++column) {
        AppendRun(bytes, 2, 480);
    }
    return bytes;
}

class LoadWheelTest : public WheelTest {};

TEST_F(LoadWheelTest, KeepsTheRunsLessTheCutRows) {
    // Only the top 28 rows are cut, across as many runs as that takes: runs of 10 and 30 rows lose
    // 10 and 18, which leaves 12 of the second. Nothing is trimmed at the bottom, so a run of
    // 65535 keeps 65507 rows and 479 + 2 rows keep 453.
    struct Case {
        const char* name;
        Runs file, kept;
    } cases[] = {
        {"first run cut by 28", {{2, 100}, {4, 380}}, {{37, 72}, {109, 380}}},
        {"codes map to the ramps' darkest shades",
         {{1, 29}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1}, {7, 446}},
         {{1, 1}, {37, 1}, {73, 1}, {109, 1}, {145, 1}, {181, 1}, {217, 446}}},
        {"a short first run takes the cut from the next",
         {{7, 10}, {4, 30}, {2, 440}},
         {{109, 12}, {37, 440}}},
        {"a run wholly cut is not kept", {{7, 10}, {4, 18}, {2, 452}}, {{37, 452}}},
        {"codes above 7 are transparent",
         {{8, 100}, {200, 100}, {255, 280}},
         {{0, 72}, {0, 100}, {0, 280}}},
        {"empty runs are not kept", {{3, 0}, {2, 100}, {5, 0}, {4, 380}}, {{37, 72}, {109, 380}}},
        {"a long run ends the column", {{6, 65535}}, {{181, 65507}}},
        {"the column ends once 480 rows are reached", {{2, 479}, {4, 2}}, {{37, 451}, {109, 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Load(FirstColumnFile(c.file));
        EXPECT_EQ(ColumnRuns(wheel_, 0), c.kept);
        // The next column starts right after: it reads as its single green run.
        EXPECT_EQ(ColumnRuns(wheel_, 1), (Runs{{37, 452}}));
        // The last column catches a first column that takes a run too many: the columns after it
        // would still look alike, but the data would end early and this one would be transparent.
        EXPECT_EQ(ColumnRuns(wheel_, 359), (Runs{{37, 452}}));
    }
    EXPECT_EQ(machine_.openFiles(), 0u);
}

TEST_F(LoadWheelTest, AFileThatEndsEarlyLeavesTheRestTransparent) {
    std::vector<uint8_t> whole;
    AppendRun(whole, 2, 480);
    AppendRun(whole, 4, 100);  // column 1 ends after 100 rows
    // A run is three bytes, and one cut short is dropped whole. The rows filled in count from the
    // last complete run: after 100 rows, 72 are kept and 380 transparent ones follow.
    struct Case {
        const char* name;
        size_t bytes;
        Runs column0, column1;
    } cases[] = {
        {"empty file", 0, {{0, 452}}, {{0, 452}}},
        {"inside the first column's run", 2, {{0, 452}}, {{0, 452}}},
        {"after the first column", 3, {{37, 452}}, {{0, 452}}},
        {"inside a column", 6, {{37, 452}}, {{109, 72}, {0, 380}}},
        {"one byte into the next run", 7, {{37, 452}}, {{109, 72}, {0, 380}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Load(std::vector<uint8_t>(whole.begin(), whole.begin() + c.bytes));
        EXPECT_EQ(ColumnRuns(wheel_, 0), c.column0);
        EXPECT_EQ(ColumnRuns(wheel_, 1), c.column1);
        // Once the data has ended, each later column gets a single transparent run of 480 rows,
        // cut to 452 like a run from the file.
        for (int column = 2; column < kPictureColumns; ++column) {
            ASSERT_EQ(ColumnRuns(wheel_, column), (Runs{{0, 452}})) << column;
        }
    }
}

TEST_F(LoadWheelTest, BytesAfterTheLastColumnAreNotRead) {
    std::vector<uint8_t> bytes = FirstColumnFile({{2, 480}});
    AppendRun(bytes, 7, 480);
    Load(bytes);
    EXPECT_EQ(ColumnRuns(wheel_, 359), (Runs{{37, 452}}));
}

// Arbitrary bytes never hang or crash the loader, and every column it keeps covers the shown
// rows with runs of at least one row.
TEST_F(LoadWheelTest, ArbitraryBytesGiveCompleteColumns) {
    // A fixed seed makes every run of the test load the same files. The bytes come from bits 16 to
    // 23 because the low bits of such a generator repeat after short periods.
    uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return uint8_t(seed >> 16);
    };
    for (int file = 0; file < 60; ++file) {
        SCOPED_TRACE(file);
        std::vector<uint8_t> bytes(size_t(next()) * 40 + (file % 3 == 0 ? 30000 : 0));
        for (uint8_t& byte : bytes) {
            byte = file % 2 ? next() : uint8_t(next() & (bytes.size() % 5 ? 0x07 : 0x01));
        }
        Load(bytes);
        for (int column = 0; column < kPictureColumns; ++column) {
            long rows = 0;
            // The global qualifier is needed here: inside a test body, plain Run would name the
            // member function of testing::Test.
            for (const ::Run* run = wheel_.columns[column]; run; run = run->next) {
                ASSERT_GT(run->length, 0);
                ASSERT_TRUE(run->colour == 0 || (run->colour - 1) % kRampShades == 0);
                rows += run->length;
            }
            // At least, not exactly, 452: the run that completes a column may reach past row 480
            // and is kept whole.
            ASSERT_GE(rows, 452) << column;
        }
        Draw();
        ExpectOutsideUntouched();
    }
}

// One-row runs are never merged, so the 360 columns need 162720 of them, far more than 64 KB
// holds; loading fails while runs are still being read.
TEST_F(LoadWheelTest, RunsThatDoNotFitInMemoryAreAllGivenBack) {
    std::vector<uint8_t> bytes;
    for (int column = 0; column < kPictureColumns; ++column) {
        for (int run = 0; run < 480; ++run) {
            AppendRun(bytes, uint8_t(run % 8), 1);
        }
    }
    machine_.AddFile(kPictureName, bytes);
    machine_.SetMemoryLimit(64 * 1024);
    EXPECT_EQ(LoadWheel(wheel_, kPictureName), kLoadNoMemory);
    EXPECT_EQ(machine_.memoryInUse(), 0u);
    EXPECT_EQ(machine_.openFiles(), 0u);
    machine_.SetMemoryLimit(64 * 1024 * 1024);
    EXPECT_EQ(LoadWheel(wheel_, kPictureName), kLoadDone);
    EXPECT_EQ(ColumnRuns(wheel_, 0).size(), 452u);
    // LoadWheel clears the block list without freeing it, so the wheel must be given back before
    // it is loaded again.
    FreeWheel(wheel_);
    EXPECT_EQ(LoadWheel(wheel_, "missing.rle"), kLoadNotFound);
}

}  // namespace
