// Splitting dialog and menu resource texts into tokens.
#include "user32/dialogs/script_lexer.h"

#include <strings.h>

namespace hosted::user32 {
namespace {

// Longest name or string kept; a resource text beyond this is malformed, not a reason to grow.
constexpr size_t kMaxTokenLength = 4096;

bool IsNameStart(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

bool IsNameChar(char c) {
    return IsNameStart(c) || (c >= '0' && c <= '9');
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

int HexValue(char c) {
    if (IsDigit(c)) {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

}  // namespace

bool SameName(const std::string& name, const char* keyword) {
    return strcasecmp(name.c_str(), keyword) == 0;
}

const Token& ScriptLexer::Peek() {
    if (!peeked_) {
        next_ = Scan();
        peeked_ = true;
    }
    return next_;
}

Token ScriptLexer::Next() {
    Peek();
    peeked_ = false;
    return next_;
}

bool ScriptLexer::TakeKeyword(const char* keyword) {
    const Token& t = Peek();
    if (t.kind == TokenKind::Name && SameName(t.text, keyword)) {
        Next();
        return true;
    }
    return false;
}

bool ScriptLexer::Take(TokenKind kind) {
    if (Peek().kind == kind) {
        Next();
        return true;
    }
    return false;
}

void ScriptLexer::SkipSpaceAndComments() {
    // A text saved with a UTF-8 byte order mark reads as one without.
    if (at_ == 0 && size_ >= 3 && static_cast<unsigned char>(data_[0]) == 0xEF &&
        static_cast<unsigned char>(data_[1]) == 0xBB &&
        static_cast<unsigned char>(data_[2]) == 0xBF) {
        at_ = 3;
    }
    while (at_ < size_) {
        char c = data_[at_];
        if (c == '\n') {
            ++line_;
            ++at_;
        } else if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v') {
            ++at_;
        } else if (c == '#' || c == ';' || (c == '/' && at_ + 1 < size_ && data_[at_ + 1] == '/')) {
            while (at_ < size_ && data_[at_] != '\n') {
                ++at_;
            }
        } else {
            return;
        }
    }
}

Token ScriptLexer::Scan() {
    SkipSpaceAndComments();
    Token t;
    t.line = line_;
    if (at_ >= size_ || data_[at_] == '\0') {
        t.kind = TokenKind::End;
        return t;
    }
    const char c = data_[at_];
    switch (c) {
        case ',':
            ++at_;
            t.kind = TokenKind::Comma;
            return t;
        case '|':
            ++at_;
            t.kind = TokenKind::Bar;
            return t;
        case '{':
            ++at_;
            t.kind = TokenKind::Open;
            return t;
        case '}':
            ++at_;
            t.kind = TokenKind::Close;
            return t;
        case '"':
            return ScanString();
        default:
            break;
    }
    if (IsDigit(c) || (c == '-' && at_ + 1 < size_ && IsDigit(data_[at_ + 1]))) {
        return ScanNumber();
    }
    if (IsNameStart(c)) {
        size_t start = at_;
        while (at_ < size_ && IsNameChar(data_[at_]) && at_ - start < kMaxTokenLength) {
            ++at_;
        }
        t.kind = at_ - start < kMaxTokenLength ? TokenKind::Name : TokenKind::Bad;
        t.text.assign(data_ + start, at_ - start);
        return t;
    }
    ++at_;
    t.kind = TokenKind::Bad;
    t.text.assign(1, c);
    return t;
}

// "text" with "" for a quote and the escapes \" \\ \n \t; a string never spans lines and
// never holds a NUL, not even after a backslash (no text could carry it).
Token ScriptLexer::ScanString() {
    Token t;
    t.line = line_;
    t.kind = TokenKind::Bad;
    ++at_;
    while (at_ < size_ && t.text.size() < kMaxTokenLength) {
        char c = data_[at_++];
        if (c == '\n' || c == '\0') {
            return t;
        }
        if (c == '"') {
            if (at_ < size_ && data_[at_] == '"') {
                t.text += '"';
                ++at_;
                continue;
            }
            t.kind = TokenKind::String;
            return t;
        }
        if (c == '\\' && at_ < size_) {
            char e = data_[at_++];
            if (e == '\n' || e == '\0') {
                return t;
            }
            t.text += e == 'n' ? '\n' : e == 't' ? '\t' : e;
            continue;
        }
        t.text += c;
    }
    return t;
}

// Decimal or 0x hexadecimal, with an optional minus sign; the value must fit 32 bits.
Token ScriptLexer::ScanNumber() {
    Token t;
    t.line = line_;
    t.kind = TokenKind::Number;
    bool negative = false;
    if (data_[at_] == '-') {
        negative = true;
        ++at_;
    }
    int64_t value = 0;
    bool any = false;
    if (data_[at_] == '0' && at_ + 1 < size_ && (data_[at_ + 1] == 'x' || data_[at_ + 1] == 'X')) {
        at_ += 2;
        while (at_ < size_ && HexValue(data_[at_]) >= 0) {
            value = value * 16 + HexValue(data_[at_++]);
            any = true;
            if (value > 0xFFFFFFFFLL) {
                t.kind = TokenKind::Bad;
                value = 0;  // keeps the sum small; the token is refused anyway
            }
        }
    } else {
        while (at_ < size_ && IsDigit(data_[at_])) {
            value = value * 10 + (data_[at_++] - '0');
            any = true;
            if (value > 0xFFFFFFFFLL) {
                t.kind = TokenKind::Bad;
                value = 0;
            }
        }
    }
    // A number runs straight into a name only in malformed text ("12abc").
    if (!any || (at_ < size_ && IsNameChar(data_[at_]))) {
        t.kind = TokenKind::Bad;
        while (at_ < size_ && IsNameChar(data_[at_])) {
            ++at_;
        }
    }
    t.number = negative ? -value : value;
    return t;
}

}  // namespace hosted::user32
