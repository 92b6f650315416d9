// The up-down control: its buddy and alignment, the default range in which up lowers the
// position, and the reports of every click, at the limits too.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "commctrl.h"
#include "user32/dialogs/dialog_test_api.h"
#include "user32/dialogs/dialog_test_support.h"
#include "windows.h"

using dialog_support::Recorder;
using dialog_support::Resources;

namespace {

// The edit is 22 x 13 units (33 x 21 pixels), the up-down 9 units wide (14 pixels).
const char kSpin[] = R"(DIALOG 0, 0, 200, 80
STYLE WS_POPUP | WS_CAPTION
BEGIN
    CONTROL "", 1015, "STATIC", SS_BLACKRECT, 10, 5, 20, 20
    CONTROL "7", 1028, "EDIT", ES_NUMBER | ES_RIGHT | WS_TABSTOP, 67, 37, 22, 13,
            WS_EX_CLIENTEDGE
    CONTROL "Spin1", 1027, "msctls_updown32", UDS_AUTOBUDDY | UDS_ALIGNRIGHT, 87, 37, 9, 13
    CONTROL "", 1029, "EDIT", WS_TABSTOP, 120, 37, 22, 13
    CONTROL "", 1030, "msctls_updown32", UDS_AUTOBUDDY | UDS_SETBUDDYINT | UDS_WRAP,
            150, 37, 9, 13
END
)";

// Maps both corners of the window rectangle from screen to client coordinates of the dialog, so
// that frames of different controls can be compared with each other and with the template's pixel
// positions.
RECT FrameIn(HWND dialog, HWND control) {
    RECT r;
    GetWindowRect(control, &r);
    POINT a{r.left, r.top};
    POINT b{r.right, r.bottom};
    ScreenToClient(dialog, &a);
    ScreenToClient(dialog, &b);
    return RECT{a.x, a.y, b.x, b.y};
}

using Reports = std::vector<std::pair<int, int>>;  // code, position

// Keeps the WM_VSCROLL messages whose lParam is this up-down's handle, in the order they were
// recorded. The position goes through SHORT, so a negative one would come out negative instead of
// as a value near 65535.
Reports SpinReports(const Recorder& r, HWND spin) {
    Reports out;
    for (const auto& s : r.Only(WM_VSCROLL)) {
        if (s.lParam == reinterpret_cast<LPARAM>(spin)) {
            out.emplace_back(LOWORD(s.wParam), static_cast<SHORT>(HIWORD(s.wParam)));
        }
    }
    return out;
}

// The control is 21 pixels high, so the arrows meet near y = 10, and 3 and 16 fall well inside the
// upper and lower one. The clicks use x = 7, the middle of the 14-pixel width.
constexpr int kUp = 3;     // client y of the upper arrow
constexpr int kDown = 16;  // of the lower arrow

}  // namespace

TEST(UpDownControl, TakesThePrecedingControlAsBuddyAndSitsAtItsRightEdge) {
    Resources().Dialog(100, kSpin).Install();
    InitCommonControls();
    Recorder r;
    // The checks run while the dialog initialises, and EndDialog then closes it with 1. That value
    // coming back from Run shows that the handler ran to its end.
    r.onInit = [](HWND d) {
        HWND edit = GetDlgItem(d, 1028);
        HWND spin = GetDlgItem(d, 1027);
        EXPECT_EQ(reinterpret_cast<HWND>(SendMessageA(spin, UDM_GETBUDDY, 0, 0)), edit);
        RECT e = FrameIn(d, edit);
        RECT s = FrameIn(d, spin);
        EXPECT_EQ(e.left, 101);  // 67 x 6 / 4 = 100.5
        EXPECT_EQ(e.right - e.left, 33 - 14) << "the buddy gave up the up-down's width";
        EXPECT_EQ(s.left, e.right);
        EXPECT_EQ(s.right - s.left, 14);
        EXPECT_EQ(s.top, e.top);
        EXPECT_EQ(s.bottom, e.bottom);
        // The low word of the range is the maximum and the high word the minimum, so this is
        // maximum 0 and minimum 100.
        EXPECT_EQ(SendMessageA(spin, UDM_GETRANGE, 0, 0), MAKELONG(0, 100));
        EXPECT_EQ(LOWORD(SendMessageA(spin, UDM_GETPOS, 0, 0)), 0);
        EndDialog(d, 1);
    };
    EXPECT_EQ(dialog_support::Run(&r, 100), 1);
}

