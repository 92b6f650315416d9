// The REGEDIT4 value lines and the document around them.
#include <gtest/gtest.h>

#include "registry_document.h"
#include "registry_value.h"
#include "windows.h"

namespace advapi32 {
namespace {

// Checks value lines by themselves first, then whole documents. The line tests parse a text,
// compare type and bytes, and format the value again; the document tests parse a file's text, look
// keys and values up, and compare the complete output of Format. That comparison is exact, so it
// also pins down blank lines, line endings and the order of sections. Two rules run through them:
// what can't be read is kept but never returned as a value, and names match whatever their case.
TEST(RegistryValueLine, ReadsEachFormAndWritesItBackTheSame) {
    struct Case {
        const char* line;
        uint32_t type;
        std::vector<uint8_t> data;
    };
    const Case cases[] = {
        {"\"speed\"=dword:0000003c", REG_DWORD, {0x3c, 0, 0, 0}},
        {"\"big\"=dword:fffffffe", REG_DWORD, {0xfe, 0xff, 0xff, 0xff}},
        {"\"name\"=\"a \\\"quoted\\\" c:\\\\path\"",
         REG_SZ,
         {'a', ' ', '"', 'q', 'u', 'o', 't', 'e', 'd', '"', ' ', 'c', ':', '\\', 'p', 'a', 't', 'h',
          0}},
        {"\"empty\"=\"\"", REG_SZ, {0}},
        {"\"bin\"=hex:00,01,ff", REG_BINARY, {0, 1, 0xff}},
        {"\"none\"=hex(0):", REG_NONE, {}},
        {"\"expand\"=hex(2):25,00", REG_EXPAND_SZ, {0x25, 0}},
        {"\"short dword\"=hex(4):01,02", REG_DWORD, {1, 2}},
        {"\"odd type\"=hex(12345):aa", 0x12345, {0xaa}},
        {"\"no nul\"=hex(1):61,62", REG_SZ, {'a', 'b'}},
        {"\"inner nul\"=hex(1):61,00,62,00", REG_SZ, {'a', 0, 'b', 0}},
        {"\"newline\"=hex(1):61,0a,00", REG_SZ, {'a', '\n', 0}},
        {"@=\"default\"", REG_SZ, {'d', 'e', 'f', 'a', 'u', 'l', 't', 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        RegistryValue value;
        ASSERT_TRUE(ParseValueLine(c.line, &value));
        EXPECT_EQ(value.type, c.type);
        EXPECT_EQ(value.data, c.data);
        // This holds only because each line is already in the form the writer chooses, with
        // lower-case digits, two per byte and eight for a dword. A line such as "x"=hex:1 would
        // parse but come back as hex:01.
        EXPECT_EQ(FormatValueLine(value), c.line);
    }
}

TEST(RegistryValueLine, RejectsWhatItCannotReadExactly) {
    // Each line breaks one rule and is otherwise well formed, among them nine digits in a dword, a
    // type number over 32 bits, a comma with nothing after it, and an empty name in quotes where @
    // is required.
    const char* lines[] = {
        "\"unterminated=dword:00000001",
        "\"x\"=dword:",
        "\"x\"=dword:123456789",
        "\"x\"=dword:0000003c junk",
        "\"x\"=\"text\" junk",
        "\"x\"=\"bad \\n escape\"",
        "\"x\"=hex:1,zz",
        "\"x\"=hex:01,",
        "\"x\"=hex:123",
        "\"x\"=hex(:01",
        "\"x\"=hex(100000000):01",
        "\"x\"=-",
        "\"\"=dword:00000001",
        "x=dword:00000001",
        "\"x\"dword:00000001",
    };
    for (const char* line : lines) {
        SCOPED_TRACE(line);
        RegistryValue value;
        EXPECT_FALSE(ParseValueLine(line, &value));
    }
}

TEST(RegistryValueLine, LongHexListsWrapAndReadBack) {
    RegistryValue value{"blob", REG_BINARY, {}};
    // At three characters a byte, 200 bytes need about 600, so the list wraps several times; the
    // cast keeps the low eight bits of i * 7.
    for (int i = 0; i < 200; ++i)
        value.data.push_back(static_cast<uint8_t>(i * 7));
    std::string text = FormatValueLine(value);
    size_t start = 0;
    // The last line has no line break; `end` then becomes the text's size and `start` moves one
    // past it, which ends the loop.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        EXPECT_LE(end - start, 80u);
        start = end + 1;
    }
    RegistryDocument document;
    // Reading back goes through the document, because ParseValueLine expects the continued lines
    // to be joined already.
    ASSERT_TRUE(document.Parse("REGEDIT4\n\n[HKEY_CURRENT_USER\\K]\n" + text + "\n"));
    const RegistryValue* read = document.FindValue("K", "blob");
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->data, value.data);
}

TEST(RegistryDocumentText, KeepsUnreadableLinesInPlace) {
    // "cut" ends in a backslash, yet the next line opens a section. That heading must not be
    // swallowed as a continuation, or the other hive's value would end up under Software\A.
    const std::string text =
        "REGEDIT4\r\n"
        "; written by hand\r\n"
        "\r\n"
        "[HKEY_CURRENT_USER\\Software\\A]\r\n"
        "\"good\"=dword:00000001\r\n"
        "\"broken\"=dwor:1\r\n"
        "\"cut\"=hex:01,02,\\\r\n"
        "[HKEY_LOCAL_MACHINE\\Other]\r\n"
        "\"kept\"=\"x\"\r\n";
    RegistryDocument document;
    ASSERT_TRUE(document.Parse(text));
    ASSERT_NE(document.FindValue("software\\a", "GOOD"), nullptr);
    EXPECT_EQ(document.FindValue("Software\\A", "broken"), nullptr);
    EXPECT_EQ(document.FindValue("Software\\A", "cut"), nullptr);
    EXPECT_TRUE(document.SetValue("Software\\A", {"new", REG_DWORD, {2, 0, 0, 0}}));

    // The new value goes to the end of its own section, after the unreadable lines and before the
    // next heading. Line endings come out as \n only, and a blank line is put between the
    // sections.
    EXPECT_EQ(document.Format(),
              "REGEDIT4\n"
              "; written by hand\n"
              "\n"
              "[HKEY_CURRENT_USER\\Software\\A]\n"
              "\"good\"=dword:00000001\n"
              "\"broken\"=dwor:1\n"
              "\"cut\"=hex:01,02,\\\n"
              "\"new\"=dword:00000002\n"
              "\n"
              "[HKEY_LOCAL_MACHINE\\Other]\n"
              "\"kept\"=\"x\"\n"
              "\n");
}

TEST(RegistryDocumentText, RepeatedSectionsAndValuesGoToTheFirst) {
    RegistryDocument document;
    ASSERT_TRUE(
        document.Parse("REGEDIT4\n"
                       "[HKEY_CURRENT_USER\\A]\n\"x\"=dword:00000001\n\"y\"=\"a\"\n"
                       "[HKEY_CURRENT_USER\\B]\n\"x\"=dword:00000005\n"
                       "[hkey_current_user\\a]\n\"X\"=dword:00000002\n\"z\"=\"c\"\n"));
    const RegistryValue* x = document.FindValue("A", "x");
    ASSERT_NE(x, nullptr);
    // The later line wins for the data: x is first 1, then 2 from the repeated section. The x
    // under B keeps its 5.
    EXPECT_EQ(x->data, (std::vector<uint8_t>{2, 0, 0, 0}));
    // The replaced value stays in its first place but takes the later spelling "X"; z, new in the
    // repeated section, is added at the end of the first one.
    EXPECT_EQ(document.Format(),
              "REGEDIT4\n"
              "\n[HKEY_CURRENT_USER\\A]\n\"X\"=dword:00000002\n\"y\"=\"a\"\n\"z\"=\"c\"\n"
              "\n[HKEY_CURRENT_USER\\B]\n\"x\"=dword:00000005\n"
              "\n");
}

// Rewriting a file keeps each line it cannot read as it was, and never lets one turn into
// something that reads differently.
TEST(RegistryDocumentText, RewritingKeepsDamagedLinesAsTheyRead) {
    // In the first case only one \r belongs to the line ending and the other is part of the line,
    // so it is written with \r\r\n to read the same again. In the other two, the blank line is
    // what keeps the indented text from being joined to the backslash above it: dropping it would
    // turn "cut" into a valid value, or the broken heading into a real section.
    struct Case {
        const char* name;
        std::string text;
        std::string formatted;
    } cases[] = {
        {"a line ending in a stray carriage return",
         "REGEDIT4\r\n[HKEY_CURRENT_USER\\A]\r\ndamaged\r\r\n",
         "REGEDIT4\n\n[HKEY_CURRENT_USER\\A]\ndamaged\r\r\n\n"},
        {"an indented line after a blank one",
         "REGEDIT4\n[HKEY_CURRENT_USER\\A]\n\"cut\"=hex:01,\\\n\n  02\n",
         "REGEDIT4\n\n[HKEY_CURRENT_USER\\A]\n\"cut\"=hex:01,\\\n\n  02\n\n"},
        {"an indented line before the first section", "REGEDIT4\n[HKEY_CURRENT_USER\\A\\\n\n  ]\n",
         "REGEDIT4\n[HKEY_CURRENT_USER\\A\\\n\n  ]\n\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RegistryDocument document;
        ASSERT_TRUE(document.Parse(c.text));
        EXPECT_EQ(document.Format(), c.formatted);
        RegistryDocument again;
        ASSERT_TRUE(again.Parse(document.Format()));
        // Formatting must be stable: parsing the output and formatting it once more changes
        // nothing, so repeated saves don't let the file drift.
        EXPECT_EQ(again.Format(), c.formatted);
        EXPECT_EQ(again.FindValue("A", "cut"), nullptr);
        EXPECT_EQ(again.KeyExists("A"), document.KeyExists("A"));
    }
}

TEST(RegistryDocumentText, KeysExistThroughTheirSubkeysWhateverTheCase) {
    RegistryDocument document;
    ASSERT_TRUE(document.Parse("REGEDIT4\n[HKEY_CURRENT_USER\\Software\\Brindlemoor\\V]\n"));
    // The empty path is the hive's root.
    EXPECT_TRUE(document.KeyExists(""));
    EXPECT_TRUE(document.KeyExists("SOFTWARE"));
    EXPECT_TRUE(document.KeyExists("software\\brindlemoor\\v"));
    // Whole names are compared, so "Brindle" isn't found as the beginning of "Brindlemoor".
    EXPECT_FALSE(document.KeyExists("Software\\Brindle"));
    EXPECT_FALSE(document.KeyExists("Software\\Brindlemoor\\V\\W"));
    // CreateKey returns true only when it adds a key; this one already exists as the parent of V.
    EXPECT_FALSE(document.CreateKey("Software\\BRINDLEMOOR"));
    EXPECT_TRUE(document.CreateKey("Software\\Brindle"));
}

TEST(RegistryDocumentText, RefusesTextWithoutTheHeader) {
    // The header must be complete and come first, so a cut-off one and a well-formed section
    // without one both fail. The last literal is split because the E of "ELF" is a hex digit and
    // would otherwise be read as part of the \x7f escape.
    const char* texts[] = {"", "REGEDIT", "Windows Registry Editor Version 5.00\n",
                           "[HKEY_CURRENT_USER\\A]\n\"x\"=dword:00000001\n",
                           ("\x7f"
                            "ELF\x02\x01\x01")};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        RegistryDocument document;
        EXPECT_FALSE(document.Parse(text));
    }
}

}  // namespace
}  // namespace advapi32
