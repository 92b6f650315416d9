// The settings dialog, driven like a user would through the dialog manager: counts and their
// yield rule, the preview rebuilt only when what it shows changes, the speed bar, the spins,
// OK and Cancel, closing by other means, centring, and the About menu.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "headless/headless.h"
#include "host.h"
#include "platform/commctrl.h"
#include "saver/about_box.h"
#include "user32/dialogs/popup_menu.h"
#include "user32/hosted_user32.h"
#include "saver/config_dialog.h"
#include "saver/config_dialog_test_support.h"
#include "saver/saver_settings.h"
#include "saver/saver_shell.h"
#include "saver/scene.h"

namespace {

using dialog_test::Script;

// Lets the preview loop run a few frames.
constexpr uint32_t kSettle = 120;

// Runs the settings dialog from scripts: a test queues waits, keys, clicks and checks on a Script,
// and RunSettings then opens the dialog and plays them. The queued checks see the live dialog
// through the process-wide ConfigDialog(), Scene(), Settings() and Shell(), while checks placed
// after RunSettings see what was stored and released. Settings a test depends on must be stored
// before RunSettings, because InitDialog reads them as the dialog opens. A script has to end with
// a step that closes the dialog.
class ConfigDialogTest : public DialogTest {};

TEST_F(ConfigDialogTest, CountTheUserDidNotTouchYields) {
    struct Case {
        LONG count1, count2;
        int edit;
        const char* typed;
        LONG want1, want2;
    };
    // The cap on the sum is 10. In the first row 2 + 10 is 12, so count 2 yields to 10 - 2 = 8; in
    // the second 2 + 10 is again 12, but count 2 was edited, so count 1 yields to 0. The third row
    // stays below the cap and nothing yields.
    const Case cases[] = {
        {0, 10, kIdCount1, "2", 2, 8},
        {2, 5, kIdCount2, "10", 0, 10},
        {1, 5, kIdCount2, "\b", 1, 0},  // an emptied edit reads as 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        StoreSettings(c.count1, c.count2);
        Script user;
        // Tab moves the focus out of the edit, and only then is the typed text taken as a count.
        // The second wait gives a rebuilt preview time to run before the checks.
        user.Wait(kSettle).Focus(c.edit).Type(c.typed).Key(VK_TAB).Wait(kSettle);
        user.Then([&](HWND dialog) {
            EXPECT_EQ(Text(dialog, kIdCount1), std::to_string(c.want1));
            EXPECT_EQ(Text(dialog, kIdCount2), std::to_string(c.want2));
        });
        user.Click(IDOK);
        EXPECT_EQ(RunSettings(user), 1);
        EXPECT_EQ(Stored(kSprite1Value), c.want1);
        EXPECT_EQ(Stored(kSprite2Value), c.want2);
    }
}

TEST_F(ConfigDialogTest, SumOverTheCapFromAnotherControlRestoresTheDefaults) {
    Script user;
    user.Wait(kSettle).Then([](HWND dialog) {
        // Both values are within their own maxima, so the clamps in FitCounts leave them alone and
        // only the sum, 12 against a cap of 10, is out of bounds.
        SetDlgItemTextA(dialog, kIdCount1, "2");
        SetDlgItemTextA(dialog, kIdCount2, "10");
        // The OK button is neither an edit nor a spin control, so FitCounts has no count to favour
        // and puts back both defaults, here 1 and 5.
        ApplyCountEdits(GetDlgItem(dialog, IDOK));
        EXPECT_EQ(Text(dialog, kIdCount1), "1");
        EXPECT_EQ(Text(dialog, kIdCount2), "5");
    });
    user.Click(IDCANCEL);
    RunSettings(user);
}

// A rebuild replaces the sprites, so a mark left on the sprite in the first slot tells a kept
// scene from a new one: it has to survive a change that leaves the shown counts alone and vanish
// after one that alters them.
TEST_F(ConfigDialogTest, PreviewIsRebuiltOnlyWhenWhatItShowsChanges) {
    StoreSettings(1, 5);
    const DWORD kMark = 0x5EED;  // a field the scene never sets, on the preview's first sprite
    Script user;
    user.Wait(kSettle).Then([&](HWND) {
        // The preview shows fewer sprites than the settings ask for: counts of 1 and 5 appear as 1
        // and 3.
        EXPECT_EQ(ConfigDialog().lastShown1, 1);
        EXPECT_EQ(ConfigDialog().lastShown2, 3);
        ASSERT_NE(Scene().slots[0].sprite, nullptr);
        Scene().slots[0].sprite->collisionClass = kMark;
    });
    // Count 2 goes from 5 to 6, but PreviewCounts gives the same pair as before, so
    // RebuildPreviewIfNeeded returns before it reaches TearDownScene.
    user.ClickAt(kIdSpin2, kSpinX, kSpinUpY).Wait(kSettle).Then([&](HWND dialog) {
        EXPECT_EQ(Text(dialog, kIdCount2), "6");  // 1 and 3 shown either way
        ASSERT_NE(Scene().slots[0].sprite, nullptr);
        EXPECT_EQ(Scene().slots[0].sprite->collisionClass, kMark);
    });
    // With count 1 at 0 the shown pair turns from 1 and 3 into 0 and 4, which forces a new scene.
    user.ClickAt(kIdSpin1, kSpinX, kSpinDownY).Wait(kSettle).Then([&](HWND dialog) {
        EXPECT_EQ(Text(dialog, kIdCount1), "0");
        EXPECT_EQ(ConfigDialog().lastShown1, 0);
        EXPECT_EQ(ConfigDialog().lastShown2, 4);
        int sprites = 0;
        for (const SpriteSlot& slot : Scene().slots) {
            // An empty slot holds a null sprite and adds 0, so the total is the number of sprites
            // in the scene, 0 + 4.
            sprites += slot.sprite != nullptr;
            if (slot.sprite != nullptr) {
                EXPECT_NE(slot.sprite->collisionClass, kMark);
            }
        }
        EXPECT_EQ(sprites, 4);
        EXPECT_FALSE(Shell().stopped);  // the restarted timer runs the preview again
        EXPECT_TRUE(ConfigDialog().looping);
    });
    user.Click(IDOK);
    RunSettings(user);
    // What is saved are the full counts, 0 and 6, not the reduced 0 and 4 of the preview.
    EXPECT_EQ(Stored(kSprite1Value), 0);
    EXPECT_EQ(Stored(kSprite2Value), 6);
}

// Calls OnSpeedScroll directly, which also reaches codes that keys and mouse do not produce. Line
// and page requests both move by 1, and results are held within 10 to 100: a step left from 10
// stays at 10, and a thumb position of 5 becomes 10. Code 9 lies just past SB_ENDSCROLL, the last
// standard code, and changes nothing.
TEST_F(ConfigDialogTest, SpeedBarRequestCodes) {
    struct Case {
        WORD code;
        WORD position;
        LONG from;
        LONG want;
        INT_PTR result;
    };
    const Case cases[] = {
        {SB_LINELEFT, 0, 60, 59, 0},       {SB_PAGELEFT, 0, 60, 59, 0},
        {SB_LINERIGHT, 0, 60, 61, 0},      {SB_PAGERIGHT, 0, 60, 61, 0},
        {SB_THUMBPOSITION, 33, 60, 33, 0}, {SB_THUMBTRACK, 33, 60, 60, 1},
        {SB_ENDSCROLL, 0, 60, 60, 1},      {SB_LEFT, 0, 60, 10, 0},
        {SB_RIGHT, 0, 60, 100, 0},         {9, 0, 60, 60, 0},
        {SB_LINELEFT, 0, 10, 10, 0},       {SB_PAGERIGHT, 0, 100, 100, 0},
        {SB_THUMBPOSITION, 5, 60, 10, 0},
    };
    Script user;
    user.Wait(kSettle).Then([&](HWND dialog) {
        HWND bar = GetDlgItem(dialog, kIdSpeedBar);
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "code " << c.code << " from " << c.from);
            // The speed lives in three places: the dialog's state, the settings the scene uses and
            // the bar's position. All three are reset for every row, so that a row expecting no
            // change cannot pass or fail on the previous row's value.
            ConfigDialog().speed = c.from;
            SetSpeed(c.from);
            SetScrollPos(bar, SB_CTL, c.from, FALSE);
            // As in a real WM_HSCROLL, the low word carries the request code and the high word the
            // thumb position.
            const INT_PTR result = OnSpeedScroll(dialog, MAKEWPARAM(c.code, c.position),
                                                 reinterpret_cast<LPARAM>(bar));
            EXPECT_EQ(result, c.result);
            EXPECT_EQ(ConfigDialog().speed, c.want);
            EXPECT_EQ(Settings().speed, c.want);  // the preview follows at once
            EXPECT_EQ(GetScrollPos(bar, SB_CTL), c.want);
        }
    });
    user.Click(IDCANCEL);
    RunSettings(user);
}

