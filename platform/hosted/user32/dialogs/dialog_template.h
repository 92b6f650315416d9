// Dialog templates: the structured form DialogBoxParamA builds a dialog from, and the text that
// stores one as an RT_DIALOG resource (a file embedded by velmora_add_resources, or the bytes
// given to hosted::TestResources).
//
// The text is a small subset of the resource-script syntax. Example (a settings dialog):
//
//     DIALOG 0, 0, 200, 96
//     STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU
//     CAPTION "Preferences"
//     FONT 8, "MS Sans Serif"
//     MENU 112
//     BEGIN
//         CONTROL "", 1008, "STATIC", SS_BLACKRECT, 7, 3, 90, 80, WS_EX_CLIENTEDGE
//         CONTROL "Speed", -1, "BUTTON", BS_GROUPBOX, 104, 3, 90, 30
//         CONTROL "", 1006, "SCROLLBAR", SBS_HORZ | WS_TABSTOP, 110, 14, 78, 11
//         CONTROL "", 1028, "EDIT", ES_NUMBER | ES_RIGHT | WS_TABSTOP, 110, 40, 22, 13,
//                 WS_EX_CLIENTEDGE
//         CONTROL "", 1027, "msctls_updown32", UDS_AUTOBUDDY | UDS_ALIGNRIGHT, 130, 40, 9, 13
//         CONTROL 113, -1, "STATIC", SS_ICON, 150, 40, 20, 20
//         CONTROL "OK", IDOK, "BUTTON", BS_DEFPUSHBUTTON | WS_TABSTOP, 104, 76, 42, 14
//         CONTROL "Cancel", IDCANCEL, "BUTTON", BS_PUSHBUTTON | WS_TABSTOP, 152, 76, 42, 14
//     END
//
// Statements (keywords in any letter case; line breaks are free; "//", "#" and ";" start a
// comment that runs to the end of the line):
//   DIALOG x, y, width, height   required and first (DIALOGEX is taken too): the position
//                                (from the owner's client area, or the screen without owner)
//                                and the size of the client area, in dialog units
//   STYLE style                  the dialog's window style (default WS_POPUP | WS_BORDER |
//                                WS_SYSMENU); DS_CENTER centres it on the screen
//   EXSTYLE style                its extended style
//   CAPTION "text"               the title
//   FONT points, "face"          default 8, "MS Sans Serif"; dialog units follow its size
//   MENU name                    a menu resource (a number or a "string") shown as menu bar
//   CLASS "name"                 a window class of the program's for the dialog window (its
//                                procedure must hand messages to DefDlgProcA); default the
//                                system dialog class
//   BEGIN ... END (or { ... })   optional, around the controls
//   CONTROL text, id, class, style, x, y, width, height [, exstyle]
//                                one control, in creation order (which is the z-order and
//                                the Tab order); text is a "string" or a number (an SS_ICON
//                                static names its icon resource so: 113 means "#113"); id a
//                                number (-1 or IDC_STATIC for none, IDOK, IDCANCEL, ...);
//                                class a "string": "STATIC", "BUTTON", "EDIT", "SCROLLBAR",
//                                "msctls_updown32" or any registered class
// A style is names and numbers joined by "|"; "NOT name" takes a style away. Controls always
// get WS_CHILD and WS_VISIBLE (unless NOT WS_VISIBLE). Strings take "" or \" for a quote,
// \\, \n and \t. Numbers are decimal or 0x hexadecimal.
//
// Dialog units become pixels through the font's base units: 8-point "MS Sans Serif" has 6 x 13
// pixels per 4 x 8 units, so x = round(x * 6 / 4) and y = round(y * 13 / 8) (other sizes
// scale them). The caption and the frame take no room; a menu bar is a row above the client
// area.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "windows.h"

namespace hosted::user32 {

struct DialogItemTemplate {
    std::string className;
    std::string text;  // a number given as the text is kept as "#number"
    int id = 0;
    DWORD style = 0;  // as given; WS_CHILD is added when the control is created
    DWORD exStyle = 0;
    int x = 0;  // dialog units
    int y = 0;
    int width = 0;
    int height = 0;
};

struct DialogTemplate {
    DWORD style = WS_POPUP | WS_BORDER | WS_SYSMENU;
    DWORD exStyle = 0;
    int x = 0;  // dialog units
    int y = 0;
    int width = 0;
    int height = 0;
    std::string caption;
    std::string className;  // empty: the system dialog class
    int pointSize = 8;
    std::string faceName = "MS Sans Serif";
    std::string menu;  // empty: none; a number is kept as "#number"
    std::vector<DialogItemTemplate> items;
};

// Reads a template's text. False for malformed text, with `error` (when given) naming the
// line and what was wrong; `out` is then unspecified.
bool ParseDialogTemplate(const char* text, size_t size, DialogTemplate* out,
                         std::string* error = nullptr);

// Writes a template as text that ParseDialogTemplate reads back.
std::string FormatDialogTemplate(const DialogTemplate& dialog);

}  // namespace hosted::user32
