// The dialog manager's keys: Enter, Escape and the close button give command ids, Tab moves the
// focus, and the default button follows the focus; through the modal loop and through a loop of
// the program's own that dispatches without IsDialogMessageA.
#include <gtest/gtest.h>

#include <vector>

#include "user32/dialogs/dialog_test_api.h"
#include "user32/dialogs/dialog_test_support.h"
#include "windows.h"

using dialog_support::Recorder;
using dialog_support::Resources;

namespace {

// There is no BS_DEFPUSHBUTTON here, so Enter has to fall back to IDOK. The label without
// WS_TABSTOP and the disabled edit 1029 are what Tab must skip.
const char kKeys[] = R"(DIALOG 0, 0, 200, 100
STYLE WS_POPUP | WS_CAPTION | WS_SYSMENU
CAPTION "Keys"
BEGIN
    CONTROL "", 1028, "EDIT", ES_LEFT | WS_TABSTOP, 10, 10, 60, 12, WS_EX_CLIENTEDGE
    CONTROL "Label", -1, "STATIC", SS_LEFT, 80, 10, 40, 8
    CONTROL "", 1029, "EDIT", WS_TABSTOP | WS_DISABLED, 10, 30, 60, 12
    CONTROL "abc", 1030, "EDIT", WS_TABSTOP, 10, 50, 60, 12
    CONTROL "OK", IDOK, "BUTTON", BS_PUSHBUTTON | WS_TABSTOP, 80, 80, 50, 14
    CONTROL "Cancel", IDCANCEL, "BUTTON", BS_PUSHBUTTON | WS_TABSTOP, 140, 80, 50, 14
END
)";

// The default button is the last one and is not IDOK, so a result of 7 can't come from the IDOK
// fallback or from taking the first button.
const char kWithDefault[] = R"(DIALOG 0, 0, 200, 100
STYLE WS_POPUP | WS_CAPTION
BEGIN
    CONTROL "", 1028, "EDIT", WS_TABSTOP, 10, 10, 60, 12
    CONTROL "OK", IDOK, "BUTTON", BS_PUSHBUTTON | WS_TABSTOP, 20, 80, 50, 14
    CONTROL "Cancel", IDCANCEL, "BUTTON", BS_PUSHBUTTON | WS_TABSTOP, 80, 80, 50, 14
    CONTROL "Apply", 7, "BUTTON", BS_DEFPUSHBUTTON | WS_TABSTOP, 140, 80, 50, 14
END
)";

enum class Loop { Modal, Foreign };

// Makes the dialog's messages run through a loop of its own inside WM_TIMER, as the savers do:
// PeekMessageA, TranslateMessage, DispatchMessageA, no IsDialogMessageA.
void UseForeignLoop(Recorder* r) {
    r->extra = [](HWND d, UINT m, WPARAM wp, LPARAM) -> INT_PTR {
        if (m == WM_INITDIALOG) {
            // The timer starts the inner loop only after WM_INITDIALOG has returned and the dialog
            // is being served by its outer loop.
            SetTimer(d, 1, 30, nullptr);
        } else if (m == WM_TIMER && wp == 1) {
            // Stopped before looping: the loop below dispatches WM_TIMER as well, and a second
            // tick would enter this branch again and nest another loop.
            KillTimer(d, 1);
            // Ends when the dialog is hidden or destroyed. The count includes empty polls, since
            // PeekMessageA does not wait, and it stops a dialog that never closes from hanging the
            // test.
            for (int spins = 0; spins < 200000 && IsWindowVisible(d); ++spins) {
                MSG msg;
                if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
                    TranslateMessage(&msg);
                    DispatchMessageA(&msg);
                }
            }
            return TRUE;
        }
        return -1;
    };
}

int FocusId() {
    return GetDlgCtrlID(GetFocus());
}

// The button kinds are values in the low style bits, not separate flags, so the type mask has to
// be applied before comparing.
bool LooksDefault(HWND dialog, int id) {
    return (GetWindowLongA(GetDlgItem(dialog, id), GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
}

}  // namespace

TEST(DialogKeys, EnterEscapeAndCloseGiveTheirCommands) {
    // One way of answering a dialog: act queues the user's input in the script, and expected is
    // both the dialog's result and the id its WM_COMMAND must carry.
    struct Case {
        const char* name;
        const char* dialog;
        std::function<void(dialog_test::Script&)> act;
        INT_PTR expected;
    };
    const std::vector<Case> cases = {
        {"Enter without a default button", kKeys, [](auto& s) { s.Key(VK_RETURN); }, IDOK},
        {"Enter with a default button", kWithDefault, [](auto& s) { s.Key(VK_RETURN); }, 7},
        {"Enter on a focused push button", kWithDefault,
         [](auto& s) { s.Focus(IDCANCEL).Key(VK_RETURN); }, IDCANCEL},
        {"Escape", kWithDefault, [](auto& s) { s.Key(VK_ESCAPE); }, IDCANCEL},
        {"the close button", kKeys, [](auto& s) { s.Close(); }, IDCANCEL},
        {"a click on OK", kKeys, [](auto& s) { s.Click(IDOK); }, IDOK},
    };
    // Both loops must give the same results although the keys travel differently: in the foreign
    // loop a key-down reaches the focused control first, and the dialog manager sees it only when
    // the control forwards it.
    for (Loop loop : {Loop::Modal, Loop::Foreign}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) +
                         (loop == Loop::Modal ? " (modal loop)" : " (own loop)"));
            Resources().Dialog(100, c.dialog).Install();
            Recorder r;
            // These are the ids of all the buttons in both templates, so pressing the wrong one
            // shows as a wrong result.
            r.endOn = {IDOK, IDCANCEL, 7};
            if (loop == Loop::Foreign) {
                UseForeignLoop(&r);
            }
            dialog_test::Script user;
            // The wait is longer than the 30 given to SetTimer in UseForeignLoop, so the input is
            // meant for the inner loop and not the outer one.
            user.Wait(40);
            c.act(user);
            // The input is queued and started before Run, because Run gives its result only once
            // the dialog has ended.
            user.Start();
            EXPECT_EQ(dialog_support::Run(&r, 100), c.expected);
            EXPECT_TRUE(user.Failures().empty());
            // A command arrives once, as a button click would send it.
            int commands = 0;
            for (const auto& s : r.Only(WM_COMMAND)) {
                // Each match adds 1. A key handled by the dialog manager and then again by the
                // control would make the total 2.
                commands += HIWORD(s.wParam) == BN_CLICKED && LOWORD(s.wParam) == c.expected;
            }
            EXPECT_EQ(commands, 1);
        }
    }
}

