// The saver's settings: reading raw 4-byte values whatever their type, defaults for what is
// missing or too long, the key created on the first read, and the clamps of the counts and
// of the speed.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/scrnsave.h"
#include "saver/saver_settings.h"
#include "saver/saver_test_support.h"
#include "saver/scene.h"
#include "scrnsave/command_line.h"
#include "scrnsave/saver_session.h"

namespace {

// Checks the settings against a registry that each test fills for itself, from raw bytes up to the
// values a run ends with. StoreRaw writes values of any type and length, and the tests read them
// back through ReadSetting. The later tests store whole sets of settings, switch editions and
// compare the shared Settings() with tables of expected results. The command line test goes
// furthest: it parses flags, begins a session, has the settings checked and then loads them.
class SettingsTest : public SaverTest {
protected:
    // Stores a raw value under the edition's key.
    void StoreRaw(const char* name, DWORD type, const std::vector<BYTE>& bytes) {
        // Uses the registry directly, because WriteSetting can store nothing but 4-byte REG_DWORD
        // values.
        HKEY key = nullptr;
        DWORD disposition = 0;
        ASSERT_EQ(
            RegCreateKeyExA(HKEY_CURRENT_USER, Edition().registryKey, 0, nullptr,
                            REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key, &disposition),
            ERROR_SUCCESS);
        ASSERT_EQ(RegSetValueExA(key, name, 0, type, bytes.data(), DWORD(bytes.size())),
                  ERROR_SUCCESS);
        RegCloseKey(key);
    }
};

TEST_F(SettingsTest, MissingKeyIsCreatedOnTheFirstReadAndGivesTheDefaults) {
    // Shows that the key is absent at the start; otherwise the second open would prove nothing
    // about the read.
    HKEY key = nullptr;
    ASSERT_NE(RegOpenKeyExA(HKEY_CURRENT_USER, kEditionIV.registryKey, 0, KEY_READ, &key),
              ERROR_SUCCESS);
    SelectSettingsKey(nullptr, Edition().registryKey);
    // Selecting only records the path; it is this read that creates the key, through OpenKey, and
    // then finds no value in it.
    EXPECT_EQ(ReadSetting(kSpeedValue, 60), 60);
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, kEditionIV.registryKey, 0, KEY_READ, &key),
              ERROR_SUCCESS);
    RegCloseKey(key);

    // The key exists now but holds no counts, so edition IV's defaults 1 and 5 come through; their
    // sum of 6 is within the cap of 10.
    LoadSpriteCounts();
    EXPECT_EQ(Settings().sprite1Count, 1);
    EXPECT_EQ(Settings().sprite2Count, 5);
}

TEST_F(SettingsTest, ValuesAreFourRawLittleEndianBytesWhateverTheirType) {
    struct Case {
        const char* what;
        DWORD type;
        std::vector<BYTE> bytes;
        LONG expected;
    };
    // The fallback 77 differs from the value expected of each readable case, so 77 can only mean
    // that the read was refused. Two bytes 34 12 read as 0x1234, and the string "ab" with its
    // terminator as 0x6261.
    const Case cases[] = {
        {"dword", REG_DWORD, {0x3c, 0, 0, 0}, 60},
        {"binary of 4 bytes", REG_BINARY, {0x10, 0x27, 0, 0}, 10000},
        {"negative", REG_DWORD, {0xff, 0xff, 0xff, 0xff}, -1},
        {"shorter: zero-extended", REG_BINARY, {0x34, 0x12}, 0x1234},
        {"string of 3 bytes", REG_SZ, {'a', 'b', 0}, 0x6261},
        {"longer than 4 bytes", REG_BINARY, {1, 2, 3, 4, 5}, 77},
        {"long string", REG_SZ, {'6', '0', '0', '0', 0}, 77},
    };
    SelectSettingsKey(nullptr, Edition().registryKey);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StoreRaw(kSpeedValue, c.type, c.bytes);
        EXPECT_EQ(ReadSetting(kSpeedValue, 77), c.expected);
    }
    // The key exists here and only the value is missing, unlike in the test of the missing key.
    EXPECT_EQ(ReadSetting("no such value", 77), 77);
}

