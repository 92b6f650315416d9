// The scene: its groups, slots and depths in a desktop-sized window and in a preview, the
// margins of a small window, what it leaves in the window after hundreds of frames, and its
// teardown (complete, and deferred while a frame is being rendered).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kernel32/global_memory.h"
#include "saver/saver_settings.h"
#include "saver/saver_shell.h"
#include "saver/saver_test_support.h"
#include "saver/scene.h"
#include "winmm/clock.h"

namespace {

class SceneTest : public SaverTest {
protected:
    // A scene with these counts on a window of this size (the screen is 1024 x 768).
    HWND Build(LONG count1, LONG count2, int width = 1024, int height = 768) {
        Settings().sprite1Count = count1;
        Settings().sprite2Count = count2;
        HWND window = OpenPlainWindow(width, height);
        BuildScene(window, nullptr);
        return window;
    }

    // Frame width of each kind of sprite in the edition.
    static LONG KindWidth(char kind) {
        const bool v = &Edition() == &kEditionV;
        return kind == '1' ? (v ? 130 : 226) : (v ? 70 : 326);
    }

    // The scene's layout as two strings over the edition's slots: the kind of each slot's
    // sprite ('1', '2', '.' for a free slot) and its group (sprites sharing one image share a
    // letter, 'a' for the first group).
    static void Layout(std::string* kinds, std::string* groups) {
        kinds->clear();
        groups->clear();
        std::vector<const mImageBitmap*> images;
        for (LONG i = 0; i < Edition().slotCount; ++i) {
            const mSpriteImage* sprite = Scene().slots[i].sprite;
            if (sprite == nullptr) {
                continue;
            }
            const LONG width = sprite->image->frameInfo->width;
            kinds->push_back(width == KindWidth('1') ? '1' : width == KindWidth('2') ? '2' : '?');
            size_t group = 0;
            while (group < images.size() && images[group] != sprite->image) {
                ++group;
            }
            if (group == images.size()) {
                images.push_back(sprite->image);
            }
            groups->push_back(char('a' + group));
        }
    }
};

TEST_F(SceneTest, GroupsFillConsecutiveSlotsAtTheDepthOfTheirIndex) {
    struct Case {
        const EditionTable* edition;
        bool preview;  // a 152 x 112 window, else one the size of the desktop
        LONG c1, c2;
        const char* kinds;
        const char* groups;
    };
    const Case cases[] = {
        {&kEditionIV, false, 1, 5, "222122", "aaabcc"},
        {&kEditionIV, true, 1, 5, "2212", "aabc"},
        {&kEditionV, true, 3, 6, "22122", "aabcc"},
        {&kEditionV, false, 5, 9, "22222111112222", "aaaaabbbbbcccc"},
        {&kEditionIV, false, 1, 0, "1", "a"},          // no kind 2: kind 1 starts at slot 0
        {&kEditionIV, false, 1, 1, "21", "ab"},        // one kind 2 at the back, no second half
        {&kEditionIV, false, 0, 5, "22222", "aaabb"},  // kind 2 only, in two halves
        {&kEditionIV, true, 0, 5, "2222", "aabb"},
        {&kEditionV, true, 0, 1, "2", "a"},
        {&kEditionIV, true, 2, 2, "212", "abc"},
        {&kEditionIV, false, 0, 0, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.edition->name << (c.preview ? " preview " : " ") << c.c1 << ", " << c.c2);
        Use(*c.edition);
        HWND window = c.preview ? Build(c.c1, c.c2, 152, 112) : Build(c.c1, c.c2);
        EXPECT_EQ(Shell().fullScreen, !c.preview);
        std::string kinds, groups;
        Layout(&kinds, &groups);
        EXPECT_EQ(kinds, c.kinds);
        EXPECT_EQ(groups, c.groups);

        // Occupied slots come first, each at the depth of its index, listed in that order on
        // the stage after the background.
        const mDirector* stage = Scene().stage;
        const mRenderer* listed = stage->renderers->next;
        for (LONG i = 0; i < LONG(kinds.size()); ++i) {
            const mSpriteImage* sprite = Scene().slots[i].sprite;
            ASSERT_NE(sprite, nullptr);
            EXPECT_EQ(sprite->depth, i);
            EXPECT_EQ(sprite->director, stage);
            EXPECT_EQ(listed, sprite);
            listed = listed->next;
        }
        EXPECT_EQ(listed, stage->renderers);
        EXPECT_EQ(stage->capacity, c.preview ? kDefaultDirtyCapacity : kFullScreenDirtyCapacity);
        TearDownScene();
        DestroyWindow(window);
    }
}

TEST_F(SceneTest, SmallWindowWidensTheTravelAreaBySpritesLargerThanHalfOfIt) {
    struct Case {
        const EditionTable* edition;
        int width, height;
        LONG marginX, marginY;
    };
    const Case cases[] = {
        // 76 - 326 from the first kind-2 sprite (326 x 150); 56 - 275 from kind 1 (226 x 275).
        {&kEditionIV, 152, 112, -250, -219},
        {&kEditionV, 152, 112, -54, -74},  // kind 1 is 130 x 130
        {&kEditionV, 1024, 768, 0, 0},     // the desktop: no margins
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.edition->name << " " << c.width << "x" << c.height);
        Use(*c.edition);
        HWND window = Build(Edition().sprite1Default, Edition().sprite2Default, c.width, c.height);
        EXPECT_EQ(Scene().marginX, c.marginX);
        EXPECT_EQ(Scene().marginY, c.marginY);
        TearDownScene();
        DestroyWindow(window);
    }
}

