// The scroll bar control: the codes its arrows, page areas, thumb and keys report, and the
// SB_CTL scroll functions.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "gdi32/gdi_test_api.h"
#include "user32/dialogs/dialog_test_api.h"
#include "user32/dialogs/dialog_test_support.h"
#include "windows.h"

using dialog_support::Recorder;
using dialog_support::Resources;

namespace {

// 127 x 11 units: 191 x 18 pixels; arrows and thumb 18 pixels, the thumb's travel 137.
const char kBar[] = R"(DIALOG 0, 0, 200, 60
STYLE WS_POPUP | WS_CAPTION
BEGIN
    CONTROL "", 1006, "SCROLLBAR", SBS_HORZ | WS_TABSTOP, 10, 10, 127, 11
    CONTROL "OK", IDOK, "BUTTON", WS_TABSTOP, 100, 40, 40, 14
END
)";

// Half the bar's 18-pixel height, so presses land in the middle of an arrow, page area or thumb.
constexpr int kY = 9;
// Left edge of the thumb at position 60 in the range 10 to 100. The travel is 191 - 3 x 18 = 137
// pixels, and 50 x 137 / 90 truncates to 76, which gives 18 + 76 = 94.
constexpr int kThumbAt60 = 18 + (60 - 10) * 137 / 90;  // 94

using Codes = std::vector<std::pair<int, int>>;  // code, position

// The WM_HSCROLL reports of the scroll bar, from the log.
Codes Reports(const Recorder& r, HWND bar) {
    Codes out;
    // The order of the log is kept, because the tests compare whole sequences. Each report must
    // also carry the bar's own handle in lParam.
    for (const auto& s : r.Only(WM_HSCROLL)) {
        EXPECT_EQ(s.lParam, reinterpret_cast<LPARAM>(bar));
        out.emplace_back(LOWORD(s.wParam), HIWORD(s.wParam));
    }
    return out;
}

// True where the thumb's solid face is (the track is a checkerboard).
bool SolidFace(HWND bar, int x, int y) {
    // Two neighbouring pixels are needed: the checkerboard also contains the face colour, but
    // never twice side by side.
    uint32_t a = 0;
    uint32_t b = 0;
    hosted::gdi32::WindowPixel(bar, x, y, &a);
    hosted::gdi32::WindowPixel(bar, x + 1, y, &b);
    return a == 0xC0C0C0u && b == 0xC0C0C0u;
}

// Installs the dialog and prepares a recorder that puts the bar at 60 in the range 10 to 100. The
// onInit lambda holds this object's address, so the object has to stay in place until the dialog
// has run; bar is null until that lambda runs.
struct BarDialog {
    Recorder r;
    HWND bar = nullptr;
    BarDialog() {
        Resources().Dialog(100, kBar).Install();
        r.onInit = [this](HWND d) {
            bar = GetDlgItem(d, 1006);
            SetScrollRange(bar, SB_CTL, 10, 100, FALSE);
            SetScrollPos(bar, SB_CTL, 60, FALSE);
        };
    }
};

}  // namespace

// Clicks in turn the left arrow (x 5), the right arrow (185), the track left of the thumb (74) and
// the track right of it (134); the thumb itself covers 94 to 111. Each short click gives its code
// once, then SB_ENDSCROLL.
TEST(ScrollBarControl, ArrowsAndPageAreasReportTheirCodesAndLeaveTheThumbToTheParent) {
    BarDialog d;
    int posAfter = 0;
    dialog_test::Script user;
    user.Wait(40).ClickAt(1006, 5, kY).ClickAt(1006, 185, kY);
    user.ClickAt(1006, kThumbAt60 - 20, kY).ClickAt(1006, kThumbAt60 + 40, kY);
    // Read while the dialog is still open, since the Escape that follows ends it. The parent here
    // answers no report, so the position has to be the 60 set at the start.
    user.Then([&](HWND) { posAfter = GetScrollPos(d.bar, SB_CTL); }).Key(VK_ESCAPE);
    user.Start();
    d.r.endOn = {IDCANCEL};
    dialog_support::Run(&d.r, 100);
    EXPECT_EQ(Reports(d.r, d.bar), (Codes{{SB_LINELEFT, 0},
                                          {SB_ENDSCROLL, 0},
                                          {SB_LINERIGHT, 0},
                                          {SB_ENDSCROLL, 0},
                                          {SB_PAGELEFT, 0},
                                          {SB_ENDSCROLL, 0},
                                          {SB_PAGERIGHT, 0},
                                          {SB_ENDSCROLL, 0}}));
    EXPECT_EQ(posAfter, 60);
}

