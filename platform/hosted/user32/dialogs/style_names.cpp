// The table of names known to dialog and menu resource texts.
#include "user32/dialogs/style_names.h"

#include <strings.h>

#include "commctrl.h"
#include "windows.h"

namespace hosted::user32 {
namespace {

// One row of the table. The 64-bit value holds both the -1 of IDC_STATIC and a style that uses bit
// 31, such as WS_POPUP, without either changing sign.
struct Named {
    const char* name;
    int64_t value;
};

// Builds a row from one identifier, so the text and the value cannot drift apart. #n takes the
// name before it is expanded: NAMED(WS_CHILD) stores "WS_CHILD", not its number. A name the
// headers do not define fails to compile.
#define NAMED(n) \
    { #n, static_cast < int64_t>(n) }

// The order of rows carries no meaning while names are unique; of two equal names the first would
// win. IDC_STATIC is spelled out by hand with its value.
const Named kNames[] = {
    // Windows.
    NAMED(WS_OVERLAPPED),
    NAMED(WS_POPUP),
    NAMED(WS_CHILD),
    NAMED(WS_MINIMIZE),
    NAMED(WS_VISIBLE),
    NAMED(WS_DISABLED),
    NAMED(WS_CLIPSIBLINGS),
    NAMED(WS_CLIPCHILDREN),
    NAMED(WS_MAXIMIZE),
    NAMED(WS_CAPTION),
    NAMED(WS_BORDER),
    NAMED(WS_DLGFRAME),
    NAMED(WS_VSCROLL),
    NAMED(WS_HSCROLL),
    NAMED(WS_SYSMENU),
    NAMED(WS_THICKFRAME),
    NAMED(WS_GROUP),
    NAMED(WS_TABSTOP),
    NAMED(WS_MINIMIZEBOX),
    NAMED(WS_MAXIMIZEBOX),
    NAMED(WS_OVERLAPPEDWINDOW),
    NAMED(WS_POPUPWINDOW),
    NAMED(WS_EX_DLGMODALFRAME),
    NAMED(WS_EX_TOPMOST),
    NAMED(WS_EX_TRANSPARENT),
    NAMED(WS_EX_TOOLWINDOW),
    NAMED(WS_EX_CLIENTEDGE),
    NAMED(WS_EX_STATICEDGE),
    // Dialogs.
    NAMED(DS_MODALFRAME),
    NAMED(DS_SETFONT),
    NAMED(DS_CENTER),
    NAMED(DS_3DLOOK),
    // Statics.
    NAMED(SS_LEFT),
    NAMED(SS_CENTER),
    NAMED(SS_RIGHT),
    NAMED(SS_ICON),
    NAMED(SS_BLACKRECT),
    NAMED(SS_GRAYRECT),
    NAMED(SS_WHITERECT),
    NAMED(SS_BLACKFRAME),
    NAMED(SS_GRAYFRAME),
    NAMED(SS_WHITEFRAME),
    NAMED(SS_SIMPLE),
    NAMED(SS_LEFTNOWORDWRAP),
    NAMED(SS_ETCHEDHORZ),
    NAMED(SS_ETCHEDVERT),
    NAMED(SS_ETCHEDFRAME),
    NAMED(SS_NOPREFIX),
    NAMED(SS_NOTIFY),
    NAMED(SS_CENTERIMAGE),
    NAMED(SS_SUNKEN),
    // Buttons.
    NAMED(BS_PUSHBUTTON),
    NAMED(BS_DEFPUSHBUTTON),
    NAMED(BS_GROUPBOX),
    // Edits.
    NAMED(ES_LEFT),
    NAMED(ES_CENTER),
    NAMED(ES_RIGHT),
    NAMED(ES_AUTOHSCROLL),
    NAMED(ES_NUMBER),
    // Scroll bars.
    NAMED(SBS_HORZ),
    NAMED(SBS_VERT),
    // Up-down controls.
    NAMED(UDS_WRAP),
    NAMED(UDS_SETBUDDYINT),
    NAMED(UDS_ALIGNRIGHT),
    NAMED(UDS_ALIGNLEFT),
    NAMED(UDS_AUTOBUDDY),
    NAMED(UDS_ARROWKEYS),
    NAMED(UDS_HORZ),
    NAMED(UDS_NOTHOUSANDS),
    // Command ids.
    NAMED(IDOK),
    NAMED(IDCANCEL),
    NAMED(IDABORT),
    NAMED(IDRETRY),
    NAMED(IDIGNORE),
    NAMED(IDYES),
    NAMED(IDNO),
    {"IDC_STATIC", -1},
};

#undef NAMED

}  // namespace

// Linear scan that ignores letter case, so "ws_child" finds WS_CHILD. It resolves one name per
// call; a combination joined with "|" has to be split beforehand. `value` must not be null.
bool LookupStyleName(const std::string& name, int64_t* value) {
    for (const Named& n : kNames) {
        if (strcasecmp(n.name, name.c_str()) == 0) {
            *value = n.value;
            return true;
        }
    }
    // `*value` is left as it was, so it may be read only after a true result.
    return false;
}

}  // namespace hosted::user32