TEST_F(SettingsTest, WrittenValuesAreFourByteDwords) {
    SelectSettingsKey(nullptr, Edition().registryKey);
    ASSERT_TRUE(WriteSetting(kSprite2Value, -5));
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, kEditionIV.registryKey, 0, KEY_READ, &key),
              ERROR_SUCCESS);
    // Twice the expected size, so a value stored too long would show up in size instead of failing
    // the query.
    BYTE data[8] = {};
    DWORD type = 0;
    DWORD size = sizeof data;
    EXPECT_EQ(RegQueryValueExA(key, kSprite2Value, nullptr, &type, data, &size), ERROR_SUCCESS);
    RegCloseKey(key);
    EXPECT_EQ(type, DWORD{REG_DWORD});
    EXPECT_EQ(size, 4u);
    // The fallback is 0, so -5 can only come from the stored bytes and shows that the sign
    // survives the round trip.
    EXPECT_EQ(ReadSetting(kSprite2Value, 0), -5);
}

TEST_F(SettingsTest, WithoutASelectedKeyReadsGiveTheDefaultAndWritesFail) {
    // Depends on no key being selected when the test starts, hence no call of SelectSettingsKey
    // before this line.
    EXPECT_EQ(ReadSetting(kSpeedValue, 42), 42);
    EXPECT_FALSE(WriteSetting(kSpeedValue, 42));
}

TEST_F(SettingsTest, CountsAreClampedAndAnExcessiveSumRestoresBothDefaults) {
    struct Case {
        const EditionTable* edition;
        LONG stored1, stored2;
        LONG count1, count2;
    };
    // The rows sit on both sides of each rule: sums of exactly 10 and 14 stay, 12 and 15 bring
    // back both defaults. In the last row 9 is clamped to 5 first, and 5 + 0 is within the cap.
    const Case cases[] = {
        {&kEditionIV, 7, 3, 2, 3},    // the first clamped to 2; the sum 5 is within 10
        {&kEditionIV, 2, 10, 1, 5},   // 12 exceeds 10: both defaults
        {&kEditionIV, 2, 8, 2, 8},    // exactly the cap
        {&kEditionIV, -3, -1, 0, 0},  // negative counts read as 0
        {&kEditionIV, 0, 99, 0, 10},  // kind 2 alone up to its maximum
        {&kEditionV, 5, 9, 5, 9},     // both maxima would exceed 14: the largest allowed
        {&kEditionV, 5, 10, 3, 6},    // 15 exceeds 14
        {&kEditionV, 9, 0, 5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.edition->name << " " << c.stored1 << ", " << c.stored2);
        Use(*c.edition);
        StoreSettings(c.stored1, c.stored2);
        LoadSpriteCounts();
        EXPECT_EQ(Settings().sprite1Count, c.count1);
        EXPECT_EQ(Settings().sprite2Count, c.count2);
    }
}

TEST_F(SettingsTest, SpeedIsClampedToItsRange) {
    // Pairs of input and expected speed, with the values at and just beyond both ends of 10 to
    // 100.
    const LONG cases[][2] = {{60, 60},   {9, 10},  {10, 10},  {100, 100},
                             {101, 100}, {-5, 10}, {500, 100}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c[0]);
        SetSpeed(c[0]);
        EXPECT_EQ(Settings().speed, c[1]);
    }
}

TEST_F(SettingsTest, TheSceneAppliesTheStoredSpeedClamped) {
    // The stored 500 is far above the maximum, and the test never calls SetSpeed itself, so the
    // 100 expected below has to come from BuildScene.
    StoreSettings(1, 0, 500);
    HWND window = OpenPlainWindow(640, 480);
    LoadSpriteCounts();
    BuildScene(window, nullptr);
    EXPECT_EQ(Settings().speed, 100);
    // The scene is taken down while its window still exists.
    TearDownScene();
    DestroyWindow(window);
}

