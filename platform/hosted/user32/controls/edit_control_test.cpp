// The edit control: digits only, typing and deleting, the caret keys, replacing a selection
// made by Tab or by the mouse, width limits, and its notifications.
#include <gtest/gtest.h>

#include "gdi32/gdi_test_api.h"
#include "user32/dialogs/dialog_test_api.h"
#include "user32/dialogs/dialog_test_support.h"
#include "windows.h"

using dialog_support::Recorder;
using dialog_support::Resources;
using dialog_test::Text;

namespace {

const char kEdits[] = R"(DIALOG 0, 0, 200, 100
STYLE WS_POPUP | WS_CAPTION
BEGIN
    CONTROL "", 1028, "EDIT", ES_NUMBER | ES_RIGHT | WS_TABSTOP, 10, 10, 40, 12, WS_EX_CLIENTEDGE
    CONTROL "hello", 1029, "EDIT", ES_LEFT | ES_AUTOHSCROLL | WS_TABSTOP, 10, 30, 80, 12
    CONTROL "", 1030, "EDIT", WS_TABSTOP, 10, 50, 20, 12
    CONTROL "OK", IDOK, "BUTTON", WS_TABSTOP, 100, 80, 40, 14
    CONTROL "Cancel", IDCANCEL, "BUTTON", WS_TABSTOP, 150, 80, 40, 14
END
)";

// The headless font: every character is 6 pixels wide; edits keep 2 pixels of margin.
int CharX(int index) {
    return 2 + 6 * index;
}

DWORD Selection(HWND dialog, int id) {
    return static_cast<DWORD>(SendDlgItemMessageA(dialog, id, EM_GETSEL, 0, 0));
}

}  // namespace

TEST(EditControl, TakesDigitsOnlyAndEditsAtTheCaret) {
    Resources().Dialog(100, kEdits).Install();
    Recorder r;
    std::vector<std::string> texts;
    auto note = [&](HWND d) { texts.push_back(Text(d, 1028)); };
    dialog_test::Script user;
    user.Wait(40).Click(1028).Type("1a2-b3").Then(note);
    user.Key(VK_BACK).Then(note);
    user.Key(VK_LEFT).Type("5").Then(note);
    user.Key(VK_HOME).Key(VK_DELETE).Then(note);
    user.Key(VK_ESCAPE);
    user.Start();
    EXPECT_EQ(dialog_support::Run(&r, 100), IDCANCEL);
    EXPECT_EQ(texts, (std::vector<std::string>{"123", "12", "152", "52"}));
    // One EN_CHANGE per change; refused characters change nothing.
    EXPECT_EQ(r.Notifications(1028, EN_CHANGE), 6);
    EXPECT_TRUE(user.Failures().empty());
}

TEST(EditControl, TypingReplacesTheSelectionMadeByTabOrByTheMouse) {
    Resources().Dialog(100, kEdits).Install();
    Recorder r;
    std::vector<std::string> texts;
    DWORD dragged = 0;
    dialog_test::Script user;
    user.Wait(40).Focus(1029).Type("x").Then([&](HWND d) { texts.push_back(Text(d, 1029)); });
    user.Then([](HWND d) { SetDlgItemTextA(d, 1029, "abcdef"); });
    user.Press(1029, CharX(0), 5).Move(1029, CharX(3), 5).Release(1029, CharX(3), 5);
    user.Then([&](HWND d) { dragged = Selection(d, 1029); }).Type("Z");
    user.Then([&](HWND d) { texts.push_back(Text(d, 1029)); });
    user.Key(VK_END).Key(VK_LEFT, true).Key(VK_LEFT, true).Type("!");
    user.Then([&](HWND d) { texts.push_back(Text(d, 1029)); });
    user.Key(VK_ESCAPE);
    user.Start();
    EXPECT_EQ(dialog_support::Run(&r, 100), IDCANCEL);
    EXPECT_EQ(dragged, static_cast<DWORD>(MAKELONG(0, 3)));
    EXPECT_EQ(texts, (std::vector<std::string>{"x", "Zdef", "Zd!"}));
}

