// Reading and writing the text form of dialog templates.
#include "user32/dialogs/dialog_template.h"

#include <cstdio>

#include "user32/dialogs/script_lexer.h"
#include "user32/dialogs/style_names.h"

namespace hosted::user32 {
namespace {

// More controls than any dialog has; a text beyond it is malformed.
constexpr size_t kMaxControls = 1024;
// Limits coordinates in both directions, -32767 to 32767, so that narrowing them to int loses
// nothing.
constexpr int64_t kMaxUnits = 32767;

// Reads one template from start to end, with a method for each part of the grammar. Each one
// consumes its tokens and returns false on malformed text; callers pass that false straight up,
// and Error() then gives the message. An object serves one parse, since neither the lexer's
// position nor the error is reset.
class TemplateParser {
public:
    TemplateParser(const char* text, size_t size) : lex_(text, size) {}

    bool Parse(DialogTemplate* out);
    const std::string& Error() const { return error_; }

private:
    bool Fail(const std::string& what);
    bool Expect(TokenKind kind, const char* what);
    bool Number(int64_t* value);
    bool Coordinate(int* value);
    bool Style(DWORD* style, DWORD base);
    bool Rectangle(int* x, int* y, int* width, int* height);
    bool Header(DialogTemplate* out);
    bool Control(DialogTemplate* out);

