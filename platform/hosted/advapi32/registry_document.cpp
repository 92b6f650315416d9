// Parsing and formatting the REGEDIT4 text of the current user's hive.
#include "registry_document.h"

#include <unordered_map>
#include <utility>

namespace advapi32 {
namespace {

constexpr std::string_view kHeader = "REGEDIT4";
constexpr std::string_view kRoot = "HKEY_CURRENT_USER";

char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string SectionName(std::string_view path) {
    std::string name(kRoot);
    if (!path.empty()) {
        name.push_back('\\');
        name.append(path);
    }
    return name;
}

std::string_view TrimRight(std::string_view text) {
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) {
        text.remove_suffix(1);
    }
    return text;
}

std::string_view TrimLeft(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    return text;
}

bool IsIndented(std::string_view line) {
    return !line.empty() && (line.front() == ' ' || line.front() == '\t');
}

// Splits the text into lines without their line endings (LF or CRLF).
std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

// Appends lines (joined by '\n') with their line endings. A line that itself ends in a
// carriage return gets CRLF, since reading takes one CR before LF as part of the line ending.
// Lines that begin indented were not part of the line before them, so an empty line sets them
// apart again (blank lines are not kept): reading them back must not join them to it.
void AppendLines(std::string& out, std::string_view lines) {
    if (IsIndented(lines))
        out.push_back('\n');
    while (true) {
        size_t end = lines.find('\n');
        std::string_view line = lines.substr(0, end);
        out.append(line);
        if (!line.empty() && line.back() == '\r')
            out.push_back('\r');
        out.push_back('\n');
        if (end == std::string_view::npos)
            return;
        lines.remove_prefix(end + 1);
    }
}

// The key under which SameName finds a name.
std::string LowerName(std::string_view name) {
    std::string lower(name);
    for (char& c : lower) {
        c = Lower(c);
    }
    return lower;
}

}  // namespace

// Finding repeated sections and values by name keeps reading a large file linear.
struct RegistryDocument::ParseIndex {
    std::unordered_map<std::string, size_t> sections;             // lower-case name -> section
    std::vector<std::unordered_map<std::string, size_t>> values;  // per section: name -> entry
};

bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (Lower(a[i]) != Lower(b[i]))
            return false;
    }
    return true;
}

bool RegistryDocument::Parse(std::string_view text) {
    preamble_.clear();
    sections_.clear();
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        text.remove_prefix(3);  // a UTF-8 mark
    std::vector<std::string_view> lines = SplitLines(text);
    if (lines.empty() || TrimRight(lines[0]) != kHeader)
        return false;

    size_t current = kNoSection;
    ParseIndex index;
    for (size_t i = 1; i < lines.size(); ++i) {
        std::string raw(lines[i]);
        std::string logical(TrimRight(lines[i]));
        // A long hex list goes on over the following indented lines after a trailing
        // backslash. Only indented lines continue, so that a value written after a damaged
        // line that ends in a backslash is never taken into it.
        // The joined line is trimmed in place: copying it for every continuation would make
        // a long value's reading quadratic.
        while (LineContinues(logical) && i + 1 < lines.size() && IsIndented(lines[i + 1])) {
            logical.resize(TrimRight(logical).size());
            logical.pop_back();
            ++i;
            raw.append("\n").append(lines[i]);
            logical.append(TrimRight(TrimLeft(lines[i])));
        }
        AddLine(logical, raw, &current, &index);
    }
    return true;
}

void RegistryDocument::AddLine(const std::string& logical, const std::string& raw, size_t* current,
                               ParseIndex* index) {
    std::string_view line = TrimLeft(logical);
    if (line.empty())
        return;  // blank lines are layout, written afresh
    if (line.front() == '[' && line.back() == ']' && line.size() > 2) {
        std::string name(line.substr(1, line.size() - 2));
        // A repeated section adds to the first one.
        auto [found, added] = index->sections.try_emplace(LowerName(name), sections_.size());
        if (added) {
            sections_.push_back({name, {}});
            index->values.emplace_back();
        }
        *current = found->second;
        return;
    }
    if (*current == kNoSection) {
        preamble_.push_back(raw);
        return;
    }
    std::vector<Entry>& entries = sections_[*current].entries;
    Entry entry;
    if (ParseValueLine(line, &entry.value)) {
        auto [found, added] =
            index->values[*current].try_emplace(LowerName(entry.value.name), entries.size());
        if (!added) {
            entries[found->second].value = std::move(entry.value);  // replaces the first
            return;
        }
        entries.push_back(std::move(entry));
        return;
    }
    entry.verbatim = true;
    entry.text = raw;
    entries.push_back(std::move(entry));
}

std::string RegistryDocument::Format() const {
    std::string out(kHeader);
    out.append("\n");
    for (const std::string& line : preamble_) {
        AppendLines(out, line);
    }
    for (const Section& section : sections_) {
        out.append("\n[").append(section.name).append("]\n");
        for (const Entry& entry : section.entries) {
            AppendLines(out, entry.verbatim ? entry.text : FormatValueLine(entry.value));
        }
    }
    out.append("\n");
    return out;
}

const RegistryDocument::Section* RegistryDocument::FindSection(std::string_view path) const {
    std::string name = SectionName(path);
    for (const Section& section : sections_) {
        if (SameName(section.name, name))
            return &section;
    }
    return nullptr;
}

RegistryDocument::Section* RegistryDocument::FindSection(std::string_view path) {
    return const_cast<Section*>(std::as_const(*this).FindSection(path));
}

bool RegistryDocument::KeyExists(std::string_view path) const {
    if (path.empty())
        return true;
    std::string prefix = SectionName(path) + "\\";
    for (const Section& section : sections_) {
        if (SameName(section.name, SectionName(path)))
            return true;
        if (section.name.size() > prefix.size() &&
            SameName(std::string_view(section.name).substr(0, prefix.size()), prefix)) {
            return true;
        }
    }
    return false;
}

bool RegistryDocument::CreateKey(std::string_view path) {
    if (KeyExists(path))
        return false;
    sections_.push_back({SectionName(path), {}});
    return true;
}

const RegistryValue* RegistryDocument::FindValue(std::string_view path,
                                                 std::string_view name) const {
    const Section* section = FindSection(path);
    if (section == nullptr)
        return nullptr;
    for (const Entry& entry : section->entries) {
        if (!entry.verbatim && SameName(entry.value.name, name))
            return &entry.value;
    }
    return nullptr;
}

bool RegistryDocument::SetValue(std::string_view path, const RegistryValue& value) {
    Section* section = FindSection(path);
    if (section == nullptr) {
        sections_.push_back({SectionName(path), {}});
        section = &sections_.back();
    }
    for (Entry& entry : section->entries) {
        if (!entry.verbatim && SameName(entry.value.name, value.name)) {
            if (entry.value.type == value.type && entry.value.data == value.data)
                return false;
            entry.value.type = value.type;  // the name keeps the spelling it was created with
            entry.value.data = value.data;
            return true;
        }
    }
    Entry entry;
    entry.value = value;
    section->entries.push_back(std::move(entry));
    return true;
}

}  // namespace advapi32
