// Reading and writing the value lines of a REGEDIT4 file.
#include "registry_value.h"

#include <cstdio>

#include "windows.h"

namespace advapi32 {
namespace {

// Turns one logical value line into a name, a type and bytes, and back. ParseValueLine reads the
// name, then picks a reader by what follows the equals sign: a quote, "dword:" or "hex". The
// readers move a position through the text and fail on anything left over, so a line is either
// understood completely or refused. FormatValueLine takes the most readable form that still gives
// back the same type and bytes, with hex as the fallback. Joining continued lines is left to the
// caller, who can ask LineContinues.
constexpr size_t kWrapColumn = 76;  // hex lists wrap before this column, as regedit does

bool IsSpace(char c) {
    return c == ' ' || c == '\t';
}

void SkipSpaces(std::string_view text, size_t* pos) {
    while (*pos < text.size() && IsSpace(text[*pos])) {
        ++*pos;
    }
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The prefix must be given in lower case, since only the text is folded. `pos` must not lie past
// the end, or the unsigned subtraction would wrap and the length check would pass.
bool StartsWithNoCase(std::string_view text, size_t pos, std::string_view prefix) {
    if (text.size() - pos < prefix.size())
        return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        char c = text[pos + i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i])
            return false;
    }
    return true;
}

// Reads a quoted text starting at the opening quote; only \\ and \" are escapes.
bool ParseQuoted(std::string_view text, size_t* pos, std::string* out) {
    if (*pos >= text.size() || text[*pos] != '"')
        return false;
    out->clear();
    for (size_t i = *pos + 1; i < text.size(); ++i) {
        char c = text[i];
        if (c == '"') {
            *pos = i + 1;
            return true;
        }
        if (c == '\\') {
            // A backslash at the end or before any other character makes the whole text
            // unreadable, so "\n" is refused and not taken for a line break or a plain n.
            if (i + 1 >= text.size() || (text[i + 1] != '\\' && text[i + 1] != '"'))
                return false;
            c = text[++i];
        }
        out->push_back(c);
    }
    return false;  // no closing quote
}

bool OnlySpacesFrom(std::string_view text, size_t pos) {
    SkipSpaces(text, &pos);
    return pos == text.size();
}

bool ParseDword(std::string_view text, size_t pos, RegistryValue* value) {
    uint32_t number = 0;
    size_t digits = 0;
    // Each digit shifts the earlier ones up by four bits: "3c" gives 3, then 3 * 16 + 12 = 60.
    // Extra digits push the high bits out of `number`, which does no harm because the digit count
    // rejects such a line afterwards.
    for (; pos < text.size() && HexDigit(text[pos]) >= 0; ++pos, ++digits) {
        number = number << 4 | static_cast<uint32_t>(HexDigit(text[pos]));
    }
    if (digits == 0 || digits > 8 || !OnlySpacesFrom(text, pos))
        return false;
    value->type = REG_DWORD;
    // The bytes are stored lowest first, so 0000003c becomes 3c 00 00 00.
    value->data = {static_cast<uint8_t>(number), static_cast<uint8_t>(number >> 8),
                   static_cast<uint8_t>(number >> 16), static_cast<uint8_t>(number >> 24)};
    return true;
}

// Reads "xx,xx,..." (possibly empty) up to the end of the line.
bool ParseHexList(std::string_view text, size_t pos, std::vector<uint8_t>* out) {
    out->clear();
    SkipSpaces(text, &pos);
    // An empty list is valid only here. After a comma the loop requires another digit, so "01,"
    // fails.
    if (pos == text.size())
        return true;
    while (true) {
        SkipSpaces(text, &pos);
        int high = pos < text.size() ? HexDigit(text[pos]) : -1;
        if (high < 0)
            return false;
        int byte = high;
        ++pos;
        // The second digit is optional: "1" reads as 0x01. Of "123" the first two digits make a
        // byte, and the 3 then fails as a missing comma.
        if (pos < text.size() && HexDigit(text[pos]) >= 0) {
            byte = high << 4 | HexDigit(text[pos]);
            ++pos;
        }
        out->push_back(static_cast<uint8_t>(byte));
        SkipSpaces(text, &pos);
        if (pos == text.size())
            return true;
        if (text[pos] != ',')
            return false;
        ++pos;
    }
}

bool ParseHex(std::string_view text, size_t pos, RegistryValue* value) {
    uint32_t type = REG_BINARY;
    pos += 3;  // "hex"
    if (pos < text.size() && text[pos] == '(') {
        ++pos;
        uint64_t number = 0;
        size_t digits = 0;
        for (; pos < text.size() && HexDigit(text[pos]) >= 0; ++pos, ++digits) {
            number = number << 4 | static_cast<uint64_t>(HexDigit(text[pos]));
            // Checking after every digit keeps the 64-bit number from overflowing however many
            // digits follow; 100000000 is the first value refused.
            if (number > 0xFFFFFFFFu)
                return false;
        }
        if (digits == 0 || pos >= text.size() || text[pos] != ')')
            return false;
        ++pos;
        type = static_cast<uint32_t>(number);
    }
    if (pos >= text.size() || text[pos] != ':')
        return false;
    value->type = type;
    return ParseHexList(text, pos + 1, &value->data);
}

bool QuotedTextCarries(const RegistryValue& value) {
    if (value.type != REG_SZ || value.data.empty() || value.data.back() != 0)
        return false;
    // The loop leaves out the final NUL, which the quoted form implies. Any earlier NUL is below
    // 0x20 and so sends the value to hex, as a line break does; bytes from 0x80 up stay in quotes.
    for (size_t i = 0; i + 1 < value.data.size(); ++i) {
        if (value.data[i] < 0x20 || value.data[i] == 0x7F)
            return false;
    }
    return true;
}

void AppendQuoted(std::string_view text, std::string* out) {
    out->push_back('"');
    for (char c : text) {
        if (c == '\\' || c == '"')
            out->push_back('\\');
        out->push_back(c);
    }
    out->push_back('"');
}

void AppendHex(const RegistryValue& value, std::string* out) {
    char prefix[24];
    if (value.type == REG_BINARY) {
        std::snprintf(prefix, sizeof prefix, "hex:");
    } else {
        std::snprintf(prefix, sizeof prefix, "hex(%x):", static_cast<unsigned>(value.type));
    }
    out->append(prefix);
    // The column counts from the last line break in `out`, so the name and the type prefix already
    // written use up part of the first line.
    size_t lineStart = out->rfind('\n');
    lineStart = lineStart == std::string::npos ? 0 : lineStart + 1;
    for (size_t i = 0; i < value.data.size(); ++i) {
        char byte[4];
        std::snprintf(byte, sizeof byte, "%02x", value.data[i]);
        out->append(byte);
        if (i + 1 < value.data.size()) {
            out->push_back(',');
            // The test runs only after a comma with another byte to come, so the last line never
            // ends in a backslash. A continuation line takes 25 bytes: 2 for the indent and 25 * 3
            // make 77, and the backslash brings it to 78.
            if (out->size() - lineStart >= kWrapColumn) {
                out->append("\\\n  ");
                lineStart = out->size() - 2;
            }
        }
    }
}

}  // namespace

