// DialogBoxParamA: building a dialog from its template, WM_INITDIALOG, the owner, the modal
// loop and EndDialog.
#include <gtest/gtest.h>

#include "user32/dialogs/dialog_test_api.h"
#include "user32/dialogs/dialog_test_support.h"
#include "windows.h"

using dialog_support::Recorder;
using dialog_support::Resources;

namespace {

// The edit 1028 comes before OK and the two statics have no WS_TABSTOP, so 1028 is the first Tab
// stop and OK the default button. MENU 5 obliges every test that uses this layout to install kMenu
// as well: BuildDialog gives up when the menu can't be loaded.
const char kLayout[] = R"(DIALOG 10, 20, 200, 100
STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU
CAPTION "Layout"
MENU 5
BEGIN
    CONTROL "", 1008, "STATIC", SS_BLACKRECT, 7, 3, 50, 40, WS_EX_CLIENTEDGE
    CONTROL "Name", -1, "STATIC", SS_LEFT, 63, 5, 30, 8
    CONTROL "", 1028, "EDIT", ES_LEFT | WS_TABSTOP | WS_BORDER, 63, 17, 60, 13
    CONTROL "OK", IDOK, "BUTTON", BS_DEFPUSHBUTTON | WS_TABSTOP, 140, 80, 50, 14
END
)";

const char kMenu[] = "POPUP \"&About\"\nBEGIN\n MENUITEM \"&Info\", 16\nEND\n";

// The control's whole window rectangle, edge included, in the dialog's client coordinates.
// GetWindowRect answers in screen coordinates, so both corners are converted.
RECT InDialog(HWND dialog, HWND control) {
    RECT r;
    GetWindowRect(control, &r);
    POINT a{r.left, r.top};
    POINT b{r.right, r.bottom};
    ScreenToClient(dialog, &a);
    ScreenToClient(dialog, &b);
    return RECT{a.x, a.y, b.x, b.y};
}

LRESULT CALLBACK PlainProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    return DefWindowProcA(h, m, w, l);
}

// The position matters: the template's offsets count from this window's client origin, which the
// placement checks take to be (100, 50).
HWND MakeOwner() {
    WNDCLASSA wc{};
    wc.lpfnWndProc = PlainProc;
    wc.lpszClassName = "owner";
    RegisterClassA(&wc);
    return CreateWindowExA(0, "owner", "owner", WS_OVERLAPPED | WS_VISIBLE, 100, 50, 400, 300,
                           nullptr, nullptr, nullptr, nullptr);
}

}  // namespace

TEST(DialogBox, BuildsTheTemplateInPixelsWithTheMenuAboveTheClientArea) {
    Resources().Dialog(100, kLayout).Menu(5, kMenu).Install();
    HWND owner = MakeOwner();
    Recorder r;
    // The checks run inside WM_INITDIALOG because the dialog is destroyed before DialogBoxParamA
    // returns. By then BuildDialog has placed the frame, disabled the owner and created the
    // controls.
    r.onInit = [owner](HWND d) {
        RECT client;
        GetClientRect(d, &client);
        EXPECT_EQ(client.right, 300);   // 200 x 6 / 4
        EXPECT_EQ(client.bottom, 163);  // 100 x 13 / 8, rounded
        RECT frame;
        GetWindowRect(d, &frame);
        POINT origin{0, 0};
        ClientToScreen(d, &origin);
        EXPECT_EQ(origin.y - frame.top, 18) << "the menu bar row is above the client area";
        EXPECT_EQ(frame.bottom - frame.top, 163 + 18);
        // Placed from the owner's client area: (10, 20) units.
        EXPECT_EQ(frame.left, 100 + 15);
        // 20 x 13 / 8 = 32.5, rounded up to 33.
        EXPECT_EQ(frame.top, 50 + 33);
        EXPECT_NE(GetMenu(d), nullptr);
        // The preview area's edge is its non-client part; the client area lies inside it.
        RECT preview = InDialog(d, GetDlgItem(d, 1008));
        EXPECT_EQ(preview.left, 11);  // 7 x 6 / 4 = 10.5
        EXPECT_EQ(preview.top, 5);    // 3 x 13 / 8 = 4.9
        // The size is converted separately from the position: 50 x 6 / 4 = 75 wide and 40 x 13 / 8
        // = 65 high.
        EXPECT_EQ(preview.right, 11 + 75);
        EXPECT_EQ(preview.bottom, 5 + 65);
        RECT inside;
        GetClientRect(GetDlgItem(d, 1008), &inside);
        // The client edge takes two pixels on each side, which leaves 71 by 61.
        EXPECT_EQ(inside.right, 75 - 4);
        EXPECT_EQ(inside.bottom, 65 - 4);
        RECT ok = InDialog(d, GetDlgItem(d, IDOK));
        EXPECT_EQ(ok.left, 210);
        EXPECT_EQ(ok.top, 130);
        EXPECT_EQ(ok.right - ok.left, 75);
        EXPECT_EQ(ok.bottom - ok.top, 23);  // 14 x 13 / 8 = 22.75
        // An edit's WS_BORDER becomes the sunken client edge.
        EXPECT_TRUE(GetWindowLongA(GetDlgItem(d, 1028), GWL_EXSTYLE) & WS_EX_CLIENTEDGE);
        EXPECT_FALSE(IsWindowEnabled(owner)) << "the owner is disabled while the dialog runs";
        EXPECT_EQ(GetParent(d), owner);
        // Horizontal units scale by 6 / 4 and vertical ones by 13 / 8, so left 4 becomes 6 and
        // bottom 16 becomes 26.
        RECT units{4, 8, 8, 16};
        MapDialogRect(d, &units);
        EXPECT_EQ(units.left, 6);
        EXPECT_EQ(units.bottom, 26);
        char caption[32];
        GetWindowTextA(d, caption, sizeof caption);
        EXPECT_STREQ(caption, "Layout");
        EndDialog(d, 42);
    };
    EXPECT_EQ(dialog_support::Run(&r, 100, owner), 42);
    EXPECT_TRUE(IsWindowEnabled(owner));
    // EndDialog enables the owner before DialogBoxParamA destroys the dialog; a disabled owner
    // could not take the activation back.
    EXPECT_EQ(GetActiveWindow(), owner);
}

