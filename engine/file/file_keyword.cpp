// mFile: the keyword reader for the engine's text files. A keyword stands at the start of a
// word, in any letter case, and is followed by its value on the same line; "//" starts a
// comment; words that are no keyword are skipped. Every scan stops at the end of the valid
// bytes, which ends a word, a comment or a value like a line end.
#include "engine/file/file.h"

#include <cstring>

namespace {

constexpr LONG kScanStep = 80;              // characters per skip, and the longest value
constexpr LONG kLookahead = 2 * kScanStep;  // bytes kept ahead of the cursor while scanning

BYTE Upper(BYTE c) {
    return c >= 'a' && c <= 'z' ? BYTE(c - 'a' + 'A') : c;
}
bool IsLineEnd(BYTE c) {
    return c == '\r' || c == '\n' || c == '\0';
}
bool IsWhite(BYTE c) {
    return c == ' ' || c == '\t' || IsLineEnd(c);
}
bool IsNotWhite(BYTE c) {
    return !IsWhite(c);
}
bool IsNotLineEnd(BYTE c) {
    return !IsLineEnd(c);
}
bool IsSeparator(BYTE c) {
    return c == ' ' || c == '\t' || c == '=';
}

}  // namespace

void mFile::SkipWhile(LONG limit, bool (*match)(BYTE)) {
    BYTE*& cursor = state->cursor;
    for (LONG n = 0; n < limit && cursor < state->windowEnd && match(*cursor); ++n) {
        ++cursor;
    }
}

// The index of the first keyword of the table that stands at the cursor, or -1.
LONG mFile::MatchKeyword(const char* const* table) const {
    const BYTE* text = state->cursor;
    LONG available = ValidBytes();
    bool isFinal = state->windowEnd != state->bufferLimit;
    for (LONG index = 0; table[index] != nullptr && table[index][0] != '\0'; ++index) {
        const char* keyword = table[index];
        LONG length = LONG(std::strlen(keyword));
        if (length > available) {
            continue;
        }
        LONG i = 0;
        while (i < length && Upper(text[i]) == BYTE(keyword[i])) {
            ++i;
        }
        if (i < length) {
            continue;
        }
        // Labels are written directly after the colon; other keywords are whole words.
        if (keyword[0] == ':') {
            return index;
        }
        if (length == available ? isFinal
                                : (IsSeparator(text[length]) || IsLineEnd(text[length]))) {
            return index;
        }
    }
    return -1;
}

LONG mFile::ReadKeyword(const char* const* table) {
    if (!state->isOpen || table == nullptr) {
        return -1;
    }
    for (;;) {
        EnsureBytes(kLookahead);
        BYTE* cursor = state->cursor;
        if (cursor >= state->windowEnd) {
            return -1;
        }
        if (ValidBytes() >= 2 && cursor[0] == '/' && cursor[1] == '/') {
            SkipWhile(kScanStep, IsNotLineEnd);  // the line end is left for the word skip
            continue;
        }
        LONG index = MatchKeyword(table);
        if (index < 0) {
            SkipWhile(kScanStep, IsNotWhite);
            SkipWhile(kScanStep, IsWhite);  // passes over terminators written earlier too
            continue;
        }
        state->cursor += std::strlen(table[index]);
        // Separators, value and terminator all lie within one more lookahead.
        EnsureBytes(kLookahead + 1);
        SkipWhile(kScanStep, IsSeparator);
        BYTE* value = state->cursor;
        LONG length = 0;
        while (length < kScanStep && value + length < state->windowEnd &&
               !IsLineEnd(value[length])) {
            ++length;
        }
        // The terminator goes where the value ends, but never outside the file's own memory:
        // at the end of a memory block the value ends without one (valueLength tells).
        BYTE* end = value + length;
        if (end < state->windowEnd || (!IsMemoryBlock() && end < state->bufferLimit)) {
            *end = '\0';
        }
        valueLength = length;
        return index;
    }
}
