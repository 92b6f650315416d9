// Menus: menu resources, the menu bar and its pop-ups, the commands they send.
#include <gtest/gtest.h>

#include "gdi32/gdi_test_api.h"
#include "user32/dialogs/dialog_test_api.h"
#include "user32/dialogs/dialog_test_support.h"
#include "user32/dialogs/menu_bar.h"
#include "user32/dialogs/menu_store.h"
#include "user32/dialogs/popup_menu.h"
#include "windows.h"

using dialog_support::Recorder;
using dialog_support::Resources;

namespace {

// Checks menus from the resource text to the commands that a dialog receives. One test works on
// the parser and the records alone; the others install a dialog and its menu as resources, line up
// user actions in a Script and start it before Run, which gives back the dialog's result. Lambdas
// among the actions look at the menu while the dialog is up and store what they see in locals, so
// those locals and the recorded messages are checked after Run.
const char kMenu[] = R"(MENU
BEGIN
    POPUP "&File"
    BEGIN
        MENUITEM "&Open", 10
        MENUITEM SEPARATOR
        MENUITEM "&Gone", 11, GRAYED
    END
    POPUP "&About"
    BEGIN
        MENUITEM "&All About", 16
    END
END
)";

// MENU 112 is the number under which the tests install `kMenu`. The black STATIC begins at the
// client area's top left corner, where the first title's pop-up opens, so the two overlap.
const char kDialog[] = R"(DIALOG 0, 0, 200, 120
STYLE WS_POPUP | WS_CAPTION
MENU 112
BEGIN
    CONTROL "", 1008, "STATIC", SS_BLACKRECT, 0, 0, 120, 100
    CONTROL "OK", IDOK, "BUTTON", BS_DEFPUSHBUTTON | WS_TABSTOP, 140, 100, 50, 14
    CONTROL "Cancel", IDCANCEL, "BUTTON", WS_TABSTOP, 140, 80, 50, 14
END
)";

// The menu commands the dialog received (WM_COMMAND from a menu: high word 0, lParam 0).
std::vector<UINT> MenuCommands(const Recorder& r) {
    std::vector<UINT> out;
    for (const auto& s : r.Only(WM_COMMAND)) {
        // IDOK is 1 and IDCANCEL is 2, so the lower bound of 10 keeps the dialog's own commands
        // out even when they come with a zero lParam.
        if (HIWORD(s.wParam) == 0 && s.lParam == 0 && LOWORD(s.wParam) >= 10) {
            out.push_back(LOWORD(s.wParam));
        }
    }
    return out;
}

}  // namespace

TEST(MenuBarAndPopups, ReadsMenuResourcesAndRefusesMalformedOnes) {
    using hosted::user32::FindMenu;
    // One less than the array size leaves out the literal's terminating zero, which is not part of
    // the menu text.
    HMENU menu = hosted::user32::ParseMenu(kMenu, sizeof kMenu - 1);
    ASSERT_NE(menu, nullptr);
    const auto* bar = FindMenu(menu);
    ASSERT_EQ(bar->items.size(), 2u);
    EXPECT_EQ(bar->items[1].text, "&About");
    const auto* file = FindMenu(bar->items[0].popup);
    ASSERT_EQ(file->items.size(), 3u);
    EXPECT_EQ(file->items[0].id, 10u);
    EXPECT_TRUE(file->items[1].flags & MF_SEPARATOR);
    EXPECT_FALSE(file->items[2].Enabled());
    // Command 16 is inside "&About", bar item 1; no pop-up holds 99.
    EXPECT_EQ(hosted::user32::PopupIndexOf(menu, 16), 1);
    EXPECT_EQ(hosted::user32::PopupIndexOf(menu, 99), -1);
    EXPECT_TRUE(DestroyMenu(menu));
    // The first call erased the record, so the same handle is now unknown.
    EXPECT_FALSE(DestroyMenu(menu));

    // Each text breaks one rule. The last nests nine pop-ups, one more than the parser's depth
    // limit of eight.
    const char* bad[] = {
        "POPUP \"x\"",                          // no BEGIN
        "POPUP \"x\" BEGIN MENUITEM \"a\", 1",  // no END
        "MENUITEM \"a\"",                       // no id
        "MENUITEM \"a\", 70000",                // id too large
        "MENUITEM \"a\", 1, BOLD",              // unknown option
        "BEGIN MENUITEM \"a\", 1 END END",      // an END too many
        ("POPUP \"1\" { POPUP \"2\" { POPUP \"3\" { POPUP \"4\" { POPUP \"5\" { POPUP \"6\" { "
         "POPUP \"7\" { POPUP \"8\" { POPUP \"9\" { MENUITEM \"a\", 1 } } } } } } } } }"),
    };
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        EXPECT_EQ(hosted::user32::ParseMenu(text, strlen(text)), nullptr);
    }
}