TEST(DialogBox, InitDialogNamesTheFirstTabStopAndGivesItTheFocus) {
    Resources().Dialog(100, kLayout).Menu(5, kMenu).Install();
    Recorder r;
    HWND edit = nullptr;
    HWND focusAfterInit = nullptr;
    r.onInit = [&](HWND d) { edit = GetDlgItem(d, 1028); };
    // The focus is read from a timer because BuildDialog moves it only after WM_INITDIALOG has
    // returned. The timer message arrives later, through the modal loop.
    r.extra = [&](HWND d, UINT m, WPARAM, LPARAM) -> INT_PTR {
        if (m == WM_TIMER) {
            focusAfterInit = GetFocus();
            KillTimer(d, 9);
            EndDialog(d, 1);
            return TRUE;
        }
        if (m == WM_INITDIALOG) {
            SetTimer(d, 9, 10, nullptr);
        }
        return -1;
    };
    EXPECT_EQ(dialog_support::Run(&r, 100), 1);
    ASSERT_EQ(r.Only(WM_INITDIALOG).size(), 1u);
    EXPECT_EQ(r.Only(WM_INITDIALOG)[0].wParam, reinterpret_cast<WPARAM>(edit));
    EXPECT_EQ(focusAfterInit, edit);
}

TEST(DialogBox, InitDialogReturningFalseKeepsTheFocusItSet) {
    Resources().Dialog(100, kLayout).Menu(5, kMenu).Install();
    Recorder r;
    // A FALSE answer makes BuildDialog skip SetDialogFocus, which would have moved the focus to
    // the edit 1028. Focusing OK, the second Tab stop, tells the two outcomes apart.
    r.initResult = FALSE;
    r.onInit = [](HWND d) { SetFocus(GetDlgItem(d, IDOK)); };
    dialog_test::Script user;
    int focus = 0;
    user.Then([&](HWND d) {
        focus = GetDlgCtrlID(GetFocus());
        EndDialog(d, 3);
    });
    user.Start();
    EXPECT_EQ(dialog_support::Run(&r, 100), 3);
    EXPECT_EQ(focus, IDOK);
}

TEST(DialogBox, FailsForMissingOrMalformedTemplatesAndUnknownClasses) {
    // Template 1 stops before its height, 2 names an unregistered class, 3 asks for a menu that
    // isn't installed, and 4 doesn't exist.
    Resources()
        .Dialog(1, "DIALOG 0, 0, 10")
        .Dialog(2, "DIALOG 0, 0, 10, 10\nCONTROL \"\", 1, \"NoSuchClass\", 0, 0, 0, 5, 5")
        .Dialog(3, "DIALOG 0, 0, 10, 10\nMENU 77")
        .Install();
    HWND owner = MakeOwner();
    for (int id : {1, 2, 3, 4}) {
        SCOPED_TRACE(id);
        Recorder r;
        EXPECT_EQ(dialog_support::Run(&r, id, owner), -1);
        // BuildDialog disables the owner before it creates the controls, so a control that fails
        // must lead through Abandon, which enables the owner again.
        EXPECT_TRUE(IsWindowEnabled(owner));
    }
}