TEST_F(ConfigDialogTest, HomeEndAndThumbDragOnTheSpeedBar) {
    auto speedIs = [](LONG want) {
        return [want](HWND dialog) {
            EXPECT_EQ(ConfigDialog().speed, want);
            EXPECT_EQ(Settings().speed, want);
            EXPECT_EQ(GetScrollPos(GetDlgItem(dialog, kIdSpeedBar), SB_CTL), want);
        };
    };
    // At 100 the thumb lies next to the right arrow; both are as wide as the bar is high.
    auto thumbAt = [](HWND dialog, int* x, int* y) {
        // The arrow fills the last bar height of the width and the thumb the one before it, so the
        // thumb's middle lies one and a half heights from the right edge. A bar 200 wide and 20
        // high gives x = 200 - 30 = 170, halfway between 160 and 180.
        RECT r;
        GetClientRect(GetDlgItem(dialog, kIdSpeedBar), &r);
        *x = r.right - r.bottom * 3 / 2;
        *y = r.bottom / 2;
    };
    // These outlive the single steps: the first mouse step fills them in, once the dialog exists
    // and the thumb is at 100, and the later steps measure the drag from the same point.
    int x = 0;
    int y = 0;
    Script user;
    user.Wait(kSettle).Focus(kIdSpeedBar).Key(VK_HOME).Then(speedIs(10));
    user.Key(VK_END).Then(speedIs(100));
    user.Then([&](HWND dialog) {
        thumbAt(dialog, &x, &y);
        HWND bar = GetDlgItem(dialog, kIdSpeedBar);
        dialog_test::MouseEvent(bar, x, y, static_cast<int>(host::EventType::MouseMove));
        dialog_test::MouseEvent(bar, x, y, static_cast<int>(host::EventType::MouseDown));
    });
    user.Then([&](HWND dialog) {
        HWND bar = GetDlgItem(dialog, kIdSpeedBar);
        // While the button is held the bar sends SB_THUMBTRACK, which OnSpeedScroll leaves alone,
        // so the speed and the bar's position both stay at 100 until the release.
        dialog_test::MouseEvent(bar, x - 70, y, static_cast<int>(host::EventType::MouseMove));
    });
    user.Then(speedIs(100));  // dragging changes nothing
    user.Then([&](HWND dialog) {
        HWND bar = GetDlgItem(dialog, kIdSpeedBar);
        dialog_test::MouseEvent(bar, x - 70, y, static_cast<int>(host::EventType::MouseUp));
    });
    user.Then([](HWND dialog) {
        // The exact speed depends on the width of the bar in pixels, so the check asks only that
        // it lies strictly between the two ends and that state, settings and bar agree on it.
        EXPECT_LT(ConfigDialog().speed, 100);
        EXPECT_GT(ConfigDialog().speed, 10);
        EXPECT_EQ(Settings().speed, ConfigDialog().speed);
        EXPECT_EQ(GetScrollPos(GetDlgItem(dialog, kIdSpeedBar), SB_CTL), ConfigDialog().speed);
    });
    // Home brings the speed to a known value, 10, before OK saves it.
    user.Key(VK_HOME).Click(IDOK);
    RunSettings(user);
    EXPECT_EQ(Stored(kSpeedValue), 10);
}