TEST(MenuBarAndPopups, AClickOnAnItemSendsItsCommandAndClosesThePopup) {
    Resources().Dialog(100, kDialog).Menu(112, kMenu).Install();
    Recorder r;
    bool openWhileShown = false;
    dialog_test::Script user;
    user.Wait(40).ClickMenuTitle(1).Then([&](HWND d) {
        openWhileShown =
            hosted::user32::OpenPopupOf(d) != nullptr && hosted::user32::OpenMenuBarItem(d) == 1;
    });
    // Closes the pop-up opened by the title click, so that the next step starts from a closed
    // menu.
    user.Then([](HWND d) { hosted::user32::ClosePopup(d); });
    user.ClickMenu(16).Then([&](HWND d) {
        EXPECT_EQ(hosted::user32::OpenPopupOf(d), nullptr);
        EXPECT_EQ(hosted::user32::OpenMenuBarItem(d), -1);
    });
    // Choosing a grayed item returns before anything is closed, so this menu is still open for the
    // next step.
    user.ClickMenu(11);  // grayed: nothing
    user.Click(1008);    // closes that menu without a command
    // Choosing command 10 closes the menu, so Escape goes to the dialog and ends it with IDCANCEL.
    user.ClickMenu(10).Key(VK_ESCAPE);
    user.Start();
    EXPECT_EQ(dialog_support::Run(&r, 100), IDCANCEL);
    EXPECT_TRUE(openWhileShown);
    // 11 is missing because its item is grayed.
    EXPECT_EQ(MenuCommands(r), (std::vector<UINT>{16, 10}));
    EXPECT_TRUE(user.Failures().empty());
    EXPECT_FALSE(r.Only(WM_INITMENUPOPUP).empty());
}

TEST(MenuBarAndPopups, AnOpenMenuTakesTheKeysAndClicks) {
    Resources().Dialog(100, kDialog).Menu(112, kMenu).Install();
    Recorder r;
    bool stillOpen = false;
    dialog_test::Script user;
    user.Wait(40).ClickMenuTitle(0);
    user.Key(VK_RETURN);  // nothing highlighted: the menu closes, OK is not pressed
    // The first Down highlights item 0. The second passes the separator (1) and the grayed item
    // (2) and comes back to 0.
    user.ClickMenuTitle(0).Key(VK_DOWN).Key(VK_DOWN).Then(
        [&](HWND d) { stillOpen = hosted::user32::OpenPopupOf(d) != nullptr; });
    user.Key(VK_RETURN);                    // the second enabled item wraps round to "&Open"
    user.ClickMenuTitle(1).Key(VK_ESCAPE);  // closes the menu only
    user.ClickMenuTitle(1).Click(IDOK);     // a click elsewhere closes it and is not a click
    user.Key('A', false);                   // no menu open: nothing
    user.ClickMenuTitle(1).Key('A');        // the "&All About" letter
    user.AltKey('F').Key(VK_RETURN);        // "&File", its first item highlighted
    user.Key(VK_ESCAPE);
    user.Start();
    EXPECT_EQ(dialog_support::Run(&r, 100), IDCANCEL);
    EXPECT_TRUE(stillOpen);
    // In order: Enter on "&Open", the letter A in the "&About" menu, and Enter after Alt+F.
    EXPECT_EQ(MenuCommands(r), (std::vector<UINT>{10, 16, 10}));
    // Neither Enter with nothing highlighted nor the click on OK while a menu was open may reach
    // the button.
    EXPECT_EQ(r.Notifications(IDOK, BN_CLICKED), 0);
    EXPECT_TRUE(user.Failures().empty());
}

TEST(MenuBarAndPopups, ThePopupStaysAboveAControlThatKeepsDrawing) {
    Resources().Dialog(100, kDialog).Menu(112, kMenu).Install();
    Recorder r;
    // Both start at 0, which is neither expected colour, so a pixel that was not read fails the
    // test.
    uint32_t inPopup = 0;
    uint32_t popupFace = 0;
    dialog_test::Script user;
    user.Wait(40).ClickMenuTitle(0).Then([&](HWND d) {
        HWND popup = hosted::user32::OpenPopupOf(d);
        ASSERT_NE(popup, nullptr);
        // The preview area is drawn on, as a stage would, right where the pop-up lies.
        HWND preview = GetDlgItem(d, 1008);
        HDC dc = GetDC(preview);
        RECT all{0, 0, 200, 200};
        FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        ReleaseDC(preview, dc);
        // The point is in the first item's row (y 3 to 19) but left of the text, which starts at x
        // 20, so it shows plain menu face.
        hosted::gdi32::WindowPixel(popup, 10, 10, &inPopup);
        hosted::gdi32::WindowPixel(popup, 5, 1, &popupFace);
        EXPECT_EQ(GetWindowLongA(preview, GWL_STYLE) & WS_CLIPSIBLINGS, WS_CLIPSIBLINGS);
    });
    user.Key(VK_ESCAPE).Then([](HWND d) {
        // The control had no WS_CLIPSIBLINGS of its own, so closing the pop-up must take the style
        // away again.
        EXPECT_EQ(GetWindowLongA(GetDlgItem(d, 1008), GWL_STYLE) & WS_CLIPSIBLINGS, 0);
    });
    // The first Escape only closed the menu; this one ends the dialog.
    user.Key(VK_ESCAPE);
    user.Start();
    EXPECT_EQ(dialog_support::Run(&r, 100), IDCANCEL);
    EXPECT_EQ(inPopup, 0xC0C0C0u) << "the menu's face, not the drawing under it";
    EXPECT_EQ(popupFace, 0xFFFFFFu) << "the pop-up's raised edge";
}
