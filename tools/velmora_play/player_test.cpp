// velmora-play's core: loading each kind of file as a sprite (names inside a sprite file
// relative to its folder), the stage size, pausing and frame stepping.
#include "player.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/director/test_window.h"
#include "engine/script/script.h"
#include "testing/flc_fixture.h"
#include "testing/reports.h"
#include "testing/temp_dir.h"
#include "winmm/clock.h"

namespace {

// Builds a four-frame FLC of single-colour squares with colour indices 10 to 13 and a delay of 50,
// so a test can tell by time and frame number which picture is due.
std::vector<uint8_t> FourFrames(int size) {
    std::vector<flc::IndexedImage> frames;
    for (int t = 0; t < 4; ++t) {
        frames.emplace_back(size, size, uint8_t(10 + t));
    }
    return flcfix::Animation(frames, 50);
}

TEST(Player, LoadsPicturesAndSpriteFilesFromTheirOwnFolder) {
    fixtures::TempDir dir;
    dir.Write("spin.flc", FourFrames(16));
    // The bare name spin.flc is found because LoadSprite works from the script's own folder while
    // it loads. One SOURCEFRAME line makes a frame list of one frame, though the animation holds
    // four.
    dir.Write("a.spr", std::string("FILE spin.flc\nSOURCEFRAME 2\nPOSX 4\nEND\n"));
    dir.Write("bad.gif", std::string("GIF89a"));
    struct Case {
        std::string file;
        bool loads;
        LONG frames;
        bool script;
        std::vector<std::string> reports;
    };
    const Case cases[] = {
        {dir.File("spin.flc"), true, 4, false, {}},
        {dir.File("a.spr"), true, 1, true, {}},
        {dir.File("missing.spr"), false, 0, false, {"mFile: File open error:missing.spr"}},
        // No codec for GIF: read as a sprite file, in which nothing is found.
        {dir.File("bad.gif"), true, 0, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        mSpriteImage* sprite = velmoraplay::LoadSprite(c.file);
        ASSERT_EQ(sprite != nullptr, c.loads);
        if (sprite) {
            EXPECT_EQ(sprite->image->imageInfo->frameCount, c.frames);
            EXPECT_EQ(sprite->script != nullptr, c.script);
            delete sprite;
        }
        // Taken on every pass, also after a failed load: the last case expects no reports although
        // the one before it leaves one.
        EXPECT_EQ(fixtures::TakeReports(), c.reports);
    }
}

TEST(Player, StageSizeFitsTheLargestFrame) {
    fixtures::TempDir dir;
    dir.Write("big.flc", FourFrames(300));
    std::vector<mSpriteImage*> sprites = {velmoraplay::LoadSprite(dir.File("big.flc"))};
    ASSERT_NE(sprites[0], nullptr);
    const SIZE size = velmoraplay::StageSizeFor(sprites, SIZE{320, 240});
    // Each axis takes its own maximum: 320 against 300 keeps the minimum width, 240 against 300
    // takes the frame's height.
    EXPECT_EQ(size.cx, 320);
    EXPECT_EQ(size.cy, 300);
    delete sprites[0];
}

TEST(Player, SpacePausesAndArrowsStepFrames) {
    fixtures::TempDir dir;
    dir.Write("spin.flc", FourFrames(16));
    TestWindow window(64, 48);
    mSpriteImage* sprite = velmoraplay::LoadSprite(dir.File("spin.flc"));
    ASSERT_NE(sprite, nullptr);
    velmoraplay::Player player(window.hwnd(), {sprite});
    // With a 16 by 16 frame on a 64 by 48 stage, x is (64 - 16) / 2 = 24 and y is (48 - 16) / 2 =
    // 16.
    EXPECT_EQ(sprite->x, 24);  // centred
    EXPECT_EQ(sprite->y, 16);
    for (int i = 0; i < 10; ++i) {  // 100 ms: two frames of 50 ms
        hosted::clock::Advance(10);
        player.Frame();
    }
    EXPECT_EQ(sprite->frame, 2u);
    EXPECT_TRUE(player.Key(VK_SPACE));
    EXPECT_TRUE(player.paused());
    // Four display times pass here, yet the paused sprite must stay on frame 2.
    hosted::clock::Advance(200);
    player.Frame();
    EXPECT_EQ(sprite->frame, 2u);
    // The player is already paused, so the arrows only step: 2 to 1, 1 to 0, then (0 - 1 + 4) % 4
    // = 3.
    EXPECT_TRUE(player.Key(VK_LEFT));
    EXPECT_TRUE(player.Key(VK_LEFT));
    EXPECT_TRUE(player.Key(VK_LEFT));  // wraps round to the last frame
    EXPECT_EQ(sprite->frame, 3u);
    EXPECT_EQ(window.ShownPixel(30, 20) & 0xFFFFFF,
              window.ShownPixel(24, 16) & 0xFFFFFF);  // one picture, drawn whole
    EXPECT_TRUE(player.Key(VK_RIGHT));
    EXPECT_EQ(sprite->frame, 0u);
    EXPECT_TRUE(player.paused());
    EXPECT_FALSE(player.Key('A'));
    player.Key(VK_SPACE);
    // Just over one display time after resuming gives one step, so the 200 ms spent in the pause
    // are not caught up.
    hosted::clock::Advance(60);
    player.Frame();
    EXPECT_EQ(sprite->frame, 1u);
    EXPECT_TRUE(fixtures::TakeReports().empty());
}

TEST(Player, AScriptOnFramesWithoutTimeStartsAtOnce) {
    fixtures::TempDir dir;
    // A delay of 0 leaves the sprite without a period, the case in which Player sets one of 1 ms
    // to get the script going.
    dir.Write("still.flc", flcfix::Animation(std::vector{flc::IndexedImage(8, 8, 5)}, 0));
    dir.Write("drift.spr", std::string("FILE still.flc\nPOSX 0\n:1\nMOVEX 1\nDELAY 20\nLOOP 1\n"));
    TestWindow window(64, 48);
    mSpriteImage* sprite = velmoraplay::LoadSprite(dir.File("drift.spr"));
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->image->frameInfo->delay, 0);
    velmoraplay::Player player(window.hwnd(), {sprite});
    for (int i = 0; i < 10; ++i) {  // the first step at once, then one every 20 ms
        hosted::clock::Advance(10);
        player.Frame();
    }
    // Steps near 10, 30, 50, 70 and 90 ms move x by one each, which gives 5; the range allows one
    // more for the start.
    EXPECT_GE(sprite->x, 5);
    EXPECT_LE(sprite->x, 6);
    EXPECT_TRUE(fixtures::TakeReports().empty());
}

}  // namespace