// Settings of the command line: in the edition's bounds they replace the saved ones for the
// run (the other saved count yields to the cap); out of them the run does not start.
TEST_F(SettingsTest, CommandLineSettingsAreCheckedAndWinForTheRun) {
    struct Case {
        const EditionTable* edition;
        std::vector<const char*> flags;
        const char* refusal;  // null: accepted
        // The numbers stay 0 in rows with a refusal, where they are not compared.
        LONG count1 = 0;
        LONG count2 = 0;
        LONG speed = 0;
    };
    // Each row starts from the saved 2, 7 and 40. In edition V a given count 1 of 5 leaves the
    // saved 7 alone, since 5 + 7 = 12 is within 14; in edition IV a given count 2 of 10 pushes the
    // saved 2 down to 0.
    const Case cases[] = {
        {&kEditionIV, {}, nullptr, 2, 7, 40},  // the saved settings
        {&kEditionIV, {"--speed", "100", "--count1", "0"}, nullptr, 0, 7, 100},
        {&kEditionIV, {"--count2", "10"}, nullptr, 0, 10, 40},  // the saved count 1 yields
        {&kEditionIV, {"--count1", "2", "--count2", "8"}, nullptr, 2, 8, 40},
        {&kEditionV, {"--count1", "5"}, nullptr, 5, 7, 40},
        {&kEditionIV, {"--speed", "9"}, "--speed is 10 to 100, not 9"},
        {&kEditionIV, {"--speed", "101"}, "--speed is 10 to 100, not 101"},
        {&kEditionIV, {"--count1", "3"}, "--count1 is 0 to 2, not 3"},
        {&kEditionV, {"--count2", "15"}, "--count2 is 0 to 14, not 15"},
        {&kEditionIV,
         {"--count1", "2", "--count2", "9"},
         "--count1 and --count2 together are at most 10, not 11"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.edition->name << " " << c.flags.size());
        Use(*c.edition);
        // Stored again for each row; 2 and 7 are valid in both editions, so a changed count comes
        // from the flags.
        StoreSettings(2, 7, 40);
        std::vector<const char*> argv = {"Velmora", "--window"};
        argv.insert(argv.end(), c.flags.begin(), c.flags.end());
        argv.push_back("s");
        scrnsave::CommandLine line;
        std::string error;
        ASSERT_TRUE(scrnsave::ParseCommandLine(static_cast<int>(argv.size()), argv.data(), nullptr,
                                               &line, &error))
            << error;
        // Begins the session with the parsed line before the check, so that the check and the
        // loads below see this row's flags.
        scrnsave::SaverSession::Current().Begin(line);
        char reason[128];
        // Filled without a terminator, so the comparison with the refusal passes only if the check
        // wrote a complete, terminated message.
        std::memset(reason, '#', sizeof reason);
        BOOL accepted = ScreenSaverCheckSettings(reason, sizeof reason);
        if (c.refusal != nullptr) {
            EXPECT_FALSE(accepted);
            EXPECT_STREQ(reason, c.refusal);
            // A refused run loads nothing, so the rest applies to accepted rows.
            continue;
        }
        EXPECT_TRUE(accepted);
        // The order of a real start: the key is selected before anything is read, and the
        // unclamped result of LoadSpeed goes through SetSpeed.
        SelectSettingsKey(nullptr, Edition().registryKey);
        LoadSpriteCounts();
        SetSpeed(LoadSpeed());
        EXPECT_EQ(Settings().sprite1Count, c.count1);
        EXPECT_EQ(Settings().sprite2Count, c.count2);
        EXPECT_EQ(Settings().speed, c.speed);
    }
}

TEST_F(SettingsTest, PreviewShowsOneOfKindOneAndStaysWithinTheBudget) {
    struct Case {
        const EditionTable* edition;
        LONG c1, c2, shown1, shown2;
    };
    // In edition IV, 2 and 2 show as 1 and 2, which is below the budget of 4, so kind 2 is not
    // cut. In edition V, 3 and 6 show as 1 and 5 - 1 = 4.
    const Case cases[] = {
        {&kEditionIV, 1, 5, 1, 3}, {&kEditionIV, 0, 5, 0, 4}, {&kEditionIV, 2, 2, 1, 2},
        {&kEditionIV, 0, 0, 0, 0}, {&kEditionV, 3, 6, 1, 4},  {&kEditionV, 5, 1, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.edition->name << " " << c.c1 << ", " << c.c2);
        UseEdition(*c.edition);
        // Starts at -1, which no row expects, so an output left unwritten fails the test.
        LONG shown1 = -1, shown2 = -1;
        PreviewCounts(c.c1, c.c2, &shown1, &shown2);
        EXPECT_EQ(shown1, c.shown1);
        EXPECT_EQ(shown2, c.shown2);
    }
}

}  // namespace