TEST(DialogBox, EndDialogInANestedLoopTakesEffectWhenTheModalLoopRunsAgain) {
    Resources().Dialog(100, kLayout).Menu(5, kMenu).Install();
    Recorder r;
    bool stillThere = false;
    int afterEnd = 0;
    r.endOn = {};
    r.extra = [&](HWND d, UINT m, WPARAM wp, LPARAM) -> INT_PTR {
        if (m == WM_INITDIALOG) {
            SetTimer(d, 1, 50, nullptr);
        } else if (m == WM_TIMER && wp == 1) {
            // The loop below dispatches messages itself; a timer left running could enter this
            // handler again.
            KillTimer(d, 1);
            // A loop of the program's own, as the savers run inside WM_TIMER.
            bool ended = false;
            // Ends 20 rounds after EndDialog, counting the round that calls it; the limit of 5000
            // keeps a click that never arrives from hanging the test.
            for (int spins = 0; spins < 5000 && afterEnd < 20; ++spins) {
                MSG msg;
                if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
                    TranslateMessage(&msg);
                    DispatchMessageA(&msg);
                }
                if (!ended && r.Notifications(IDOK, BN_CLICKED)) {
                    ended = true;
                    EndDialog(d, 77);
                }
                if (ended) {
                    ++afterEnd;
                    stillThere = stillThere || IsWindow(d);
                }
            }
            // Only this return lets RunModal test outcome->ended again and DialogBoxParamA destroy
            // the window.
            return TRUE;
        }
        return -1;
    };
    dialog_test::Script user;
    user.Wait(60).Click(IDOK);
    user.Start();
    EXPECT_EQ(dialog_support::Run(&r, 100), 77);
    EXPECT_EQ(afterEnd, 20);
    EXPECT_TRUE(stillThere) << "the dialog lives until its modal loop regains control";
    EXPECT_TRUE(user.Failures().empty());
}

TEST(DialogBox, EndDialogDuringInitDialogNeverShowsTheDialog) {
    Resources().Dialog(100, kLayout).Menu(5, kMenu).Install();
    Recorder r;
    // With the outcome already ended, BuildDialog leaves the focus alone and DialogBoxParamA skips
    // both ShowWindow and RunModal.
    r.onInit = [](HWND d) { EndDialog(d, 9); };
    EXPECT_EQ(dialog_support::Run(&r, 100), 9);
    EXPECT_TRUE(r.Only(WM_PAINT).empty());
}

TEST(DialogBox, NestedDialogsDisableTheirOwnersInTurnAndGiveTheFocusBack) {
    Resources().Dialog(100, kLayout).Menu(5, kMenu).Install();
    Recorder outer;
    INT_PTR innerResult = 0;
    bool outerDisabled = false;
    int focusAfter = 0;
    outer.onInit = [&](HWND d) { SetTimer(d, 4, 20, nullptr); };
    outer.extra = [&](HWND d, UINT m, WPARAM, LPARAM) -> INT_PTR {
        if (m != WM_TIMER) {
            return -1;
        }
        // The inner modal loop fetches messages for all windows of the thread, so a live timer
        // here could open a further dialog.
        KillTimer(d, 4);
        // OK is not the first Tab stop, so finding it focused afterwards proves a restored focus
        // and not a default one. BuildDialog stores it in the outer dialog's savedFocus before
        // disabling that dialog.
        SetFocus(GetDlgItem(d, IDOK));
        Recorder inner;
        inner.onInit = [&](HWND i) {
            outerDisabled = !IsWindowEnabled(d);
            SetTimer(i, 5, 20, nullptr);
        };
        inner.extra = [](HWND i, UINT im, WPARAM, LPARAM) -> INT_PTR {
            if (im == WM_TIMER) {
                EndDialog(i, 5);
                return TRUE;
            }
            return -1;
        };
        innerResult = dialog_support::Run(&inner, 100, d);
        // The inner recorder is local to this handler, so the outer one must be current again
        // before more messages arrive.
        dialog_support::CurrentRecorder() = &outer;
        focusAfter = GetDlgCtrlID(GetFocus());
        // The sign carries the enabled state out: 6 if the outer dialog is enabled again, -6 if
        // not.
        EndDialog(d, IsWindowEnabled(d) ? 6 : -6);
        return TRUE;
    };
    EXPECT_EQ(dialog_support::Run(&outer, 100), 6);
    EXPECT_EQ(innerResult, 5);
    EXPECT_TRUE(outerDisabled);
    EXPECT_EQ(focusAfter, IDOK) << "the owner's focus is where it was";
}