// InitDialog clamps the stored 500 to 100 for the bar but keeps 500 in the dialog's state, which
// is what OK saves. Untouched, the value therefore survives a visit to the dialog. A press of
// Right asks for one step more, the result is clamped to the range, and 100 is saved.
TEST_F(ConfigDialogTest, StoredSpeedOutsideTheRangeIsShownClampedAndKept) {
    struct Case {
        bool touch;
        LONG saved;
    };
    for (const Case& c : {Case{false, 500}, Case{true, 100}}) {
        SCOPED_TRACE(c.touch ? "bar touched" : "bar untouched");
        StoreSettings(1, 5, 500);
        Script user;
        user.Wait(kSettle).Then([](HWND dialog) {
            EXPECT_EQ(GetScrollPos(GetDlgItem(dialog, kIdSpeedBar), SB_CTL), 100);
            EXPECT_EQ(Settings().speed, 100);
            EXPECT_EQ(ConfigDialog().speed, 500);
        });
        if (c.touch) {
            user.Focus(kIdSpeedBar).Key(VK_RIGHT);
        }
        user.Click(IDOK);
        RunSettings(user);
        EXPECT_EQ(Stored(kSpeedValue), c.saved);
    }
}

// HandleMessage turns Enter into IDOK while the focus is still in the edit, so the typed 7 has not
// been taken as a count and OK saves the 5 that the settings hold. When the edit loses the focus
// later, the dialog is already closing and ApplyCountEdits returns at once.
TEST_F(ConfigDialogTest, EnterInsideACountEditSavesThePreviousCount) {
    StoreSettings(1, 5);
    Script user;
    user.Wait(kSettle).Focus(kIdCount2).Type("7").Key(VK_RETURN);
    EXPECT_EQ(RunSettings(user), 1);
    EXPECT_EQ(Stored(kSprite1Value), 1);
    EXPECT_EQ(Stored(kSprite2Value), 5);
}