TEST_F(SceneTest, SpritesStartInsideTheWindowCentredOnTheirPosition) {
    HWND window = Build(2, 8, 1024, 768);
    for (LONG i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        const SpriteSlot& slot = Scene().slots[i];
        ASSERT_NE(slot.sprite, nullptr);
        EXPECT_GE(slot.x, 0.0);
        EXPECT_LE(slot.x, 1024.0);
        EXPECT_GE(slot.y, 0.0);
        EXPECT_LE(slot.y, 768.0);
        EXPECT_EQ(slot.sprite->x, LONG(slot.x));
        EXPECT_EQ(slot.sprite->y, LONG(slot.y));
        EXPECT_EQ(slot.sprite->originX, slot.sprite->image->frameInfo->width / 2);
        EXPECT_EQ(slot.sprite->originY, slot.sprite->image->frameInfo->height / 2);
    }
    TearDownScene();
    DestroyWindow(window);
}

TEST_F(SceneTest, TheFirstStartPositionFollowsTheSeedAfterItsDiscards) {
    BeginSession(0, 12345);
    HWND window = Build(1, 0, 1024, 768);
    SceneRandom random;
    random.Seed(12345);
    random.Discard(kSeedDiscards + kPositionDiscards);
    const double x = random.Next() * 1024.0 * kInverseRandMax;
    random.Discard(kPositionDiscards);
    const double y = random.Next() * 768.0 * kInverseRandMax;
    EXPECT_EQ(Scene().slots[0].x, x);
    EXPECT_EQ(Scene().slots[0].y, y);
    TearDownScene();
    DestroyWindow(window);
}

TEST_F(SceneTest, TeardownReleasesEverythingOnceAndARebuildReplacesTheScene) {
    HWND window = OpenPlainWindow(1024, 768);
    const size_t baseline = hosted::GlobalBlockCount();
    Settings() = {60, 1, 5};
    BuildScene(window, nullptr);
    BuildScene(window, nullptr);  // the first scene is released, not lost
    ASSERT_NE(Scene().stage, nullptr);
    Shell().stopped = FALSE;
    TearDownScene();
    EXPECT_TRUE(Shell().stopped);
    EXPECT_EQ(Scene().stage, nullptr);
    for (const SpriteSlot& slot : Scene().slots) {
        EXPECT_EQ(slot.sprite, nullptr);
    }
    EXPECT_EQ(hosted::GlobalBlockCount(), baseline);
    TearDownScene();  // nothing more
    EXPECT_EQ(hosted::GlobalBlockCount(), baseline);
    DestroyWindow(window);
}