// Checks a drag in three places: the reported positions, the thumb's picture in mid-drag, and the
// stored position, which stays as it was.
TEST(ScrollBarControl, DraggingTheThumbTracksAndSetsThePositionOnRelease) {
    BarDialog d;
    bool thumbFollows = false;
    bool oldPlaceIsTrack = false;
    dialog_test::Script user;
    // Nine pixels into the thumb, its middle. The thumb keeps this distance to the pointer, so
    // moving the pointer by 15 moves the thumb's edge by 15 as well.
    const int grab = kThumbAt60 + 9;
    user.Wait(40).Press(1006, grab, kY).Move(1006, grab + 15, kY).Move(1006, grab + 30, kY);
    user.Then([&](HWND) {
        // The thumb follows the pointer while it is dragged (its face is 30 pixels on).
        thumbFollows = SolidFace(d.bar, kThumbAt60 + 30 + 8, 9);
        // The thumb now covers 124 to 141, so x 102, inside its old place, must show the
        // checkerboard again.
        oldPlaceIsTrack = !SolidFace(d.bar, kThumbAt60 + 8, 9);
        // Only the drawn thumb has moved; the position stays 60 until the parent sets another.
        EXPECT_EQ(GetScrollPos(d.bar, SB_CTL), 60);
    });
    // Released where the last move ended, so SB_THUMBPOSITION repeats the last tracked value, 80.
    user.Release(1006, grab + 30, kY).Key(VK_ESCAPE);
    user.Start();
    d.r.endOn = {IDCANCEL};
    dialog_support::Run(&d.r, 100);
    // Thumb at 94 + 15 = 109: 10 + (109 - 18) x 90 / 137 = 69.8; at 124: 79.6.
    EXPECT_EQ(
        Reports(d.r, d.bar),
        (Codes{
            {SB_THUMBTRACK, 70}, {SB_THUMBTRACK, 80}, {SB_THUMBPOSITION, 80}, {SB_ENDSCROLL, 0}}));
    EXPECT_TRUE(thumbFollows);
    EXPECT_TRUE(oldPlaceIsTrack);
}

// Sends six scrolling keys and one letter. Each scrolling key gives one code and SB_ENDSCROLL,
// twelve reports in all, and 'A' must add none.
TEST(ScrollBarControl, KeysWorkWhileItHasTheFocus) {
    BarDialog d;
    dialog_test::Script user;
    // Focus comes first, because the bar acts on keys only while it has the focus.
    user.Wait(40).Focus(1006).Key(VK_HOME).Key(VK_END).Key(VK_LEFT).Key(VK_RIGHT);
    user.Key(VK_PRIOR).Key(VK_NEXT).Key('A').Key(VK_ESCAPE);
    user.Start();
    d.r.endOn = {IDCANCEL};
    dialog_support::Run(&d.r, 100);
    const Codes expected = {{SB_LEFT, 0},      {SB_ENDSCROLL, 0}, {SB_RIGHT, 0},
                            {SB_ENDSCROLL, 0}, {SB_LINELEFT, 0},  {SB_ENDSCROLL, 0},
                            {SB_LINERIGHT, 0}, {SB_ENDSCROLL, 0}, {SB_PAGELEFT, 0},
                            {SB_ENDSCROLL, 0}, {SB_PAGERIGHT, 0}, {SB_ENDSCROLL, 0}};
    EXPECT_EQ(Reports(d.r, d.bar), expected);
}

