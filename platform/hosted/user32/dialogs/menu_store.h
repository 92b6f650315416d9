// Menus: the records behind HMENU handles, and the text that stores a menu as an RT_MENU
// resource, a subset of the resource-script syntax:
//
//     MENU
//     BEGIN
//         POPUP "&About"
//         BEGIN
//             MENUITEM "&All About This Program", 16
//             MENUITEM SEPARATOR
//             MENUITEM "&Help", 17, GRAYED
//         END
//     END
//
// The leading MENU and the outer BEGIN/END (or { }) may be left out. An item's options are
// GRAYED and INACTIVE (both make it unavailable); CHECKED, HELP, MENUBREAK and MENUBARBREAK are
// accepted and change nothing. Comments and strings are as in dialog templates
// (dialog_template.h). A menu of a window's menu bar lists its pop-ups (and plain commands);
// a click on an item sends WM_COMMAND with its id to the window.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "windows.h"

namespace hosted::user32 {

struct MenuItem {
    std::string text;  // with its "&" mnemonic marks
    UINT id = 0;
    UINT flags = 0;         // MF_GRAYED, MF_DISABLED, MF_SEPARATOR, MF_POPUP
    HMENU popup = nullptr;  // the pop-up menu of an MF_POPUP item

    bool Enabled() const { return !(flags & (MF_GRAYED | MF_DISABLED | MF_SEPARATOR)); }
};

struct Menu {
    std::vector<MenuItem> items;
};

// The record of a live menu; null for anything else.
Menu* FindMenu(HMENU menu);

// A new empty menu.
HMENU NewMenu();

// Reads a menu text into new menu records; null (with `error` naming the line) when the text
// is malformed.
HMENU ParseMenu(const char* text, size_t size, std::string* error = nullptr);

// The pop-up of `menu` that holds command `id`, directly or further down: its item index in
// `menu`; -1 when none does.
int PopupIndexOf(HMENU menu, UINT id);

}  // namespace hosted::user32