// After hundreds of frames of flight, bounces and animation, presenting a complete fresh
// composition of the stage changes nothing in the window: every change reached it.
TEST_F(SceneTest, AfterHundredsOfFramesTheWindowShowsAFreshComposition) {
    struct Case {
        const EditionTable* edition;
        int width, height;
        LONG c1, c2;
    };
    const Case cases[] = {
        {&kEditionV, 1024, 768, 5, 9},
        {&kEditionIV, 1024, 768, 2, 8},
        {&kEditionV, 152, 112, 3, 6},
        {&kEditionIV, 152, 112, 1, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.edition->name << " " << c.width << "x" << c.height);
        Use(*c.edition);
        HWND window = Build(c.c1, c.c2, c.width, c.height);
        SetSpeed(100);
        Shell().stopped = FALSE;
        for (int frame = 0; frame < 400; ++frame) {
            hosted::clock::Advance(Edition().framePeriod);
            AdvanceScene();
        }
        const std::vector<uint32_t> shown = ShownPixels(window);
        ASSERT_EQ(shown.size(), size_t(c.width) * c.height);
        size_t coloured = 0;
        for (uint32_t pixel : shown) {
            coloured += pixel != 0;
        }
        EXPECT_GT(coloured, shown.size() / 50);

        mDirector* stage = Scene().stage;
        const RECT all = {0, 0, c.width, c.height};
        stage->Invalidate(&all, 1);
        stage->Repaint();
        stage->Present();
        EXPECT_TRUE(ShownPixels(window) == shown);
        TearDownScene();
        DestroyWindow(window);
    }
}

// A renderer placed on the scene's stage that, on its first tick, runs what a message
// dispatched during a frame might run.
class FrameIntruder : public mRenderer {
public:
    explicit FrameIntruder(void (*action)()) : action_(action) { period = 1; }
    void Tick(DWORD) override {
        if (ticks++ == 0) {
            action_();
            detachedDuringTick = detached;
        }
    }
    void OnDetach() override { detached = true; }

    int ticks = 0;
    bool detached = false;
    bool detachedDuringTick = false;

private:
    void (*action_)();
};

TEST_F(SceneTest, TeardownDuringAFrameWaitsUntilTheFrameHasReturned) {
    BeginSession();
    const size_t baseline = hosted::GlobalBlockCount();
    HWND window = OpenSaverWindow(true);  // its WM_DESTROY tears the scene down
    ASSERT_NE(Scene().stage, nullptr);
    static HWND target;
    target = window;
    FrameIntruder intruder([] { DestroyWindow(target); });
    Scene().stage->Add(&intruder);
    Shell().stopped = FALSE;
    hosted::clock::Advance(50);
    AdvanceScene();
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(intruder.ticks, 1);
    EXPECT_FALSE(intruder.detachedDuringTick);  // the stage was still whole during the frame
    EXPECT_TRUE(intruder.detached);             // and released right after it
    EXPECT_EQ(Scene().stage, nullptr);
    EXPECT_TRUE(Shell().stopped);
    EXPECT_EQ(hosted::GlobalBlockCount(), baseline);
}

TEST_F(SceneTest, ARebuildDuringAFrameLeavesTheNewSceneRunning) {
    HWND window = Build(1, 5);
    static HWND target;
    target = window;
    FrameIntruder intruder([] {
        TearDownScene();
        BuildScene(target, nullptr);
    });
    mDirector* first = Scene().stage;
    first->Add(&intruder);
    Shell().stopped = FALSE;
    hosted::clock::Advance(50);
    AdvanceScene();
    EXPECT_FALSE(intruder.detachedDuringTick);
    EXPECT_TRUE(intruder.detached);
    ASSERT_NE(Scene().stage, nullptr);
    EXPECT_NE(Scene().slots[5].sprite, nullptr);
    EXPECT_EQ(Scene().slots[5].sprite->director, Scene().stage);
    TearDownScene();
    DestroyWindow(window);
}

}  // namespace
