// The screen saver's command line, every form of it.
#include "scrnsave/command_line.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

namespace scrnsave {
namespace {

// Runs argument lists through ParseCommandLine and compares the fields it fills with expected
// values. Parse builds the argv that a program would get and passes the daemon's window as a plain
// parameter, so a test need not touch the environment. The larger tests walk tables of cases, with
// Describe naming the current one in any failure message. Each call fills a new CommandLine, so
// fields the arguments do not mention show their defaults.
struct Parsed {
    bool ok = false;
    CommandLine line;
    std::string error;
};

// The list is taken by value because the program name goes in front of it; the caller's table
// entry stays as it was and can still be described. Parsing starts at argv[1], so that first entry
// is needed but is not interpreted as an argument.
Parsed Parse(std::vector<const char*> args, const char* embedded = nullptr) {
    args.insert(args.begin(), "Velmora_IV");
    Parsed parsed;
    parsed.ok = ParseCommandLine(static_cast<int>(args.size()), args.data(), embedded, &parsed.line,
                                 &parsed.error);
    return parsed;
}

// The brackets show where each argument ends: {"p", "1234"} prints as [p][1234] and {"p 1234"}
// would print as [p 1234]. An empty list gives an empty text.
std::string Describe(const std::vector<const char*>& args) {
    std::ostringstream text;
    for (const char* arg : args)
        text << '[' << arg << ']';
    return text.str();
}

TEST(SaverCommandLine, StandardArgumentsInEveryForm) {
    struct Case {
        std::vector<const char*> args;
        SaverMode mode;
        DialogOwner owner;
        uint64_t handle;
    };
    // Handles are read as decimal or as hex with 0x, so "p:0x10" is 16. A missing handle is not an
    // error for "/p", which yields 0. For the dialog the owner tells three cases apart: no
    // argument at all, "c" alone, and "c" with a handle. Help wins over a standard argument that
    // follows it.
    const Case cases[] = {
        {{}, SaverMode::Configure, DialogOwner::None, 0},
        {{"s"}, SaverMode::Run, DialogOwner::None, 0},
        {{"/s"}, SaverMode::Run, DialogOwner::None, 0},
        {{"-S"}, SaverMode::Run, DialogOwner::None, 0},
        {{"p", "1234"}, SaverMode::Preview, DialogOwner::None, 1234},
        {{"/p", "1234"}, SaverMode::Preview, DialogOwner::None, 1234},
        {{"-P", "0x1a00003"}, SaverMode::Preview, DialogOwner::None, 0x1a00003},
        {{"/p:77"}, SaverMode::Preview, DialogOwner::None, 77},
        {{"p:0x10"}, SaverMode::Preview, DialogOwner::None, 16},
        {{"/p"}, SaverMode::Preview, DialogOwner::None, 0},
        {{"c"}, SaverMode::Configure, DialogOwner::Foreground, 0},
        {{"/C"}, SaverMode::Configure, DialogOwner::Foreground, 0},
        {{"/c:4242"}, SaverMode::Configure, DialogOwner::Handle, 4242},
        {{"-c", "99"}, SaverMode::Configure, DialogOwner::Handle, 99},
        {{"a"}, SaverMode::Password, DialogOwner::None, 0},
        {{"/a", "123"}, SaverMode::Password, DialogOwner::None, 123},
        {{"-window-id", "0x2c00007"}, SaverMode::Embedded, DialogOwner::None, 0x2c00007},
        {{"--window-id=55"}, SaverMode::Embedded, DialogOwner::None, 55},
        {{"--help"}, SaverMode::Help, DialogOwner::None, 0},
        {{"/?"}, SaverMode::Help, DialogOwner::None, 0},
        {{"--help", "s"}, SaverMode::Help, DialogOwner::None, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Describe(c.args));
        Parsed parsed = Parse(c.args);
        // ASSERT leaves the whole test at the first line that fails to parse, because its fields
        // would mean nothing; the EXPECT checks below let the remaining cases run.
        ASSERT_TRUE(parsed.ok) << parsed.error;
        EXPECT_EQ(parsed.line.mode, c.mode);
        EXPECT_EQ(parsed.line.owner, c.owner);
        EXPECT_EQ(parsed.line.handle, c.handle);
    }
}

TEST(SaverCommandLine, LongOptions) {
    // Values are given both as the next argument and after "=", so both spellings are covered in
    // one line. "s" comes last to show that options may precede the standard argument.
    Parsed parsed = Parse({"--headless", "--frames", "200", "--screenshot=out.png", "--size",
                           "640x480", "--seed=7", "--display", "palette", "s"});
    ASSERT_TRUE(parsed.ok) << parsed.error;
    EXPECT_EQ(parsed.line.mode, SaverMode::Run);
    EXPECT_TRUE(parsed.line.headless);
    EXPECT_FALSE(parsed.line.window);
    EXPECT_EQ(parsed.line.frames, 200);
    EXPECT_EQ(parsed.line.screenshot, "out.png");
    EXPECT_TRUE(parsed.line.sizeGiven);
    EXPECT_EQ(parsed.line.width, 640);
    EXPECT_EQ(parsed.line.height, 480);
    EXPECT_TRUE(parsed.line.seedGiven);
    EXPECT_EQ(parsed.line.seed, 7u);
    EXPECT_EQ(parsed.line.profile, host::DisplayProfile::Palette);

    // The assignment replaces the whole result, so the 640x480 and seed of the first line cannot
    // leak into these checks. The 1024x768 below is therefore the default of a new CommandLine.
    parsed = Parse({"--window", "s"});
    ASSERT_TRUE(parsed.ok) << parsed.error;
    EXPECT_TRUE(parsed.line.window);
    EXPECT_EQ(parsed.line.width, 1024);
    EXPECT_EQ(parsed.line.height, 768);
    EXPECT_FALSE(parsed.line.seedGiven);
}

TEST(SaverCommandLine, TheDaemonsWindowServesWhenNoArgumentIsGiven) {
    Parsed parsed = Parse({}, "0x3e00004");
    ASSERT_TRUE(parsed.ok) << parsed.error;
    EXPECT_EQ(parsed.line.mode, SaverMode::Embedded);
    EXPECT_EQ(parsed.line.handle, 0x3e00004u);

    parsed = Parse({"c"}, "0x3e00004");  // an explicit argument wins
    ASSERT_TRUE(parsed.ok) << parsed.error;
    EXPECT_EQ(parsed.line.mode, SaverMode::Configure);

    // A daemon window that is not a number makes the line fail; it does not fall back to the
    // configuration dialog that an empty line otherwise gives.
    EXPECT_FALSE(Parse({}, "not-a-window").ok);
}

TEST(SaverCommandLine, HackConventions) {
    struct Case {
        std::vector<const char*> args;
        const char* daemonWindow;
        uint64_t handle;
        bool root;
    };
    // The window is chosen in a fixed order: --window-id first, then the daemon's variable, and
    // the root window only when neither names one. That is why `root` is false in every case with
    // a handle, even where --root was given. The order of the arguments does not matter, and
    // 27262979 is 0x1a00003 in decimal.
    const Case cases[] = {
        {{"--root"}, nullptr, 0, true},
        {{"-root"}, nullptr, 0, true},
        {{"--root"}, "0x3e00004", 0x3e00004, false},
        {{"--root"}, "65029", 65029, false},
        // A settings program's preview appends its window to the hack's own line.
        {{"--root", "--window-id", "0x1a00003"}, "0x3e00004", 0x1a00003, false},
        {{"--window-id=0x1a00003", "-root"}, nullptr, 0x1a00003, false},
        {{"-window-id", "27262979"}, nullptr, 27262979, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Describe(c.args));
        Parsed parsed = Parse(c.args, c.daemonWindow);
        ASSERT_TRUE(parsed.ok) << parsed.error;
        EXPECT_EQ(parsed.line.mode, SaverMode::Embedded);
        EXPECT_EQ(parsed.line.handle, c.handle);
        EXPECT_EQ(parsed.line.root, c.root);
    }
    // --root does not hide a malformed daemon window: the value is still parsed and rejected.
    EXPECT_FALSE(Parse({"--root"}, "zz").ok);
}

TEST(SaverCommandLine, SettingsScaleAndSpanForOneRun) {
    Parsed parsed =
        Parse({"--speed", "100", "--count1=0", "--count2", "14", "--scale", "3", "--span", "s"});
    ASSERT_TRUE(parsed.ok) << parsed.error;
    EXPECT_EQ(parsed.line.speed, 100);
    // Zero is a real setting and must stay distinct from kSettingNotGiven, which is -1.
    EXPECT_EQ(parsed.line.count1, 0);
    EXPECT_EQ(parsed.line.count2, 14);
    EXPECT_EQ(parsed.line.scale, 3);
    EXPECT_TRUE(parsed.line.span);

    // Without the options the three settings hold the marker for absent values, while scale falls
    // back to 1, a usable magnification.
    parsed = Parse({"--root"});
    ASSERT_TRUE(parsed.ok) << parsed.error;
    EXPECT_EQ(parsed.line.speed, kSettingNotGiven);
    EXPECT_EQ(parsed.line.count1, kSettingNotGiven);
    EXPECT_EQ(parsed.line.count2, kSettingNotGiven);
    EXPECT_EQ(parsed.line.scale, 1);
    EXPECT_FALSE(parsed.line.span);
}

TEST(SaverCommandLine, RejectsWhatItDoesNotUnderstand) {
    // Several entries sit right at a limit or hide a trap. 4294967296 is 2^32, one more than a
    // 32-bit seed can hold. A count of -1 would look the same as kSettingNotGiven. In {"--count2",
    // "s"} the "s" is taken as the option's value, and it is not a number. Run settings are
    // refused together with "c".
    const std::vector<const char*> cases[] = {
        {"x"},
        {"/"},
        {"save"},
        {"s", "s"},
        {"s", "1234"},
        {"/p:abc"},
        {"p", "12", "13"},
        {"--frames"},
        {"--frames", "0", "s"},
        {"--frames=-3", "s"},
        {"--seed", "4294967296", "s"},
        {"--size", "640", "--headless", "s"},
        {"--size", "0x480", "--headless", "s"},
        {"--size", "640x480", "s"},  // a real full-screen run takes the display's size
        {"--display", "mono", "s"},
        {"--headless=yes", "s"},
        {"--fullscreen", "s"},
        {"-window-id", "0"},
        {"s", "-window-id", "5"},
        {"--root", "s"},
        {"--root=1"},
        {"--headless", "s"},  // would never end
        {"--headless", "--root"},
        {"--speed", "fast", "s"},
        {"--count1", "-1", "s"},
        {"--count2", "s"},
        {"--speed", "50", "c"},
        {"--scale", "0", "s"},
        {"--scale", "1.5", "s"},
        {"--scale", "17", "s"},
        {"p", "zzz"},
    };
    for (const auto& args : cases) {
        SCOPED_TRACE(Describe(args));
        Parsed parsed = Parse(args);
        EXPECT_FALSE(parsed.ok);
        // The reason must not be empty, since RunScreenSaver prints it as the only explanation
        // before it exits with 2.
        EXPECT_FALSE(parsed.error.empty());
    }
}

}  // namespace
}  // namespace scrnsave