bool NameWritable(std::string_view name) {
    for (char c : name) {
        // As a signed char, bytes from 0x80 up would be negative and be mistaken for control
        // characters.
        auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F)
            return false;
    }
    return true;
}

bool LineContinues(std::string_view line) {
    size_t end = line.size();
    while (end > 0 && IsSpace(line[end - 1])) {
        --end;
    }
    return end > 0 && line[end - 1] == '\\';
}

bool ParseValueLine(std::string_view line, RegistryValue* value) {
    size_t pos = 0;
    if (line.empty())
        return false;
    if (line[0] == '@') {
        value->name.clear();
        pos = 1;
    } else if (!ParseQuoted(line, &pos, &value->name) || value->name.empty()) {
        return false;  // an empty quoted name is not how the default value is written
    }
    SkipSpaces(line, &pos);
    if (pos >= line.size() || line[pos] != '=')
        return false;
    ++pos;
    SkipSpaces(line, &pos);
    if (pos < line.size() && line[pos] == '"') {
        std::string text;
        if (!ParseQuoted(line, &pos, &text) || !OnlySpacesFrom(line, pos))
            return false;
        value->type = REG_SZ;
        value->data.assign(text.begin(), text.end());
        // Puts back the NUL that the quoted form leaves out, so "" becomes one zero byte and not
        // an empty value.
        value->data.push_back(0);
        return true;
    }
    if (StartsWithNoCase(line, pos, "dword:"))
        return ParseDword(line, pos + 6, value);
    if (StartsWithNoCase(line, pos, "hex"))
        return ParseHex(line, pos, value);
    return false;
}

std::string FormatValueLine(const RegistryValue& value) {
    std::string out;
    if (value.name.empty()) {
        out.push_back('@');
    } else {
        AppendQuoted(value.name, &out);
    }
    out.push_back('=');
    // A REG_DWORD of any other length can't be written as a number without changing its size; two
    // bytes 01 02 come out as hex(4):01,02.
    if (value.type == REG_DWORD && value.data.size() == 4) {
        // The top byte is widened to unsigned first, because shifting it as an int could run into
        // the sign bit.
        uint32_t number = value.data[0] | value.data[1] << 8 | value.data[2] << 16 |
                          static_cast<uint32_t>(value.data[3]) << 24;
        char text[16];
        std::snprintf(text, sizeof text, "dword:%08x", number);
        out.append(text);
    } else if (QuotedTextCarries(value)) {
        AppendQuoted(std::string_view(reinterpret_cast<const char*>(value.data.data()),
                                      value.data.size() - 1),
                     &out);
    } else {
        AppendHex(value, &out);
    }
    return out;
}

}  // namespace advapi32
