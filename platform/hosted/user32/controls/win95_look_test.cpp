// The look of the controls: a sample dialog with every kind, checked at the pixels where the
// Windows 95 bevels and faces lie. With VELMORA_SCREENSHOT_DIR set, the dialog is also saved as
// dialog_sample.png there, to be looked at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "commctrl.h"
#include "gdi32/gdi_test_api.h"
#include "user32/dialogs/dialog_test_api.h"
#include "user32/dialogs/dialog_test_support.h"
#include "windows.h"

using dialog_support::Recorder;
using dialog_support::Resources;

namespace {

const char kSample[] = R"(DIALOG 0, 0, 250, 150
STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU
CAPTION "Sample Preferences"
MENU 112
BEGIN
    CONTROL "", 1008, "STATIC", SS_BLACKRECT, 7, 3, 90, 110, WS_EX_CLIENTEDGE
    CONTROL "Speed", -1, "BUTTON", BS_GROUPBOX, 105, 3, 138, 44
    CONTROL "", 1006, "SCROLLBAR", SBS_HORZ | WS_TABSTOP, 113, 18, 122, 11
    CONTROL "Slower", -1, "STATIC", SS_LEFT, 113, 33, 31, 8
    CONTROL "Faster", -1, "STATIC", SS_RIGHT, 204, 33, 31, 8
    CONTROL "Sprites", -1, "BUTTON", BS_GROUPBOX, 105, 52, 138, 66
    CONTROL "", 1028, "EDIT", ES_NUMBER | ES_RIGHT | WS_TABSTOP, 115, 66, 30, 13,
            WS_EX_CLIENTEDGE
    CONTROL "", 1027, "msctls_updown32", UDS_AUTOBUDDY | UDS_ALIGNRIGHT, 143, 66, 9, 13
    CONTROL "Number of Sprites", -1, "STATIC", SS_CENTER, 110, 84, 45, 17
    CONTROL "", 1015, "STATIC", SS_ETCHEDFRAME, 165, 62, 70, 50
    CONTROL "", 1012, "STATIC", SS_LEFT, 170, 70, 60, 30, WS_EX_TRANSPARENT
    CONTROL "OK", IDOK, "BUTTON", BS_DEFPUSHBUTTON | WS_TABSTOP, 110, 126, 60, 16
    CONTROL "Cancel", IDCANCEL, "BUTTON", BS_PUSHBUTTON | WS_TABSTOP, 180, 126, 60, 16
END
)";

const char kMenu[] = "POPUP \"&About\"\nBEGIN\n MENUITEM \"&All About\", 16\nEND\n";

uint32_t Pixel(HWND window, int x, int y) {
    uint32_t rgb = 0xDEADBEEF;
    hosted::gdi32::WindowPixel(window, x, y, &rgb);
    return rgb;
}

// A pixel of a control's frame (its edge included), read off the dialog.
uint32_t FramePixel(HWND dialog, int id, int x, int y) {
    RECT r;
    GetWindowRect(GetDlgItem(dialog, id), &r);
    POINT p{r.left + x, r.top + y};
    ScreenToClient(dialog, &p);
    return Pixel(dialog, p.x, p.y);
}

RECT FrameIn(HWND dialog, int id) {
    RECT r;
    GetWindowRect(GetDlgItem(dialog, id), &r);
    POINT a{r.left, r.top};
    POINT b{r.right, r.bottom};
    ScreenToClient(dialog, &a);
    ScreenToClient(dialog, &b);
    return RECT{a.x, a.y, b.x, b.y};
}

constexpr uint32_t kFace = 0xC0C0C0;
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kShadow = 0x808080;
constexpr uint32_t kBlack = 0x000000;

}  // namespace

TEST(Win95Look, ControlsHaveTheClassicFacesAndBevels) {
    Resources().Dialog(100, kSample).Menu(112, kMenu).Install();
    InitCommonControls();
    Recorder r;
    r.initResult = TRUE;
    dialog_test::Script user;
    user.Wait(40).Then([](HWND d) {
        // The dialog face.
        EXPECT_EQ(Pixel(d, 2, 2), kFace);
        // The preview area: a sunken client edge round a black client area.
        EXPECT_EQ(FramePixel(d, 1008, 0, 0), kShadow);  // outer: shadow
        EXPECT_EQ(FramePixel(d, 1008, 1, 1), kBlack);   // inner: dark shadow
        RECT preview = FrameIn(d, 1008);
        EXPECT_EQ(FramePixel(d, 1008, preview.right - preview.left - 1, 5), kWhite);
        EXPECT_EQ(Pixel(GetDlgItem(d, 1008), 10, 10), kBlack);
        // OK is the default button: a black frame, then the button's raised bevel.
        EXPECT_EQ(FramePixel(d, IDOK, 0, 0), kBlack);
        EXPECT_EQ(FramePixel(d, IDOK, 1, 1), kWhite);
        RECT ok = FrameIn(d, IDOK);
        const int w = ok.right - ok.left;
        const int h = ok.bottom - ok.top;
        EXPECT_EQ(FramePixel(d, IDOK, w - 2, h - 2), kBlack);   // outer dark shadow
        EXPECT_EQ(FramePixel(d, IDOK, w - 3, h - 3), kShadow);  // inner shadow
        EXPECT_EQ(FramePixel(d, IDOK, 5, 3), kFace);
        // Cancel: no black frame.
        EXPECT_EQ(FramePixel(d, IDCANCEL, 0, 0), kWhite);
        // The edit is white inside its sunken edge.
        EXPECT_EQ(Pixel(GetDlgItem(d, 1028), 3, 3), kWhite);
        EXPECT_EQ(FramePixel(d, 1028, 1, 1), kBlack);
        // The scroll bar: raised arrow buttons and a dithered track.
        RECT bar = FrameIn(d, 1006);
        const int barHeight = bar.bottom - bar.top;
        EXPECT_EQ(FramePixel(d, 1006, 1, 1), kWhite);
        EXPECT_EQ(FramePixel(d, 1006, barHeight - 1, barHeight - 1), kBlack);
        const uint32_t a = FramePixel(d, 1006, barHeight + 30, 5);
        const uint32_t b = FramePixel(d, 1006, barHeight + 31, 5);
        EXPECT_TRUE((a == kWhite && b == kFace) || (a == kFace && b == kWhite));
        // The "Speed" group box at (158, 5): its etched top line half a title below, shadow
        // over highlight, and its title's gap in it.
        EXPECT_EQ(Pixel(d, 158 + 100, 5 + 6), kShadow);
        EXPECT_EQ(Pixel(d, 158 + 100, 5 + 7), kWhite);
        EXPECT_EQ(Pixel(d, 158 + 7, 5 + 6), kFace);
        // The up-down sits at the right edge of its narrowed buddy.
        RECT edit = FrameIn(d, 1028);
        RECT spin = FrameIn(d, 1027);
        EXPECT_EQ(spin.left, edit.right);
        EXPECT_EQ(spin.top, edit.top);
        EXPECT_EQ(spin.bottom, edit.bottom);
        // The transparent static shows the etched frame's interior: the dialog face.
        EXPECT_EQ(Pixel(GetDlgItem(d, 1012), 0, 0), kFace);
        if (const char* dir = std::getenv("VELMORA_SCREENSHOT_DIR")) {
            EXPECT_TRUE(dialog_test::SaveScreenshot(d, std::string(dir) + "/dialog_sample.png"));
        }
    });
    user.Key(VK_ESCAPE);
    user.Start();
    EXPECT_EQ(dialog_support::Run(&r, 100), IDCANCEL);
    EXPECT_TRUE(user.Failures().empty());
}