TEST_F(ConfigDialogTest, SpinsStepByOneAndStopAtTheLimits) {
    // 0 and 9 leave one place free under the cap of 10, so the first step up costs nothing, while
    // the second would make 2 + 9 = 11 and takes one from count 2.
    StoreSettings(0, 9);
    auto counts = [](const char* want1, const char* want2) {
        return [=](HWND dialog) {
            EXPECT_EQ(Text(dialog, kIdCount1), want1);
            EXPECT_EQ(Text(dialog, kIdCount2), want2);
        };
    };
    Script user;
    user.Wait(kSettle);
    user.ClickAt(kIdSpin1, kSpinX, kSpinUpY).Then(counts("1", "9"));
    user.ClickAt(kIdSpin1, kSpinX, kSpinUpY).Then(counts("2", "8"));  // count 2 yields
    user.ClickAt(kIdSpin1, kSpinX, kSpinUpY).Then(counts("2", "8"));  // maximum 2
    // A count that has yielded is not given back: count 2 stays at 8 while count 1 falls to 0.
    user.ClickAt(kIdSpin1, kSpinX, kSpinDownY).Then(counts("1", "8"));
    user.ClickAt(kIdSpin1, kSpinX, kSpinDownY).Then(counts("0", "8"));
    user.ClickAt(kIdSpin1, kSpinX, kSpinDownY).Then(counts("0", "8"));  // minimum 0
    // With count 1 at 0, the two steps from 8 to 10 stay within the cap, so nothing yields and the
    // spin stops at its own maximum.
    user.ClickAt(kIdSpin2, kSpinX, kSpinUpY).ClickAt(kIdSpin2, kSpinX, kSpinUpY);
    user.Then(counts("0", "10"));
    user.ClickAt(kIdSpin2, kSpinX, kSpinUpY).Then(counts("0", "10"));  // maximum 10
    user.Click(IDOK);
    RunSettings(user);
    EXPECT_EQ(Stored(kSprite1Value), 0);
    EXPECT_EQ(Stored(kSprite2Value), 10);
}

TEST_F(ConfigDialogTest, EditionVIsCentredOnTheDesktop) {
    for (const EditionTable* edition : {&kEditionIV, &kEditionV}) {
        SCOPED_TRACE(edition->name);
        // The edition has to be chosen before RunSettings, because InitDialog reads centreDialogs
        // while the dialog opens.
        UseDialogs(*edition);
        Script user;
        user.Wait(kSettle).Then([&](HWND dialog) {
            RECT desktop;
            RECT window;
            GetWindowRect(GetDesktopWindow(), &desktop);
            GetWindowRect(dialog, &window);
            const LONG x = (desktop.right - (window.right - window.left)) / 2;
            const LONG y = (desktop.bottom - (window.bottom - window.top)) / 2;
            // Compared with the edition's flag instead of with true, so that an edition without
            // centring must also place its dialog somewhere else.
            const bool centred = window.left == x && window.top == y;
            EXPECT_EQ(centred, edition->centreDialogs);
            EXPECT_TRUE(IsWindowVisible(dialog));
        });
        user.Click(IDCANCEL);
        RunSettings(user);
    }
}