// Holds the left arrow down for a while. The number of repeats depends on timing, so only the
// least number and the order are checked.
TEST(ScrollBarControl, AHeldArrowRepeatsUntilReleased) {
    BarDialog d;
    dialog_test::Script user;
    user.Wait(40).Press(1006, 5, kY).Wait(500).Release(1006, 5, kY).Key(VK_ESCAPE);
    user.Start();
    d.r.endOn = {IDCANCEL};
    dialog_support::Run(&d.r, 100);
    const Codes codes = Reports(d.r, d.bar);
    // Three is the least that proves a repeat: the code sent at once, one repeat and the final
    // SB_ENDSCROLL.
    ASSERT_GE(codes.size(), 3u);
    EXPECT_EQ(codes.back(), std::make_pair(SB_ENDSCROLL, 0));
    // Everything before the last report must be a line step, so SB_ENDSCROLL comes once, at the
    // end.
    for (size_t i = 0; i + 1 < codes.size(); ++i) {
        EXPECT_EQ(codes[i].first, SB_LINELEFT);
    }
}

TEST(ScrollBarControl, ScrollFunctionsKeepThePositionInTheRangeAndRedraw) {
    BarDialog d;
    // Replaces the handler that BarDialog set, so the bar still has its default range here and
    // d.bar stays null; both lambdas look the bar up themselves.
    d.r.onInit = [](HWND dialog) {
        HWND bar = GetDlgItem(dialog, 1006);
        int lo = -1;
        int hi = -1;
        ASSERT_TRUE(GetScrollRange(bar, SB_CTL, &lo, &hi));
        EXPECT_EQ(lo, 0);  // the default range
        EXPECT_EQ(hi, 100);
        EXPECT_TRUE(SetScrollRange(bar, SB_CTL, 10, 100, TRUE));
        EXPECT_EQ(GetScrollPos(bar, SB_CTL), 10) << "the position moved into the new range";
        // SetScrollPos returns the position before the call. 500 is cut to 100 and, below, -5 is
        // raised to 10.
        EXPECT_EQ(SetScrollPos(bar, SB_CTL, 500, TRUE), 10);
        EXPECT_EQ(GetScrollPos(bar, SB_CTL), 100);
        EXPECT_EQ(SetScrollPos(bar, SB_CTL, -5, FALSE), 100);
        EXPECT_EQ(GetScrollPos(bar, SB_CTL), 10);
        // A dialog without a scroll bar of its own refuses SB_HORZ, and a button asked for SB_CTL
        // answers 0.
        EXPECT_FALSE(SetScrollRange(dialog, SB_HORZ, 0, 10, TRUE));
        EXPECT_EQ(GetScrollPos(GetDlgItem(dialog, IDOK), SB_CTL), 0);
        SetScrollPos(bar, SB_CTL, 100, TRUE);
    };
    // Both flags start at the value that fails, so a script step that never runs cannot pass.
    bool thumbRight = false;
    bool thumbLeft = true;
    dialog_test::Script user;
    user.Wait(40).Then([&](HWND dialog) {
        // At 100 the thumb covers 155 to 172 (18 + 137 onwards), so x 164 is on its face and x 26
        // is track.
        HWND bar = GetDlgItem(dialog, 1006);
        // At 100 the thumb's face is at the right end of the track; the left end is track.
        thumbRight = SolidFace(bar, 191 - 18 - 9, 9);
        thumbLeft = SolidFace(bar, 18 + 8, 9);
    });
    user.Key(VK_ESCAPE);
    user.Start();
    d.r.endOn = {IDCANCEL};
    dialog_support::Run(&d.r, 100);
    EXPECT_TRUE(thumbRight);
    EXPECT_FALSE(thumbLeft);
}