    ScriptLexer lex_;
    std::string error_;
};

// Keeps the first message only, as it lies closest to the cause. The constant false lets callers
// write "return Fail(...)".
bool TemplateParser::Fail(const std::string& what) {
    if (error_.empty()) {
        error_ = "line " + std::to_string(lex_.Peek().line) + ": " + what;
    }
    return false;
}

bool TemplateParser::Expect(TokenKind kind, const char* what) {
    return lex_.Take(kind) || Fail(std::string("expected ") + what);
}

// A number or a known name (IDOK, a style, IDC_STATIC).
bool TemplateParser::Number(int64_t* value) {
    Token t = lex_.Next();
    if (t.kind == TokenKind::Number) {
        *value = t.number;
        return true;
    }
    // An unknown name is reported by the same message as a token of the wrong kind.
    if (t.kind == TokenKind::Name && LookupStyleName(t.text, value)) {
        return true;
    }
    return Fail("expected a number, not '" + t.text + "'");
}

bool TemplateParser::Coordinate(int* value) {
    int64_t v;
    if (!Number(&v)) {
        return false;
    }
    // Checked while the value is still 64 bits wide; after the cast a huge number could look like
    // a valid one.
    if (v < -kMaxUnits || v > kMaxUnits) {
        return Fail("dialog units out of range");
    }
    *value = static_cast<int>(v);
    return true;
}

// name | number | NOT name ..., starting from `base`.
bool TemplateParser::Style(DWORD* style, DWORD base) {
    DWORD value = base;
    do {
        // NOT covers just the next term, and terms apply from left to right. From base WS_VISIBLE
        // (0x10000000), "WS_TABSTOP | NOT WS_VISIBLE" becomes 0x10010000 and then 0x00010000.
        bool remove = lex_.TakeKeyword("NOT");
        int64_t part;
        if (!Number(&part)) {
            return false;
        }
        if (remove) {
            value &= ~static_cast<DWORD>(part);
        } else {
            value |= static_cast<DWORD>(part);
        }
    } while (lex_.Take(TokenKind::Bar));
    *style = value;
    return true;
}

bool TemplateParser::Rectangle(int* x, int* y, int* width, int* height) {
    // The && chain reads the tokens in their order in the text and stops at the first failure, so
    // the order of the operands is the grammar.
    return Coordinate(x) && Expect(TokenKind::Comma, "','") && Coordinate(y) &&
           Expect(TokenKind::Comma, "','") && Coordinate(width) &&
           Expect(TokenKind::Comma, "','") && Coordinate(height);
}

// The statements before the controls; false only for malformed text.
bool TemplateParser::Header(DialogTemplate* out) {
    if (!lex_.TakeKeyword("DIALOG") && !lex_.TakeKeyword("DIALOGEX")) {
        return Fail("a template starts with DIALOG");
    }
    if (!Rectangle(&out->x, &out->y, &out->width, &out->height)) {
        return false;
    }
    // Coordinate accepts negative numbers because a position may be negative; only the size is
    // refused here.
    if (out->width < 0 || out->height < 0) {
        return Fail("negative dialog size");
    }
    // The statements may come in any order, and a repeated one replaces the earlier value. The
    // first token that starts none of them ends the header and is left for Parse.
    for (;;) {
        if (lex_.TakeKeyword("STYLE")) {
            if (!Style(&out->style, 0)) {
                return false;
            }
        } else if (lex_.TakeKeyword("EXSTYLE")) {
            if (!Style(&out->exStyle, 0)) {
                return false;
            }
        } else if (lex_.TakeKeyword("CAPTION")) {
            Token t = lex_.Next();
            if (t.kind != TokenKind::String) {
                return Fail("CAPTION takes a \"string\"");
            }
            out->caption = t.text;
        } else if (lex_.TakeKeyword("FONT")) {
            int64_t points;
            if (!Number(&points) || !Expect(TokenKind::Comma, "','")) {
                return false;
            }
            Token face = lex_.Next();
            if (points < 1 || points > 72 || face.kind != TokenKind::String) {
                return Fail("FONT takes points (1 to 72), \"face\"");
            }
            out->pointSize = static_cast<int>(points);
            out->faceName = face.text;
        } else if (lex_.TakeKeyword("MENU")) {
            Token t = lex_.Next();
            // A number is stored as "#" and its digits, so one string field holds both kinds of
            // menu name. NameOrNumber turns it back when the template is written.
            if (t.kind == TokenKind::Number && t.number >= 0 && t.number <= 0xFFFF) {
                out->menu = "#" + std::to_string(t.number);
            } else if (t.kind == TokenKind::String && !t.text.empty()) {
                out->menu = t.text;
            } else {
                return Fail("MENU takes a resource number or \"name\"");
            }
        } else if (lex_.TakeKeyword("CLASS")) {
            Token t = lex_.Next();
            if (t.kind != TokenKind::String || t.text.empty()) {
                return Fail("CLASS takes a \"name\"");
            }
            out->className = t.text;
        } else {
            return true;
        }
    }
}

bool TemplateParser::Control(DialogTemplate* out) {
    // Tested before the control is read: the 1024th is accepted and the next one fails.
    if (out->items.size() >= kMaxControls) {
        return Fail("too many controls");
    }
    DialogItemTemplate item;
    Token text = lex_.Next();
    // An empty string is a valid text here, unlike the class below, which must have a name.
    if (text.kind == TokenKind::String) {
        item.text = text.text;
    } else if (text.kind == TokenKind::Number && text.number >= 0 && text.number <= 0xFFFF) {
        item.text = "#" + std::to_string(text.number);
    } else {
        return Fail("a control's text is a \"string\" or a resource number");
    }
    int64_t id;
    if (!Expect(TokenKind::Comma, "','") || !Number(&id) || !Expect(TokenKind::Comma, "','")) {
        return false;
    }
    // The range takes both spellings of a 16-bit id, signed and unsigned. GetDlgItem compares ids
    // as WORDs, so -1 and 65535 find the same control.
    if (id < -32768 || id > 0xFFFF) {
        return Fail("control id out of range");
    }
    item.id = static_cast<int>(id);
    Token cls = lex_.Next();
    if (cls.kind != TokenKind::String || cls.text.empty()) {
        return Fail("a control's class is a \"string\"");
    }
    item.className = cls.text;
    // The style starts from WS_VISIBLE, so a control is visible unless its text says NOT
    // WS_VISIBLE.
    if (!Expect(TokenKind::Comma, "','") || !Style(&item.style, WS_VISIBLE) ||
        !Expect(TokenKind::Comma, "','") ||
        !Rectangle(&item.x, &item.y, &item.width, &item.height)) {
        return false;
    }
    if (item.width < 0 || item.height < 0) {
        return Fail("negative control size");
    }
    // The extended style is optional, but once the comma is there a style must follow.
    if (lex_.Take(TokenKind::Comma) && !Style(&item.exStyle, 0)) {
        return false;
    }
    // Added only after the whole statement has been read, so the list holds no half-filled
    // control.
    out->items.push_back(item);
    return true;
}

bool TemplateParser::Parse(DialogTemplate* out) {
    *out = DialogTemplate();
    // A failure from here on leaves in out what was read so far, so its contents count only when
    // Parse returns true.
    if (!Header(out)) {
        return false;
    }
    // The block may open with '{' or BEGIN, or be left out altogether. braces remembers which one
    // was used, as the closing token must match.
    const bool braces = lex_.Take(TokenKind::Open);
    const bool block = braces || lex_.TakeKeyword("BEGIN");
    while (lex_.TakeKeyword("CONTROL")) {
        if (!Control(out)) {
            return false;
        }
    }
    // Reached at the first token that is not CONTROL. Without an opening token no closing one is
    // asked for.
    if (block && !(braces ? lex_.Take(TokenKind::Close) : lex_.TakeKeyword("END"))) {
        return Fail(braces ? "expected CONTROL or '}'" : "expected CONTROL or END");
    }
    // Anything after the template makes the whole text malformed, so a misspelled statement is
    // reported and not silently dropped.
    if (lex_.Peek().kind != TokenKind::End) {
        return Fail("unexpected '" + lex_.Peek().text + "'");
    }
    return true;
}

// Writes a string literal for the template text: a quote is doubled, and backslash, newline and
// tab become two-character escapes. The text say "Hi" comes out as "say ""Hi""".
std::string Quoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        switch (c) {
            case '"':
                out += "\"\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                out += c;
        }
    }
    return out + "\"";
}

