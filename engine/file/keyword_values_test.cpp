// The number reader of keyword values: blanks, signs, the first non-digit, wrap-around, and
// the comma-separated forms that stop at the first mismatch.
#include "engine/file/keyword_values.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Runs tables of texts through the three readers and compares the results with the values written
// beside them. Output arrays are filled with a marker first, so a slot that a reader should leave
// alone, or a missing terminator, shows up. SCOPED_TRACE names the failing text.
TEST(KeywordValues, OneNumber) {
    struct Case {
        const char* text;
        LONG value, used;
        bool digits;
    };
    const Case cases[] = {
        {"42", 42, 2, true},
        {"  \t-17xyz", -17, 6, true},
        {"+8,2", 8, 2, true},
        {"", 0, 0, false},
        {"abc", 0, 0, false},
        {"-", 0, 0, false},
        {"- 5", 0, 0, false},         // the sign must touch the digits
        {"4294967297", 1, 10, true},  // modulo 2^32
        {"99999999999999999999", 1661992959, 20, true},
        {"-2147483648", LONG(0x80000000u), 11, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const KeywordNumber n = ReadKeywordNumber(c.text, LONG(std::strlen(c.text)));
        EXPECT_EQ(n.value, c.value);
        // The count includes blanks and sign: two spaces, a tab, the minus and two digits make 6
        // for -17. Without digits it is 0, even if a sign was passed.
        EXPECT_EQ(n.used, c.used);
        EXPECT_EQ(n.digits, c.digits);
    }
}

TEST(KeywordValues, LengthEndsTheText) {
    const char text[] = {'1', '2', '3'};  // no terminator: only the length bounds it
    // The third digit lies beyond the length, so the result is 12 and not 123.
    EXPECT_EQ(ReadKeywordNumber(text, 2).value, 12);
    EXPECT_EQ(ReadKeywordNumber(text, 0).digits, false);
}

TEST(KeywordValues, CommaSeparatedStopAtTheFirstMismatch) {
    struct Case {
        const char* text;
        int read;
        std::vector<LONG> values;
    };
    const Case cases[] = {
        {"1,2,3,4", 4, {1, 2, 3, 4}},
        {"-5, -6,7,8", 4, {-5, -6, 7, 8}},  // blanks before a number are allowed
        {"1 ,2,3,4", 1, {1, 9, 9, 9}},      // but not before a comma
        {"1,2", 2, {1, 2, 9, 9}},
        {"1,,3,4", 1, {1, 9, 9, 9}},
        {"x,2,3,4", 0, {9, 9, 9, 9}},
        {"10,20,30,40,50", 4, {10, 20, 30, 40}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<LONG> values(4, 9);
        // At most 4 numbers are asked for, so the fifth in the last row is never read. In "1
        // ,2,3,4" the reader stands on the blank after the 1, finds no comma and returns 1.
        EXPECT_EQ(ReadKeywordNumbers(c.text, LONG(std::strlen(c.text)), values.data(), 4), c.read);
        EXPECT_EQ(values, c.values);
    }
}

TEST(KeywordValues, NamesLoseTrailingBlanksOnly) {
    struct Case {
        std::string value;
        std::string name;
    };
    const Case cases[] = {
        {"walk.flc", "walk.flc"},
        {"walk.flc \t ", "walk.flc"},
        {" two words ", " two words"},
        {"a.wav // note", "a.wav // note"},
        {"   ", ""},
        {std::string(100, 'x'), std::string(80, 'x')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        char name[kKeywordValueMax + 1];
        // The '#' fill leaves no stray zero, so the comparison below depends on the reader's own
        // NUL. For the 100-character value it goes to index 80, the last one of the array.
        std::memset(name, '#', sizeof name);
        ReadKeywordName(c.value.data(), LONG(c.value.size()), name);
        EXPECT_EQ(std::string(name), c.name);
    }
}

}  // namespace
