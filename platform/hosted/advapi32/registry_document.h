// The current user's hive as the text of a REGEDIT4 file: sections of values in file order.
// Lines this format cannot read (comments, deletions, damaged values) are kept verbatim in
// their place and written back unchanged, so that rewriting a file never loses any of it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "registry_value.h"

namespace advapi32 {

class RegistryDocument {
public:
    // Reads the text of a file. Returns false (and leaves the document empty) when the text
    // is not a registry file at all: it does not begin with the "REGEDIT4" line.
    bool Parse(std::string_view text);

    // The text of the file, beginning with "REGEDIT4".
    std::string Format() const;

    // Keys are paths below HKEY_CURRENT_USER ("Software\Brindlemoor\Velmora_IV"), "" for the
    // hive's root, compared without regard to case. A key exists when it has a section or
    // a key below it has one.
    bool KeyExists(std::string_view path) const;
    // Adds a section for the key unless it exists; returns true when it was added.
    bool CreateKey(std::string_view path);

    // The value of that name (case-insensitive; "" the default value), or null.
    const RegistryValue* FindValue(std::string_view path, std::string_view name) const;
    // Stores the value, creating the key's section when needed; returns false when the
    // stored value was already the same.
    bool SetValue(std::string_view path, const RegistryValue& value);

private:
    struct Entry {
        bool verbatim = false;
        std::string text;  // verbatim lines, joined by '\n'
        RegistryValue value;
    };
    struct Section {
        std::string name;  // full name, as in the file: "HKEY_CURRENT_USER\Software\..."
        std::vector<Entry> entries;
    };

    static constexpr size_t kNoSection = static_cast<size_t>(-1);

    struct ParseIndex;  // the sections and values read so far, by name

    void AddLine(const std::string& logical, const std::string& raw, size_t* current,
                 ParseIndex* index);
    Section* FindSection(std::string_view path);
    const Section* FindSection(std::string_view path) const;

    std::vector<std::string> preamble_;  // verbatim lines before the first section
    std::vector<Section> sections_;
};

// Compares two names as the registry does: without regard to ASCII case.
bool SameName(std::string_view a, std::string_view b);

}  // namespace advapi32
