// Numbers in the values of keyword texts (sprite scripts and sprite descriptors). One parser
// reads them all: optional blanks and sign, then decimal digits up to the first character that
// is not one; the value is accumulated modulo 2^32, so no text overflows it.
#pragma once

#include <windows.h>

// The result of reading one number.
struct KeywordNumber {
    LONG value;   // the number modulo 2^32; 0 when there were no digits
    LONG used;    // characters taken (blanks, sign and digits); 0 when there were no digits
    bool digits;  // at least one digit was read
};

// Reads a number from the first `length` characters of `text` (a NUL ends it earlier).
KeywordNumber ReadKeywordNumber(const char* text, LONG length);

// Reads up to `count` numbers separated by single commas ("%d,%d,..."). Reading stops at the
// first mismatch (no digits, or no comma where one is due); the values after it keep their
// contents. Returns the number of values read.
int ReadKeywordNumbers(const char* text, LONG length, LONG* values, int count);

// The longest value the keyword reader gives, in characters.
constexpr LONG kKeywordValueMax = 80;

// Copies a value that names a file (`length` characters at `text`, at most kKeywordValueMax)
// into `name`, which holds kKeywordValueMax + 1 characters, without its trailing blanks (as
// the Windows file system ignores them).
void ReadKeywordName(const char* text, LONG length, char* name);