// The preview loop does not dispatch a WM_CLOSE or WM_QUIT it takes from the queue; it sets
// closing, releases the scenes and ends the dialog with 1, the same result as Cancel.
TEST_F(ConfigDialogTest, CloseOrQuitTakenByThePreviewLoopIsCancel) {
    enum class How { CloseButton, PostedClose, Quit };
    for (How how : {How::CloseButton, How::PostedClose, How::Quit}) {
        SCOPED_TRACE(static_cast<int>(how));
        Script user;
        // The spin leaves an unsaved change, so that a path that saved by mistake would show in
        // the stored count.
        user.Wait(kSettle).ClickAt(kIdSpin2, kSpinX, kSpinUpY).Wait(kSettle);
        if (how == How::CloseButton) {
            user.Close();
        } else {
            user.Then([how](HWND dialog) {
                if (how == How::Quit) {
                    PostQuitMessage(3);
                } else {
                    PostMessageA(dialog, WM_CLOSE, 0, 0);
                }
            });
        }
        EXPECT_EQ(RunSettings(user), 1);
        EXPECT_EQ(Stored(kSprite2Value), -1);  // nothing saved
        EXPECT_EQ(Scene().stage, nullptr);
        EXPECT_EQ(ConfigDialog().thumbStages[0], nullptr);
        MSG msg;
        // PreviewLoop posts a quit message again after EndDialog, with its exit code, so that the
        // loop outside still sees it. Taking it out here checks that and keeps it from reaching
        // the next dialog that runs.
        const bool quit = PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
        EXPECT_EQ(quit, how == How::Quit);
        if (quit) {
            EXPECT_EQ(msg.wParam, 3u);
        }
    }
}

TEST_F(ConfigDialogTest, NothingIsRebuiltOnceTheDialogCloses) {
    StoreSettings(1, 5);
    Script user;
    // Escape closes with the focus still in the edit, whose text changed: the edit loses the
    // focus while the dialog goes.
    user.Wait(kSettle).Focus(kIdCount1).Type("0").Key(VK_ESCAPE);
    EXPECT_EQ(RunSettings(user), 1);
    // If ApplyCountEdits did not check closing, the lost focus would put the typed 0 into the
    // settings and could build a new scene after ReleaseDialogScenes had removed the old one.
    EXPECT_EQ(Scene().stage, nullptr);
    EXPECT_EQ(Settings().sprite1Count, 1);
    EXPECT_EQ(Stored(kSprite1Value), 1);
}

// A renderer on a thumbnail stage whose drawing asks for the thumbnails to be rendered again,
// as a paint dispatched from inside a frame would.
class ReentrantRenderer : public mRenderer {
public:
    explicit ReentrantRenderer(HWND dialog) : dialog_(dialog) { bounds = {0, 0, 8, 8}; }
    void Draw(const RECT*, LONG) override {
        // Counts the Draw calls that are active at once: maxDepth stays at 1 as long as the stage
        // is not entered again, and a nested frame would raise it to 2.
        ++depth;
        maxDepth = std::max(maxDepth, depth);
        // Asking only once keeps the recursion finite even if a nested frame does reach Draw.
        if (armed && !asked) {
            asked = true;
            // Sent, not posted: the command has to be handled inside this Draw, while
            // RenderThumbnails has the stage marked as rendering. A posted one would wait until
            // the frame was over.
            SendMessageA(dialog_, WM_COMMAND, kCmdPaintThumbs, 0);
        }
        --depth;
    }
    bool armed = false;  // set once it is on the stage
    bool asked = false;
    int depth = 0;
    int maxDepth = 0;

private:
    HWND dialog_;
};

