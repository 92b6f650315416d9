// Sprite files: one text giving an image sprite its script and, for a frame-list image, its
// frames; and such a sprite playing its frames on a stage.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/descriptor/descriptor_test_support.h"
#include "engine/script/script.h"
#include "engine/sprite/sprite_image.h"
#include "engine/sprite/sprite_test_support.h"

namespace {

using descriptortest::Frames;
using descriptortest::ReadText;
using descriptortest::TakeReports;

LONG Load(mSpriteImage& sprite, const std::string& text) {
    return ReadText(text, [&](mFile* file) { return sprite.LoadScript(file); });
}

constexpr const char* kWalker =
    "FILE sheet.flc // the sheet\n"  // the name is the whole value: no such file
    "FILE sheet.flc \t\n"            // trailing blanks are no part of a name
    "LABEL 1\n"
    "TILE 8,8\n"
    "MOVEX 4\n"
    "ADVANCEFRAME\n"
    "LOOP 1\n"
    "END\n";

class SpriteFile : public testing::Test {
protected:
    SpriteFile() {
        // A 32 x 8 sheet of four 8 x 8 tiles filled with 1, 2, 3 and 4.
        flc::IndexedImage sheet(32, 8);
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 32; ++x) {
                sheet.At(x, y) = uint8_t(1 + x / 8);
            }
        }
        folder.dir.Write("sheet.flc", flcfix::Animation(std::vector{sheet}, 0));
    }
    descriptortest::InTempDir folder;
};

TEST_F(SpriteFile, FrameListImageGetsScriptAndFrames) {
    mSpriteImage sprite;
    auto* list = new mImageFrameList();
    sprite.AttachImage(list);
    EXPECT_EQ(Load(sprite, kWalker), 1);
    EXPECT_EQ(TakeReports(),
              std::vector<std::string>{"mFile: File open error:sheet.flc // the sheet"});
    ASSERT_NE(sprite.script, nullptr);
    EXPECT_EQ(sprite.script->count, 4);
    EXPECT_EQ(Frames(*list).size(), 4u);
}

TEST_F(SpriteFile, OtherImagesGetTheScriptOnly) {
    spritetest::Stage scene(16, 16);
    mSpriteImage sprite;
    sprite.AttachImage(scene.Flic({flc::IndexedImage(4, 4, 9)}, 40));
    EXPECT_EQ(Load(sprite, kWalker), 1);
    ASSERT_NE(sprite.script, nullptr);
    EXPECT_EQ(sprite.script->count, 4);
    EXPECT_EQ(sprite.image->imageInfo->frameCount, 1);
    EXPECT_TRUE(TakeReports().empty());  // the descriptor's words were not read
    // A script part with an error, and no script at all: still 1.
    mSpriteImage other;
    EXPECT_EQ(Load(other, "GOTO 3\n"), 1);
    EXPECT_EQ(TakeReports(), std::vector<std::string>{"mSprite: Label doesn't exist:3"});
    mSpriteImage none;
    EXPECT_EQ(Load(none, "// nothing\n"), 1);
    EXPECT_EQ(none.script, nullptr);
    mFile closed;
    EXPECT_EQ(none.LoadScript(&closed), 0);
    EXPECT_TRUE(TakeReports().empty());
}

TEST_F(SpriteFile, TheSpritePlaysItsTilesOnAStage) {
    spritetest::Stage scene(64, 16);
    mSpriteImage sprite;
    auto* list = new mImageFrameList();
    list->SetTransparent(0);  // tile 1 holds the sheet's key colour
    sprite.AttachImage(list);
    ASSERT_EQ(Load(sprite, kWalker), 1);
    TakeReports();
    sprite.MoveTo(0, 4, 1);
    scene.stage.Add(&sprite);
    scene.Run(0);
    // The tiles have no display time, so the stage does not tick the sprite: step it here.
    for (int step = 1; step <= 5; ++step) {
        SCOPED_TRACE(step);
        sprite.Tick(0);
        scene.stage.RenderFrame();
        const LONG x = 4 * step;
        const BYTE tile = BYTE(1 + step % 4);
        EXPECT_EQ(sprite.frame, DWORD(step % 4));
        EXPECT_EQ(scene.Pixels({x, 4, x + 8, 12}), std::vector<BYTE>(64, tile));
    }
    scene.stage.Remove(&sprite);
}

}  // namespace
