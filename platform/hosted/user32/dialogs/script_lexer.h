// The tokens of the resource texts that describe dialogs and menus (a small subset of the
// resource-script syntax): names, numbers, quoted strings and the signs , | { }.
// Comments run from "//", "#" or ";" to the end of the line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace hosted::user32 {

enum class TokenKind { End, Name, Number, String, Comma, Bar, Open, Close, Bad };

struct Token {
    TokenKind kind = TokenKind::End;
    std::string text;  // a name as written, a string's characters after escapes
    int64_t number = 0;
    int line = 1;
};

class ScriptLexer {
public:
    ScriptLexer(const char* data, size_t size) : data_(data), size_(size) {}

    // The next token, without taking it.
    const Token& Peek();
    // Takes the next token.
    Token Next();
    // Takes the next token when it is the name `keyword` (any letter case).
    bool TakeKeyword(const char* keyword);
    // Takes the next token when it is of `kind`.
    bool Take(TokenKind kind);

private:
    Token Scan();
    void SkipSpaceAndComments();
    Token ScanString();
    Token ScanNumber();

    const char* data_;
    size_t size_;
    size_t at_ = 0;
    int line_ = 1;
    bool peeked_ = false;
    Token next_;
};

// True when `name` equals `keyword` without regard to letter case.
bool SameName(const std::string& name, const char* keyword);

}  // namespace hosted::user32
