// The About box: the dialog's face colour taken into the stage, what ends the box and what
// does not, and an OK before the animation has started.
#include <gtest/gtest.h>

#include <functional>

#include "headless/headless.h"

#include "saver/about_box.h"
#include "saver/config_dialog_test_support.h"
#include "user32/hosted_user32.h"

namespace {

using dialog_test::Script;

// Past the start timer and a few frames of the animation.
constexpr uint32_t kSettle = 300;

class AboutBoxTest : public DialogTest {};

// The pixel the headless display shows at a client point of `window`.
uint32_t ShownPixel(HWND window, int x, int y) {
    POINT at = {x, y};
    ClientToScreen(window, &at);
    HWND top = window;
    while (GetParent(top) != nullptr) {
        top = GetParent(top);
    }
    RECT frame;
    GetWindowRect(top, &frame);
    const headless::WindowRecord* shown =
        headless::Current()->Window(hosted::user32::NativeWindowOf(top));
    const int px = at.x - frame.left;
    const int py = at.y - frame.top;
    if (shown == nullptr || px < 0 || py < 0 || px >= shown->width || py >= shown->height) {
        return 0xFFFFFFFFu;
    }
    return shown->pixels[static_cast<size_t>(py) * shown->width + px];
}

TEST_F(AboutBoxTest, FaceColourBecomesEntry245AndTheBackground) {
    struct Case {
        const EditionTable* edition;
        bool customFace;
        BYTE red, green, blue;
    };
    const Case cases[] = {
        {&kEditionIV, false, 192, 192, 192},
        {&kEditionIV, true, 40, 90, 160},
        {&kEditionV, false, 192, 192, 192},
        {&kEditionV, true, 40, 90, 160},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.edition->name << (c.customFace ? " custom" : ""));
        UseDialogs(*c.edition);
        const int element = COLOR_BTNFACE;
        const COLORREF classic = GetSysColor(COLOR_BTNFACE);
        if (c.customFace) {
            const COLORREF face = RGB(c.red, c.green, c.blue);
            ASSERT_TRUE(SetSysColors(1, &element, &face));
        }
        Script user;
        user.Wait(kSettle).Then([&](HWND) {
            const AboutState& about = About();
            ASSERT_NE(about.stage, nullptr);
            const RGBQUAD entry = about.stage->info->colors[kFaceEntry];
            EXPECT_EQ(entry.rgbRed, c.red);
            EXPECT_EQ(entry.rgbGreen, c.green);
            EXPECT_EQ(entry.rgbBlue, c.blue);
            // The background is filled with the nearest entry of that colour (245, or an equal
            // colour that the art's palette has already).
            const RGBQUAD fill = about.stage->info->colors[about.stage->background->index & 0xFF];
            EXPECT_EQ(fill.rgbRed, c.red);
            EXPECT_EQ(fill.rgbGreen, c.green);
            EXPECT_EQ(fill.rgbBlue, c.blue);
            // The frame's top-left pixel is the animation's transparent colour: the face shows.
            EXPECT_EQ(ShownPixel(about.picture, 0, 0),
                      uint32_t(c.red) << 16 | uint32_t(c.green) << 8 | c.blue);
            // The picture is exactly the frame's size.
            RECT r;
            GetClientRect(about.picture, &r);
            const bool v = c.edition == &kEditionV;
            EXPECT_EQ(r.right, v ? 130 : 326);
            EXPECT_EQ(r.bottom, v ? 130 : 150);
        });
        user.Key(VK_RETURN);
        EXPECT_EQ(RunAbout(user), 1);
        EXPECT_EQ(About().stage, nullptr);
        SetSysColors(1, &element, &classic);
    }
}

TEST_F(AboutBoxTest, OkBeforeTheAnimationStartsEndsTheBoxAfterOneFrame) {
    Script user;
    user.Click(IDOK);  // at the first step, before the start timer
    const DWORD start = GetTickCount();
    EXPECT_EQ(RunAbout(user), 1);
    const DWORD elapsed = GetTickCount() - start;
    EXPECT_GE(elapsed, Edition().aboutStartDelay);  // the loop started
    EXPECT_LT(elapsed, Edition().aboutStartDelay + Edition().aboutFramePeriod);
    EXPECT_EQ(About().stage, nullptr);
}

TEST_F(AboutBoxTest, EnterAndEscapeEndTheBoxOtherInputDoesNot) {
    struct Case {
        const char* what;
        std::function<void(Script&)> act;
        bool ends;
    };
    const Case cases[] = {
        {"Enter", [](Script& s) { s.Key(VK_RETURN); }, true},
        {"Escape", [](Script& s) { s.Key(VK_ESCAPE); }, true},
        {"letter", [](Script& s) { s.Key('A'); }, false},
        {"space", [](Script& s) { s.Key(VK_SPACE); }, false},
        {"arrow", [](Script& s) { s.Key(VK_DOWN); }, false},
        {"click on the picture", [](Script& s) { s.Click(kIdAboutPicture); }, false},
        {"button down with Enter's code",
         [](Script& s) {
             s.Then([](HWND d) { PostMessageA(d, WM_LBUTTONDOWN, VK_RETURN, VK_RETURN); });
         },
         false},
        {"mouse move with Escape's code",
         [](Script& s) {
             s.Then([](HWND d) { PostMessageA(d, WM_MOUSEMOVE, VK_ESCAPE, VK_ESCAPE); });
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Script user;
        user.Wait(kSettle);
        c.act(user);
        if (!c.ends) {
            user.Wait(kSettle).Then([](HWND) { EXPECT_NE(About().stage, nullptr); });
            user.Key(VK_ESCAPE);
        }
        EXPECT_EQ(RunAbout(user), 1);
        EXPECT_EQ(About().stage, nullptr);
    }
}

}  // namespace