TEST_F(ConfigDialogTest, NestedThumbnailPaintDoesNotRenderAStageThatIsRendering) {
    Script user;
    user.Wait(kSettle).Then([](HWND dialog) {
        mDirector* stage = ConfigDialog().thumbStages[0];
        ASSERT_NE(stage, nullptr);
        ReentrantRenderer probe(dialog);
        stage->Add(&probe);
        const RECT all = {0, 0, 8, 8};
        // Marks the probe's own 8 x 8 area as changed, so that the next frame has to draw it.
        stage->Invalidate(&all, 1);
        probe.armed = true;
        // This outer call sets thumbRendering for the first stage and renders it; the call nested
        // in Draw then skips that stage.
        SendMessageA(dialog, WM_COMMAND, kCmdPaintThumbs, 0);
        // Without this check the test could pass for the wrong reason, since a probe that never
        // asked would also leave maxDepth at 1.
        EXPECT_TRUE(probe.asked);
        EXPECT_EQ(probe.maxDepth, 1);
        // The probe is a local of this step, so it must leave the stage before the step ends.
        stage->Remove(&probe);
    });
    user.Click(IDCANCEL);
    RunSettings(user);
}

TEST_F(ConfigDialogTest, AboutMenuOpensTheAboutBoxAndThePreviewResumes) {
    HWND settings = nullptr;
    Script user;
    // Later steps receive the handle of whichever dialog is active, so the settings dialog's own
    // handle is kept for comparison.
    user.Wait(kSettle).Then([&](HWND dialog) { settings = dialog; });
    user.ClickMenu(kCmdAbout).Wait(kSettle).Then([&](HWND about) {
        EXPECT_NE(about, settings);
        EXPECT_NE(About().stage, nullptr);
        // The About box is modal, so its owner stays disabled while it is open.
        EXPECT_FALSE(IsWindowEnabled(settings));
    });
    user.Key(VK_ESCAPE).Wait(kSettle).Then([&](HWND active) {
        EXPECT_EQ(active, settings);
        EXPECT_EQ(About().stage, nullptr);
        EXPECT_TRUE(ConfigDialog().looping);
        EXPECT_FALSE(Shell().stopped);
    });
    user.Click(IDCANCEL);
    EXPECT_EQ(RunSettings(user), 1);
}

// An open menu takes Enter and Escape for itself: Escape closes only the menu (the edits
// stay), Enter chooses the highlighted item; neither ends the dialog.
TEST_F(ConfigDialogTest, AnOpenMenuTakesEnterAndEscape) {
    StoreSettings(1, 1);
    HWND settings = nullptr;
    Script user;
    user.Wait(kSettle).Then([&](HWND dialog) { settings = dialog; });
    // Tab makes the typed 2 a taken count before the menu opens, which lets the last check show
    // that neither trip through the menu lost it.
    user.Focus(kIdCount1).Type("2").Key(VK_TAB);
    user.AltKey('A').Then([&](HWND active) {
        EXPECT_EQ(active, settings);
        EXPECT_NE(hosted::user32::OpenPopupOf(settings), nullptr);
    });
    // In the preview loop Escape would mean Cancel, so a dialog that is still active and looping
    // shows that the menu got the key first.
    user.Key(VK_ESCAPE).Wait(kSettle).Then([&](HWND active) {
        EXPECT_EQ(active, settings);
        EXPECT_EQ(hosted::user32::OpenPopupOf(settings), nullptr);
        EXPECT_TRUE(ConfigDialog().looping);
    });
    user.AltKey('A').Key(VK_RETURN).Wait(kSettle).Then([&](HWND about) {
        EXPECT_NE(about, settings);
        EXPECT_NE(About().stage, nullptr);
    });
    user.Key(VK_ESCAPE).Wait(kSettle).Then([&](HWND active) { EXPECT_EQ(active, settings); });
    user.Click(IDOK);
    EXPECT_EQ(RunSettings(user), 1);
    EXPECT_TRUE(user.Failures().empty());
    EXPECT_EQ(Stored(kSprite1Value), 2);
}