TEST(UpDownControl, ReportsEveryClickWithItsPositionEvenAtALimit) {
    Resources().Dialog(100, kSpin).Install();
    InitCommonControls();
    Recorder r;
    HWND spin = nullptr;
    std::string buddyText;
    int focus = 0;
    // The focus starts in the other edit, 1029, so that finding it in 1028 after the first click
    // can only be the click's doing.
    r.onInit = [&](HWND d) {
        spin = GetDlgItem(d, 1027);
        SetFocus(GetDlgItem(d, 1029));
    };
    // FALSE from WM_INITDIALOG tells the dialog manager to leave the focus where the handler put
    // it. With TRUE it would pick the first tab stop, which is 1028 itself, and the focus check
    // would prove nothing.
    r.initResult = FALSE;
    dialog_test::Script user;
    // Up at 0 (the maximum): stays 0; down twice: 1, 2; up: 1.
    user.Wait(40).ClickAt(1027, 7, kUp).Then([&](HWND) { focus = GetDlgCtrlID(GetFocus()); });
    user.ClickAt(1027, 7, kDown).ClickAt(1027, 7, kDown).ClickAt(1027, 7, kUp);
    // At the minimum, 100, down stays 100.
    user.Then([&](HWND) { SendMessageA(spin, UDM_SETPOS, 0, MAKELONG(100, 0)); });
    user.ClickAt(1027, 7, kDown);
    user.Then([&](HWND d) { buddyText = dialog_test::Text(d, 1028); }).Key(VK_ESCAPE);
    // The script has to be started before Run, which returns only once the dialog has ended; the
    // Escape key at the end of the script closes it.
    user.Start();
    dialog_support::Run(&r, 100);
    // Five clicks give ten reports, a position and an end for each. The first and the last click
    // leave the position at its limit, 0 and 100, and are reported all the same.
    const Reports expected = {{SB_THUMBPOSITION, 0}, {SB_ENDSCROLL, 0},     {SB_THUMBPOSITION, 1},
                              {SB_ENDSCROLL, 1},     {SB_THUMBPOSITION, 2}, {SB_ENDSCROLL, 2},
                              {SB_THUMBPOSITION, 1}, {SB_ENDSCROLL, 1},     {SB_THUMBPOSITION, 100},
                              {SB_ENDSCROLL, 100}};
    EXPECT_EQ(SpinReports(r, spin), expected);
    // Up-down 1027 lacks UDS_SETBUDDYINT, so the template's 7 survives both the clicks and
    // UDM_SETPOS.
    EXPECT_EQ(buddyText, "7") << "the up-down leaves its buddy's text alone";
    EXPECT_EQ(focus, 1028) << "a click on the arrows puts the focus in the buddy edit";
    EXPECT_TRUE(user.Failures().empty());
}

TEST(UpDownControl, SetBuddyIntAndWrapFollowTheirStyles) {
    Resources().Dialog(100, kSpin).Install();
    InitCommonControls();
    Recorder r;
    std::vector<std::string> texts;
    r.onInit = [](HWND d) {
        HWND spin = GetDlgItem(d, 1030);
        // Here the maximum is above the minimum, so the up arrow raises the position, the reverse
        // of the default range.
        SendMessageA(spin, UDM_SETRANGE, 0, MAKELONG(5, 1));  // maximum 5, minimum 1
        // The 4 is put only into the edit and never sent as a position, so reaching 5 with the
        // first click shows that the control reads its buddy's text.
        SetDlgItemTextA(d, 1029, "4");
    };
    dialog_test::Script user;
    // Runs as a script step after each click, so every intermediate text is kept and not just the
    // last one.
    auto note = [&](HWND d) { texts.push_back(dialog_test::Text(d, 1029)); };
    user.Wait(40).ClickAt(1030, 7, kUp).Then(note).ClickAt(1030, 7, kUp).Then(note);
    user.ClickAt(1030, 7, kUp).Then(note).Key(VK_ESCAPE);
    user.Start();
    dialog_support::Run(&r, 100);
    // From the buddy's 4 up to 5, then wrapped to the minimum, 1, and on to 2.
    EXPECT_EQ(texts, (std::vector<std::string>{"5", "1", "2"}));
}
