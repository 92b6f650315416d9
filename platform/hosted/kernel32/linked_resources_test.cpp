// The table linked into the program by velmora_add_resources.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "kernel32/resources.h"
#include "windows.h"

namespace {

// Looks up resources and strings in the table linked into the program, through the same calls a
// program makes: find, load, lock, then read the bytes. The linked table has to be selected first
// with UseProgramResources.
TEST(LinkedResources, ProgramTableServesFilesAndStrings) {
    hosted::UseProgramResources();
    HRSRC flic = FindResourceA(nullptr, MAKEINTRESOURCEA(116), "FLIC");
    ASSERT_NE(flic, nullptr);
    ASSERT_EQ(SizeofResource(nullptr, flic), 400000u);
    const char* bytes = static_cast<const char*>(LockResource(LoadResource(nullptr, flic)));
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(std::string(bytes, 10), "0123456789");
    // The last ten of the 400000 bytes, which shows that the data is complete to its end.
    EXPECT_EQ(std::string(bytes + 399990, 10), "0123456789");

    HRSRC palette = FindResourceA(nullptr, "Default", "palette");
    ASSERT_NE(palette, nullptr);
    const char* text = static_cast<const char*>(LockResource(LoadResource(nullptr, palette)));
    EXPECT_EQ(std::string(text, 2), "# ");
    EXPECT_NE(FindResourceA(nullptr, "quoted \"NAME\"", RT_RCDATA), nullptr);

    // Numbered names that equal a type's number stay numbers; only text is an alias.
    EXPECT_NE(FindResourceA(nullptr, MAKEINTRESOURCEA(1), RT_VERSION), nullptr);
    // Text is compared with entry names only, and a numbered entry has no name to match.
    EXPECT_EQ(FindResourceA(nullptr, "RT_BITMAP", RT_VERSION), nullptr);
    EXPECT_NE(FindResourceA(nullptr, MAKEINTRESOURCEA(14), RT_RCDATA), nullptr);
    EXPECT_EQ(FindResourceA(nullptr, "RT_GROUP_ICON", RT_RCDATA), nullptr);

    char buffer[64];
    // The result counts the characters copied, without the terminator.
    EXPECT_EQ(LoadStringA(nullptr, 4405, buffer, sizeof buffer), 30);
    EXPECT_STREQ(buffer, "Linked \"text\" with \\ backslash");
    EXPECT_EQ(LoadStringA(nullptr, 65535, buffer, sizeof buffer), 4);
}

// ResetResources alone selects the linked table, so this passes only when the test setup has put
// another table in force.
TEST(LinkedResources, TestsSeeAnEmptyTableUntilTheyAskForIt) {
    EXPECT_EQ(FindResourceA(nullptr, MAKEINTRESOURCEA(116), "flic"), nullptr);
}

}  // namespace
