// Resources: lookups by number and name and type, string resources and their limits.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "kernel32/resources.h"
#include "windows.h"

namespace {

// Holds the characters alone, with no terminating zero, so Load has to take the length from
// SizeofResource.
std::vector<uint8_t> Bytes(const std::string& text) {
    return std::vector<uint8_t>(text.begin(), text.end());
}

class Resources : public ::testing::Test {
protected:
    // Runs before each test of the fixture, so a test may replace the table, as the stale handle
    // test does, without affecting the next one. Number 7 is stored with no bytes to tell a
    // resource that is empty from one that is not there.
    void SetUp() override {
        hosted::TestResources()
            .Add("flic", MAKEINTRESOURCEA(116), Bytes("sixteen"))
            .Add("flic", MAKEINTRESOURCEA(118), Bytes("eighteen"))
            .Add("PALETTE", "default", Bytes("palette"))
            .Add(RT_RCDATA, "Named", Bytes("rcdata"))
            .Add(RT_RCDATA, MAKEINTRESOURCEA(7), std::vector<uint8_t>())
            .AddString(4405, "Replaced")
            .AddString(1, "abcdefghij")
            .Install();
    }

    // The bytes of a resource, or "<none>" when it is not found.
    static std::string Load(LPCSTR name, LPCSTR type) {
        HMODULE module = GetModuleHandleA(nullptr);
        HRSRC res = FindResourceA(module, name, type);
        // A failed lookup and a failed lock give different texts, so a failing test shows which
        // step went wrong. Number 7 must pass both checks and come back as "", which means that
        // locking a resource of no bytes still has to give a pointer that is not null.
        if (!res) {
            return "<none>";
        }
        HGLOBAL loaded = LoadResource(module, res);
        const char* bytes = static_cast<const char*>(LockResource(loaded));
        if (!bytes) {
            return "<unlocked>";
        }
        return std::string(bytes, SizeofResource(module, res));
    }
};

TEST_F(Resources, FindsByNumberNameAndType) {
    struct Case {
        LPCSTR name;
        LPCSTR type;
        const char* expected;
    };
    const Case cases[] = {
        {MAKEINTRESOURCEA(116), "flic", "sixteen"},
        {MAKEINTRESOURCEA(118), "FLIC", "eighteen"},  // type names ignore letter case
        {"#118", "flic", "eighteen"},                 // "#n" stands for the number n
        {"default", "PALETTE", "palette"},
        {"DEFAULT", "palette", "palette"},
        {"named", RT_RCDATA, "rcdata"},
        {"#10", "flic", "<none>"},
        {MAKEINTRESOURCEA(116), "PALETTE", "<none>"},  // right name, wrong type
        {MAKEINTRESOURCEA(117), "flic", "<none>"},
        {"116", "flic", "<none>"},  // a name, not a number
        {MAKEINTRESOURCEA(7), RT_RCDATA, ""},
    };
    for (const Case& c : cases) {
        // A numeric name is a small integer stored in the pointer, not the address of a text. It
        // has to be turned into digits here, because building a string from MAKEINTRESOURCEA(116)
        // would read memory at address 116.
        SCOPED_TRACE(IS_INTRESOURCE(c.name) ? std::to_string(LOWORD(c.name)) : c.name);
        EXPECT_EQ(Load(c.name, c.type), c.expected);
    }
}

TEST_F(Resources, LockedBytesOutliveFurtherLookups) {
    HRSRC res = FindResourceA(nullptr, MAKEINTRESOURCEA(116), "flic");
    const void* bytes = LockResource(LoadResource(nullptr, res));
    ASSERT_NE(bytes, nullptr);
    // The repeated lookups of another resource would overwrite the first bytes if loading went
    // through one shared buffer.
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(Load(MAKEINTRESOURCEA(118), "flic"), "eighteen");
    }
    EXPECT_EQ(std::memcmp(bytes, "sixteen", 7), 0);
    // Loading the same handle again must give the same address, not a second copy.
    EXPECT_EQ(LockResource(LoadResource(nullptr, res)), bytes);
}

TEST_F(Resources, UnknownModulesAndStaleHandlesFindNothing) {
    HMODULE other = reinterpret_cast<HMODULE>(uintptr_t{0x12340000});
    // The same name and type are found through the null module two lines below, so only the module
    // handle can make this lookup fail.
    EXPECT_EQ(FindResourceA(other, MAKEINTRESOURCEA(116), "flic"), nullptr);
    HRSRC res = FindResourceA(nullptr, MAKEINTRESOURCEA(116), "flic");
    ASSERT_NE(res, nullptr);
    hosted::TestResources().Install();  // a new table invalidates older handles
    EXPECT_EQ(LoadResource(nullptr, res), nullptr);
    EXPECT_EQ(SizeofResource(nullptr, res), 0u);
    EXPECT_EQ(LoadResource(nullptr, nullptr), nullptr);
}

TEST_F(Resources, LoadStringCopiesAtMostMaxMinusOneCharacters) {
    struct Case {
        UINT id;
        int max;
        int result;
        const char* text;
    };
    // With max 11 the ten letters and the terminating zero just fit. With max 10 the last letter
    // is dropped, and the result counts the 9 letters copied, without the zero.
    const Case cases[] = {
        {1, 40, 10, "abcdefghij"}, {1, 11, 10, "abcdefghij"},
        {1, 10, 9, "abcdefghi"},   {1, 1, 0, ""},
        {4405, 40, 8, "Replaced"}, {0x10000 + 4405, 40, 8, "Replaced"},  // ids are 16 bits
        {4400, 40, 0, ""},                                               // missing: empty string, 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.id) + " max " + std::to_string(c.max));
        char buffer[64];
        // The fill makes a stray write visible. The buffer is larger than the greatest max of 40,
        // so the check of buffer[c.max] stays inside it.
        std::memset(buffer, '#', sizeof buffer);
        EXPECT_EQ(LoadStringA(GetModuleHandleA(nullptr), c.id, buffer, c.max), c.result);
        EXPECT_STREQ(buffer, c.text);
        EXPECT_EQ(buffer[c.max], '#');  // nothing written past max
    }
    char untouched = '#';
    // A max of 0 leaves no room even for the terminating zero, so the single character must
    // survive.
    EXPECT_EQ(LoadStringA(nullptr, 1, &untouched, 0), 0);
    EXPECT_EQ(untouched, '#');
}

// This is a plain TEST, so the fixture's SetUp does not run. Both lookups use entries that the
// fixture would have installed, and here they must find nothing.
TEST(ResourcesDefault, TestProgramStartsWithAnEmptyTable) {
    EXPECT_EQ(FindResourceA(nullptr, "default", "PALETTE"), nullptr);
    char buffer[8];
    EXPECT_EQ(LoadStringA(nullptr, 4405, buffer, sizeof buffer), 0);
    EXPECT_EQ(GetModuleHandleA(nullptr), hosted::ProgramInstance());
}

}  // namespace
