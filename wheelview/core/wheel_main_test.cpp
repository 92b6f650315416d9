// The program flow on the emulated machine: refusal, missing picture, the frames until a key,
// and the key taken whole.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "wheelview/core/wheel.h"
#include "wheelview/host/headless_presenter.h"
#include "wheelview/host/machine.h"
#include "wheelview/picture/wheel_art.h"
#include "wheelview/picture/wheel_picture.h"

namespace {

// Each test runs the whole of WheelMain on its own machine and judges it by what is left behind:
// exit code, printed text, video mode, last frame and keys. Without a call to AddPicture the
// picture file is missing.
class WheelMainTest : public ::testing::Test {
protected:
    void AddPicture() {
        WheelPicture picture;
        PaintWheelArt(picture);
        machine_.AddFile(kPictureName, picture.Encode());
    }
    // Runs the program; the simulated user presses the key after the given frames.
    int RunProgram(size_t keyAfterFrames, DosKey key = {kAsciiEscape, 0x01}) {
        // The machine holds a pointer to this local, so it is cleared before RunProgram returns,
        // and the frame count is copied out while the presenter still exists.
        HeadlessPresenter presenter(keyAfterFrames, key);
        machine_.SetPresenter(&presenter);
        int code = WheelMain();
        machine_.SetPresenter(nullptr);
        framesDrawn_ = presenter.framesDrawn();
        return code;
    }
    Machine machine_;
    size_t framesDrawn_ = 0;
};

TEST_F(WheelMainTest, RefusesACardWithoutAVgaBios) {
    // The picture is present, so a missing file cannot be what stops the program.
    AddPicture();
    machine_.SetCard(VideoCard::kEga);
    EXPECT_EQ(RunProgram(1), 1);
    EXPECT_EQ(machine_.output(),
              "\n  Sorry, this is the enhanced version and needs a VGA card.\n"
              "   You don't seem to have one.\n");
    EXPECT_EQ(machine_.mode(), kVideoModeText);
    EXPECT_TRUE(machine_.lastFrame().empty());
}

TEST_F(WheelMainTest, SaysSoWhenThePictureIsMissing) {
    // A missing picture is reported in text only: WheelMain still returns 0 for it, not 1.
    EXPECT_EQ(RunProgram(1), 0);
    EXPECT_EQ(machine_.output(), "tarnw19.rle can not be found.");
    EXPECT_EQ(machine_.mode(), kVideoModeText);
    EXPECT_TRUE(machine_.lastFrame().empty());
}

TEST_F(WheelMainTest, TurnsTheWheelUntilAKeyThenRestoresTextMode) {
    AddPicture();
    EXPECT_EQ(RunProgram(25), 0);
    EXPECT_EQ(framesDrawn_, 25u);
    EXPECT_EQ(machine_.output(), "");
    EXPECT_EQ(machine_.mode(), kVideoModeText);
    EXPECT_EQ(machine_.memoryInUse(), 0u);
    EXPECT_EQ(machine_.openFiles(), 0u);
    // The last frame: the wheel between columns 70 and 250 in the ramps, black elsewhere.
    const std::vector<uint8_t>& frame = machine_.lastFrame();
    ASSERT_EQ(frame.size(), size_t(kScreenBytes));
    int wheelPixels = 0;
    for (int y = 0; y < kScreenHeight; ++y) {
        for (int x = 0; x < kScreenWidth; ++x) {
            uint8_t colour = frame[y * kScreenWidth + x];
            if (x < kWheelLeft || x > kWheelRight) {
                ASSERT_EQ(colour, 0) << x << " " << y;
            }
            ASSERT_LE(colour, 252);
            wheelPixels += colour != 0;
        }
    }
    // Black inside the wheel is allowed, so coloured pixels are counted and have to fill more than
    // half its area.
    EXPECT_GT(wheelPixels, kWheelWidth * kScreenHeight / 2);
    const std::vector<uint8_t>& dac = machine_.lastDac();
    // A DAC register takes three bytes, so register 252, the highest colour accepted above, lies
    // at bytes 756 to 758.
    EXPECT_EQ(std::vector<uint8_t>(dac.begin() + 252 * 3, dac.begin() + 253 * 3),
              (std::vector<uint8_t>{62, 62, 62}));
}

TEST_F(WheelMainTest, AKeyPressedBeforeTheFirstFrameEndsItAtOnce) {
    AddPicture();
    EXPECT_EQ(RunProgram(0), 0);
    EXPECT_EQ(framesDrawn_, 0u);
    // Mode 13h is already set when the loop first looks for a key, so a cleared frame exists here,
    // unlike in the runs that stop earlier.
    ASSERT_FALSE(machine_.lastFrame().empty());
    for (uint8_t colour : machine_.lastFrame()) {
        ASSERT_EQ(colour, 0);
    }
}

TEST_F(WheelMainTest, TheKeyIsConsumedWhole) {
    struct Case {
        const char* name;
        std::vector<uint8_t> typed;  // already in the keyboard buffer
        size_t left;                 // keys the shell would still see
    } cases[] = {
        {"a letter", {'q'}, 0},
        {"escape", {27}, 0},
        {"an arrow: 0 and its scan code", {0, 0x48}, 0},
        {"F1: 0 and its scan code", {0, 0x3B}, 0},
        {"only the first of two keys", {0, 0x4D, 'x'}, 1},
        {"a letter typed ahead of another", {'q', 'x'}, 1},
    };
    AddPicture();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (uint8_t byte : c.typed) {
            // Keys typed before the start end the loop at its first test, so the 1000 frames are
            // never reached. Of 0, 4Dh and x, ConsumeKey reads 0, then 4Dh, and leaves x: one key.
            machine_.PressKey(byte);
        }
        EXPECT_EQ(RunProgram(1000), 0);
        EXPECT_EQ(framesDrawn_, 0u);
        EXPECT_EQ(machine_.pendingKeys(), c.left);
        // The cases share one machine, so a leftover key would end the next case's run in place of
        // its own.
        while (machine_.pendingKeys() > 0) {
            DosReadKeyNoEcho();
        }
    }
    // A simulated extended key after some frames is taken whole as well.
    EXPECT_EQ(RunProgram(3, {0, 0x50}), 0);
    EXPECT_EQ(framesDrawn_, 3u);
    EXPECT_EQ(machine_.pendingKeys(), 0u);
}

}  // namespace
