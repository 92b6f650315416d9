// The emulated machine's services and the host settings read from the environment.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <vector>

#include "wheelview/dos/dos.h"
#include "wheelview/host/dos_keys.h"
#include "wheelview/host/headless_presenter.h"
#include "wheelview/host/host_settings.h"
#include "wheelview/host/machine.h"

namespace {

// Exercises the emulated services through the free functions the program itself calls, then the
// settings reader through real environment variables. A local Machine becomes current just by
// being constructed, and it must go out of scope before another is made. The settings test removes
// its variables again so that one case does not affect the next.
TEST(MachineTest, ColourPageStateTellsAVgaFromAnEga) {
    Machine machine;
    EXPECT_NE(VideoReadColorPageState(0xFFFF), 0xFFFF);
    machine.SetCard(VideoCard::kEga);
    // The EGA leaves BX untouched, so the 0xFFFF passed in comes back, while the VGA answers 0.
    EXPECT_EQ(VideoReadColorPageState(0xFFFF), 0xFFFF);
}

TEST(MachineTest, Mode13hClearsTheScreenAndTheDacKeepsSixBits) {
    Machine machine;
    // Written while still in text mode, so that the mode change has something to clear.
    VideoMemory()[123] = 9;
    VideoSetMode(kVideoMode13h);
    EXPECT_EQ(VideoMemory()[123], 0);
    EXPECT_EQ(machine.dac()[0] + machine.dac()[1] + machine.dac()[2], 0);
    const uint8_t table[6] = {0xFF, 0x40, 0x3F, 1, 2, 3};
    VideoSetDacBlock(255, 2, table);  // the second triple would be register 256: not there
    // Register 255 starts at byte 255 * 3 = 765. The six-bit mask turns 0xFF into 0x3F and 0x40
    // into 0.
    EXPECT_EQ(std::vector<uint8_t>(machine.dac() + 765, machine.dac() + 768),
              (std::vector<uint8_t>{0x3F, 0x00, 0x3F}));
    VideoMemory()[5] = 7;
    // Leaving mode 13h is what fills lastFrame.
    VideoSetMode(kVideoModeText);
    ASSERT_EQ(machine.lastFrame().size(), size_t(kScreenBytes));
    EXPECT_EQ(machine.lastFrame()[5], 7);
}

TEST(MachineTest, HeadlessKeyComesAfterTheGivenFrames) {
    for (size_t after : {0u, 1u, 7u}) {
        SCOPED_TRACE(after);
        // Declared inside the loop so that each pass destroys its machine before the next one is
        // constructed.
        Machine machine;
        HeadlessPresenter presenter(after, {0, kScanF1});
        machine.SetPresenter(&presenter);
        size_t frames = 0;
        // Each poll without a key stands for one drawn frame. With after = 1, the first poll
        // counts 0 frames and presses nothing; the second counts 1 and presses the key, leaving
        // frames at 1.
        while (!DosKeyAvailable()) {
            ++frames;
        }
        EXPECT_EQ(frames, after);
        // F1 is an extended key, so it arrives as 0 and then its scan code.
        EXPECT_EQ(DosReadKeyNoEcho(), 0);
        EXPECT_EQ(DosReadKeyNoEcho(), kScanF1);
        EXPECT_EQ(machine.pendingKeys(), 0u);
    }
}

TEST(MachineTest, FilesOpenOnlyWhenPresent) {
    Machine machine;
    machine.AddFile("a.rle", {1, 2, 3});
    EXPECT_EQ(DosOpenFile("b.rle"), -1);
    int handle = DosOpenFile("a.rle");
    ASSERT_GE(handle, 0);
    uint8_t buffer[8];
    EXPECT_EQ(DosReadFile(handle, buffer, 8), 3);
    // At the end of the file a read gives 0, which differs from the -1 of a closed handle below.
    EXPECT_EQ(DosReadFile(handle, buffer, 8), 0);
    DosCloseFile(handle);
    EXPECT_EQ(DosReadFile(handle, buffer, 8), -1);
    // Without this, the name would be refused before the check for a regular file is reached.
    machine.SetHostDirectory(true);
    EXPECT_EQ(DosOpenFile("."), -1);  // a directory is not a file
}

TEST(HostSettingsTest, ReadsAndChecksTheEnvironment) {
    struct Case {
        const char* name;
        const char* value;
        bool accepted;
    } cases[] = {
        {"WHEELVIEW_HEADLESS", "1", true},
        {"WHEELVIEW_HEADLESS", "maybe", false},
        {"WHEELVIEW_KEY_AFTER_FRAMES", "360", true},
        {"WHEELVIEW_KEY_AFTER_FRAMES", "-1", false},
        {"WHEELVIEW_KEY_AFTER_FRAMES", "5x", false},
        {"WHEELVIEW_KEY", "up", true},
        {"WHEELVIEW_KEY", "F10", true},
        {"WHEELVIEW_KEY", "f13", false},
        {"WHEELVIEW_CARD", "EGA", true},
        {"WHEELVIEW_CARD", "cga", false},
        {"WHEELVIEW_SCREENSHOT_SIZE", "640x480", true},
        {"WHEELVIEW_SCREENSHOT_SIZE", "640x", false},
        {"WHEELVIEW_SCREENSHOT_SIZE", "640x480x2", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << "=" << c.value);
        setenv(c.name, c.value, 1);
        // A fresh object for each case keeps values accepted earlier out of the result.
        HostSettings settings;
        std::string error;
        EXPECT_EQ(settings.Read(error), c.accepted) << error;
        unsetenv(c.name);
    }
    // Three variables set together show that reading one does not disturb the others.
    setenv("WHEELVIEW_KEY", "pagedown", 1);
    setenv("WHEELVIEW_CARD", "ega", 1);
    setenv("WHEELVIEW_KEY_AFTER_FRAMES", "12", 1);
    HostSettings settings;
    std::string error;
    ASSERT_TRUE(settings.Read(error));
    EXPECT_EQ(settings.key.ascii, 0);
    EXPECT_EQ(settings.key.scan, kScanPageDown);
    EXPECT_EQ(settings.card, VideoCard::kEga);
    EXPECT_EQ(settings.keyAfterFrames, 12u);
    unsetenv("WHEELVIEW_KEY");
    unsetenv("WHEELVIEW_CARD");
    unsetenv("WHEELVIEW_KEY_AFTER_FRAMES");
}

}  // namespace