// OK with a settings file that cannot be written tells the user which file and why, closes
// the dialog as usual, and leaves what the file held.
TEST_F(ConfigDialogTest, AFailedSaveIsReportedAndLosesNothing) {
    // Two ways for a save to fail: an ordinary file stands where the path needs a folder, or the
    // target exists but its content is not in the registry format.
    const std::string blocker = folder->File("not-a-folder");
    const std::string damaged = folder->File("damaged.reg");
    struct Case {
        const char* name;
        std::string file;
        std::string named;  // what the report names: the file, or the folder that failed
        const char* reason;
    } cases[] = {
        {"folder is a file", blocker + "/registry.reg", blocker, "Not a directory"},
        {"damaged file", damaged, damaged, "not a registry file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Written afresh for each case, so that the text looked for at the end is known. The same
        // text is what makes the second file unreadable as a registry file.
        for (const std::string& path : {blocker, damaged}) {
            FILE* f = std::fopen(path.c_str(), "w");
            ASSERT_NE(f, nullptr);
            std::fputs("something else\n", f);
            std::fclose(f);
        }
        setenv("VELMORA_REGISTRY_FILE", c.file.c_str(), 1);
        // Boxes from the previous case are dropped, so the count of one below covers this run
        // alone. It also means that reading the settings from such a file while the dialog opens
        // reports nothing.
        headless::Current()->ClearMessageBoxes();
        Script user;
        user.Wait(kSettle).Click(IDOK);
        EXPECT_EQ(RunSettings(user), 1);
        const auto& boxes = headless::Current()->MessageBoxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].title, "Halvane");
        EXPECT_NE(boxes[0].text.find("The settings could not be saved."), std::string::npos);
        EXPECT_NE(boxes[0].text.find(c.named), std::string::npos) << boxes[0].text;
        EXPECT_NE(boxes[0].text.find(c.reason), std::string::npos) << boxes[0].text;
        // In both cases the named path is one of the two files written above, so an unchanged
        // first line shows that the failed save did not overwrite it.
        std::ifstream kept(c.named);
        std::string line;
        std::getline(kept, line);
        EXPECT_EQ(line, "something else");
    }
}

// Both dialogs show the program's icon in their title bars.
TEST_F(ConfigDialogTest, BothDialogsCarryTheProgramIcon) {
    auto iconOf = [](HWND dialog) {
        const headless::WindowRecord* shown =
            headless::Current()->Window(hosted::user32::NativeWindowOf(dialog));
        // -1 stands for a window the host does not know, so the check for a size above 0 fails for
        // a missing window as well as for a missing icon.
        return shown != nullptr ? shown->iconSize : -1;
    };
    int settingsIcon = 0;
    int aboutIcon = 0;
    Script user;
    user.Wait(kSettle).Then([&](HWND dialog) { settingsIcon = iconOf(dialog); });
    user.ClickMenu(kCmdAbout).Wait(kSettle).Then([&](HWND about) { aboutIcon = iconOf(about); });
    user.Key(VK_ESCAPE).Wait(kSettle).Click(IDCANCEL);
    RunSettings(user);
    EXPECT_GT(settingsIcon, 0);
    EXPECT_EQ(aboutIcon, settingsIcon);
}

}  // namespace

// Pictures of both dialogs of both editions (config_iv.png, about_iv.png, config_v.png,
// about_v.png), written into the folder that VELMORA_DIALOG_SHOTS names, else into the test's
// scratch folder.
TEST_F(ConfigDialogTest, Screenshots) {
    const char* chosen = std::getenv("VELMORA_DIALOG_SHOTS");
    // An empty variable counts as unset; otherwise the prefix would be a lone slash and the
    // pictures would go to the root folder, as /config_iv.png.
    const std::string base =
        chosen != nullptr && chosen[0] != '\0' ? std::string(chosen) + "/" : folder->File("");
    for (const EditionTable* edition : {&kEditionIV, &kEditionV}) {
        SCOPED_TRACE(edition->name);
        const std::string suffix = edition == &kEditionV ? "_v.png" : "_iv.png";
        UseDialogs(*edition);
        Script user;
        user.Wait(1000).Then([&](HWND dialog) {
            EXPECT_TRUE(dialog_test::SaveScreenshot(dialog, base + "config" + suffix));
        });
        user.ClickMenu(kCmdAbout).Wait(1000).Then([&](HWND about) {
            EXPECT_TRUE(dialog_test::SaveScreenshot(about, base + "about" + suffix));
        });
        // Escape closes only the About box, so the settings dialog still needs its own Cancel
        // before RunSettings can return.
        user.Key(VK_ESCAPE).Wait(kSettle).Click(IDCANCEL);
        RunSettings(user);
    }
}