TEST(EditControl, ReportsKillFocusWheneverItLosesTheFocus) {
    Resources().Dialog(100, kEdits).Install();
    Recorder r;
    HWND edit = nullptr;
    r.onInit = [&](HWND d) { edit = GetDlgItem(d, 1028); };
    dialog_test::Script user;
    user.Wait(40).Click(1028).Key(VK_TAB);  // Tab away
    user.Click(1028).Click(1029);           // a click elsewhere
    user.Click(1028).Key(VK_ESCAPE);        // the dialog ends with the focus in the edit
    user.Start();
    EXPECT_EQ(dialog_support::Run(&r, 100), IDCANCEL);
    int kills = 0;
    for (const auto& s : r.Only(WM_COMMAND)) {
        if (LOWORD(s.wParam) == 1028 && HIWORD(s.wParam) == EN_KILLFOCUS) {
            ++kills;
            EXPECT_EQ(s.lParam, reinterpret_cast<LPARAM>(edit));
        }
    }
    EXPECT_EQ(kills, 3);
}

TEST(EditControl, WithoutAutoScrollRefusesTextThatDoesNotFit) {
    Resources().Dialog(100, kEdits).Install();
    Recorder r;
    std::string narrow;
    std::string wide;
    dialog_test::Script user;
    // 20 units are 30 pixels: five characters fit.
    user.Wait(40).Click(1030).Type("abcdefgh");
    user.Focus(1029).Type("a long line that scrolls along");
    user.Then([&](HWND d) {
        narrow = Text(d, 1030);
        wide = Text(d, 1029);
    });
    user.Key(VK_ESCAPE);
    user.Start();
    dialog_support::Run(&r, 100);
    EXPECT_EQ(narrow, "abcde");
    EXPECT_EQ(wide, "a long line that scrolls along");
}

TEST(EditControl, TextMessagesAndLimits) {
    Resources().Dialog(100, kEdits).Install();
    Recorder r;
    r.onInit = [](HWND d) {
        HWND edit = GetDlgItem(d, 1029);
        EXPECT_EQ(GetWindowTextLengthA(edit), 5);
        SetWindowTextA(edit, "replaced");
        char text[4];
        EXPECT_EQ(GetWindowTextA(edit, text, sizeof text), 3);
        EXPECT_STREQ(text, "rep");
        SendMessageA(edit, EM_SETSEL, 2, 4);
        EXPECT_EQ(SendMessageA(edit, EM_GETSEL, 0, 0), MAKELONG(2, 4));
        SendMessageA(edit, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>("--"));
        EXPECT_EQ(Text(d, 1029), "re--aced");
        SendMessageA(edit, EM_LIMITTEXT, 9, 0);
        EndDialog(d, 1);
    };
    dialog_support::Run(&r, 100);
    EXPECT_EQ(r.Notifications(1029, EN_CHANGE), 2);  // WM_SETTEXT and EM_REPLACESEL
}

// Right-aligned digits keep the margin from the border, and the caret after the last digit
// stands in that margin instead of on the digit.
TEST(EditControl, DigitsKeepTheMarginAndTheCaretStandsBesideThem) {
    Resources().Dialog(100, kEdits).Install();
    Recorder r;
    std::vector<uint32_t> pixels;
    int width = 0;
    int height = 0;
    dialog_test::Script user;
    user.Wait(40).Click(1028).Type("7").Then([&](HWND d) {
        UpdateWindow(d);
        hosted::gdi32::WindowPixels(GetDlgItem(d, 1028), &pixels, &width, &height);
    });
    user.Key(VK_ESCAPE);
    user.Start();
    dialog_support::Run(&r, 100);
    ASSERT_GT(width, 8);
    auto inked = [&](int x) {
        for (int y = 0; y < height; ++y) {
            if (pixels[static_cast<size_t>(y) * width + x] != 0xFFFFFF) {
                return true;
            }
        }
        return false;
    };
    // The digit's cell is the last 6 pixels before the 2-pixel margin; its box leaves the
    // cell's outer columns blank, and the caret takes the first margin column.
    EXPECT_FALSE(inked(width - 1));
    EXPECT_TRUE(inked(width - 2)) << "the caret";
    EXPECT_FALSE(inked(width - 3));
    EXPECT_TRUE(inked(width - 4)) << "the digit's right edge";
}