// "#123" is written as the number it stands for when reading that number gives the same text
// back: a resource number (0 to 65535) spelled without leading zeros. Other texts are quoted.
std::string NameOrNumber(const std::string& name) {
    const std::string digits = name.size() > 1 && name[0] == '#' ? name.substr(1) : "";
    // The tests run in this order so that std::stoul, which throws on bad or overlong input, sees
    // one to five digits only. "#101" gives 101, while "#007" and "#70000" stay quoted strings.
    if (!digits.empty() && digits.size() <= 5 &&
        digits.find_first_not_of("0123456789") == std::string::npos &&
        (digits[0] != '0' || digits.size() == 1) && std::stoul(digits) <= 0xFFFF) {
        return digits;
    }
    return Quoted(name);
}

std::string Hex(DWORD value) {
    // The result takes 10 characters and the terminator: 0x, then eight digits padded with zeros.
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "0x%08X", static_cast<unsigned>(value));
    return buffer;
}

}  // namespace

bool ParseDialogTemplate(const char* text, size_t size, DialogTemplate* out, std::string* error) {
    // A null text is accepted only with size 0. This return leaves error untouched, since no
    // parser has run yet.
    if (!out || (!text && size)) {
        return false;
    }
    TemplateParser parser(text, size);
    bool ok = parser.Parse(out);
    if (!ok && error) {
        *error = parser.Error();
    }
    return ok;
}

// Writes the statements in the form TemplateParser reads, with styles as plain hexadecimal numbers
// so that no bit depends on having a known name.
std::string FormatDialogTemplate(const DialogTemplate& d) {
    std::string out = "DIALOG " + std::to_string(d.x) + ", " + std::to_string(d.y) + ", " +
                      std::to_string(d.width) + ", " + std::to_string(d.height) + "\n";
    out += "STYLE " + Hex(d.style) + "\n";
    if (d.exStyle) {
        out += "EXSTYLE " + Hex(d.exStyle) + "\n";
    }
    out += "CAPTION " + Quoted(d.caption) + "\n";
    out += "FONT " + std::to_string(d.pointSize) + ", " + Quoted(d.faceName) + "\n";
    // An empty menu or class has to be left out: Header refuses an empty string in either
    // statement.
    if (!d.menu.empty()) {
        out += "MENU " + NameOrNumber(d.menu) + "\n";
    }
    if (!d.className.empty()) {
        out += "CLASS " + Quoted(d.className) + "\n";
    }
    out += "BEGIN\n";
    for (const DialogItemTemplate& c : d.items) {
        // Controls get WS_VISIBLE unless told otherwise: say so when it is absent.
        std::string style = Hex(c.style);
        if (!(c.style & WS_VISIBLE)) {
            // A number can only add bits to the WS_VISIBLE that Control starts from. Style
            // 0x40010000 would be read back as 0x50010000; the added NOT term brings it to
            // 0x40010000 again.
            style += " | NOT WS_VISIBLE";
        }
        // The order of the fields is fixed by TemplateParser::Control, so a change here needs the
        // same change there.
        out += "    CONTROL " + NameOrNumber(c.text) + ", " + std::to_string(c.id) + ", " +
               Quoted(c.className) + ", " + style + ", " + std::to_string(c.x) + ", " +
               std::to_string(c.y) + ", " + std::to_string(c.width) + ", " +
               std::to_string(c.height);
        // Written last because Control takes the extended style as an optional field after the
        // height.
        if (c.exStyle) {
            out += ", " + Hex(c.exStyle);
        }
        out += "\n";
    }
    return out + "END\n";
}

}  // namespace hosted::user32