TEST(DialogKeys, TabMovesAmongTheTabStopsAndSelectsAnEditsText) {
    for (Loop loop : {Loop::Modal, Loop::Foreign}) {
        SCOPED_TRACE(loop == Loop::Modal ? "modal loop" : "own loop");
        Resources().Dialog(100, kKeys).Install();
        Recorder r;
        if (loop == Loop::Foreign) {
            UseForeignLoop(&r);
        }
        std::vector<int> forward;
        std::vector<int> backward;
        DWORD selection = 0;
        dialog_test::Script user;
        // The first entry is the focus the dialog opened with, before any Tab.
        user.Wait(40).Then([&](HWND) { forward.push_back(FocusId()); });
        // Four Tabs pass 1030, IDOK and IDCANCEL and then wrap to 1028, so the forward list has
        // five entries with the initial focus.
        for (int i = 0; i < 4; ++i) {
            user.Key(VK_TAB).Then([&](HWND d) {
                forward.push_back(FocusId());
                // Read while 1030 has the focus, right after the Tab that reached it, so the
                // selection is the one that Tab made.
                if (FocusId() == 1030) {
                    selection = static_cast<DWORD>(SendDlgItemMessageA(d, 1030, EM_GETSEL, 0, 0));
                }
            });
        }
        // Going back from 1028 wraps to the last tab stop, IDCANCEL, and then reaches IDOK.
        for (int i = 0; i < 2; ++i) {
            user.Key(VK_TAB, true).Then([&](HWND) { backward.push_back(FocusId()); });
        }
        // The texts are copied before Escape closes the dialog, as the controls can't be asked
        // afterwards.
        std::string texts;
        user.Then(
            [&](HWND d) { texts = dialog_test::Text(d, 1028) + "|" + dialog_test::Text(d, 1030); });
        user.Key(VK_ESCAPE);
        user.Start();
        EXPECT_EQ(dialog_support::Run(&r, 100), IDCANCEL);
        EXPECT_EQ(texts, "|abc") << "no Tab character reached an edit";
        EXPECT_EQ(forward, (std::vector<int>{1028, 1030, IDOK, IDCANCEL, 1028}));
        EXPECT_EQ(backward, (std::vector<int>{IDCANCEL, IDOK}));
        // EM_GETSEL packs the start in the low word and the end in the high word: 0 and 3 cover
        // "abc".
        EXPECT_EQ(selection, static_cast<DWORD>(MAKELONG(0, 3))) << "Tab selects the whole text";
    }
}

TEST(DialogKeys, TheDefaultButtonFollowsTheFocusedPushButton) {
    Resources().Dialog(100, kWithDefault).Install();
    Recorder r;
    r.endOn = {IDCANCEL};
    std::vector<bool> applyDefault;
    std::vector<bool> cancelDefault;
    auto note = [&](HWND d) {
        applyDefault.push_back(LooksDefault(d, 7));
        cancelDefault.push_back(LooksDefault(d, IDCANCEL));
    };
    dialog_test::Script user;
    // The three notes are taken at the start, with Cancel focused, and with the edit focused.
    // Apply should look default, lose that to Cancel, and get it back once the focus leaves the
    // push buttons.
    user.Wait(40).Then(note).Focus(IDCANCEL).Then(note).Focus(1028).Then(note).Key(VK_ESCAPE);
    user.Start();
    EXPECT_EQ(dialog_support::Run(&r, 100), IDCANCEL);
    EXPECT_EQ(applyDefault, (std::vector<bool>{true, false, true}));
    EXPECT_EQ(cancelDefault, (std::vector<bool>{false, true, false}));
}

TEST(DialogKeys, ADialogProcedureAnswersThroughDwlMsgResult) {
    // The procedure answers DM_GETDEFID itself: Enter then presses the button it names.
    Resources().Dialog(100, kKeys).Install();
    Recorder r;
    r.extra = [](HWND d, UINT m, WPARAM, LPARAM) -> INT_PTR {
        if (m == DM_GETDEFID) {
            // A dialog procedure's return value only says whether it handled the message, so the
            // real answer goes into DWL_MSGRESULT. kKeys has no default button and Enter would
            // otherwise give IDOK, so IDCANCEL proves that this answer was used.
            SetWindowLongPtrA(d, DWL_MSGRESULT, MAKELONG(IDCANCEL, DC_HASDEFID));
            return TRUE;
        }
        return -1;
    };
    dialog_test::Script user;
    user.Wait(40).Key(VK_RETURN);
    user.Start();
    EXPECT_EQ(dialog_support::Run(&r, 100), IDCANCEL);
}
