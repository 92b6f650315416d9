// One registry value and its line in a REGEDIT4 file:
//   "name"="text"            REG_SZ (the stored bytes are the text and one terminating NUL)
//   "name"=dword:0000003c    REG_DWORD of 4 bytes, little-endian
//   "name"=hex:01,02,ff      REG_BINARY
//   "name"=hex(7):61,00,00   any other type, its number in hexadecimal
//   @=...                    the key's default (unnamed) value
// Long hex lists continue on the next line after a trailing backslash.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace advapi32 {

struct RegistryValue {
    std::string name;  // empty for the default value
    uint32_t type = 0;
    std::vector<uint8_t> data;
};

// Parses one logical value line (continuations already joined, no line ending). Returns false
// when the line is not a value line this format can read exactly; `value` is then unspecified.
bool ParseValueLine(std::string_view line, RegistryValue* value);

// Formats a value so that ParseValueLine gives back its name, type and bytes. The result may
// span several lines (joined by '\n', no final line ending). Strings that a quoted text cannot
// carry exactly (no final NUL, embedded NULs, control characters) are written in hex form.
std::string FormatValueLine(const RegistryValue& value);

// True when a value or key name can be written to the file (no control characters).
bool NameWritable(std::string_view name);

// True when the line ends with the continuation backslash of a long hex list.
bool LineContinues(std::string_view line);

}  // namespace advapi32
