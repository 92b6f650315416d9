// The number reader of keyword values.
#include "engine/file/keyword_values.h"

#include <algorithm>
#include <cstring>

// Turns keyword values into numbers and file names. ReadKeywordNumbers chains calls of
// ReadKeywordNumber, advancing by the characters each one used and asking for a single comma in
// between, while ReadKeywordName only trims and copies. No state lasts between calls, and the
// length bounds each access, so the text needs no terminator.
KeywordNumber ReadKeywordNumber(const char* text, LONG length) {
    LONG i = 0;
    // Past the length this gives NUL, which none of the scans accepts, so they stop there without
    // a bounds check of their own.
    auto at = [&](LONG k) { return k < length ? text[k] : '\0'; };
    while (at(i) == ' ' || at(i) == '\t') {
        ++i;
    }
    bool negative = false;
    if (at(i) == '+' || at(i) == '-') {
        negative = at(i) == '-';
        ++i;
    }
    DWORD value = 0;
    const LONG firstDigit = i;
    while (at(i) >= '0' && at(i) <= '9') {
        value = value * 10u + DWORD(at(i) - '0');  // unsigned: wraps modulo 2^32
        ++i;
    }
    if (i == firstDigit) {
        return {0, 0, false};
    }
    return {LONG(negative ? 0u - value : value), i, true};
}

int ReadKeywordNumbers(const char* text, LONG length, LONG* values, int count) {
    LONG at = 0;
    for (int n = 0; n < count; ++n) {
        if (n > 0) {
            if (at >= length || text[at] != ',') {
                return n;
            }
            ++at;
        }
        const KeywordNumber number = ReadKeywordNumber(text + at, length - at);
        if (!number.digits) {
            return n;
        }
        values[n] = number.value;
        at += number.used;
    }
    return count;
}

void ReadKeywordName(const char* text, LONG length, char* name) {
    // A negative length becomes 0 and gives an empty name; a longer one is cut at 80, leaving room
    // for the NUL.
    LONG n = std::clamp<LONG>(length, 0, kKeywordValueMax);
    while (n > 0 && (text[n - 1] == ' ' || text[n - 1] == '\t')) {
        --n;
    }
    std::memcpy(name, text, size_t(n));
    name[n] = '\0';
}
