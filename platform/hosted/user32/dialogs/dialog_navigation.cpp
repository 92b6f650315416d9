// The dialog manager's keyboard: Tab order, groups, the default button, Enter and Escape, and
// IsDialogMessageA.
#include <vector>

#include "user32/dialogs/dialog_manager.h"
#include "user32/dialogs/dialog_state.h"
#include "user32/dialogs/menu_loop.h"
#include "user32/dialogs/popup_menu.h"
#include "user32/window_manager.h"

namespace hosted::user32 {
namespace {

// A dialog's controls in z-order (the Tab order).
std::vector<HWND> Controls(HWND dialog) {
    std::vector<HWND> out;
    if (Window* d = FindRecord(dialog)) {
        for (HWND h : d->children) {
            if (IsDialogControl(h)) {
                out.push_back(h);
            }
        }
    }
    return out;
}

// Tests the control's own style bits and not IsWindowVisible, which is false for every control of
// a dialog that is still hidden. The first focus can thus be chosen before the dialog is shown.
bool Usable(HWND hwnd) {
    Window* w = FindRecord(hwnd);
    return w && (w->style & WS_VISIBLE) && !(w->style & WS_DISABLED);
}

DWORD StyleOf(HWND hwnd) {
    Window* w = FindRecord(hwnd);
    return w ? w->style : 0;
}

// Asks the control about this particular key. The MSG is passed along because a control may claim
// one key and leave another to the dialog.
LRESULT DialogCode(HWND control, WPARAM vk) {
    MSG msg{};
    msg.hwnd = control;
    msg.message = WM_KEYDOWN;
    msg.wParam = vk;
    return SendMessageA(control, WM_GETDLGCODE, vk, reinterpret_cast<LPARAM>(&msg));
}

// Asks in general, with no key or message. Both flags count, so a push button is recognised
// whether or not it shows as the default at the moment.
bool IsPushButton(HWND hwnd) {
    return FindRecord(hwnd) &&
           (SendMessageA(hwnd, WM_GETDLGCODE, 0, 0) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON));
}

// Presses a command button of the dialog: WM_COMMAND with its id and BN_CLICKED, unless the
// button is there and unavailable.
void Press(HWND dialog, int id) {
    HWND button = GetDlgItem(dialog, id);
    // A missing button does not stop the command: Escape in a dialog without a Cancel button still
    // sends IDCANCEL, with a null control handle.
    if (button && !IsWindowEnabled(button)) {
        MessageBeep(MB_OK);
        return;
    }
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(button));
}

// True means the key is used up and must not go on to the control. The order matters: an open menu
// comes first, then the control's own claims, and only then the dialog's rules.
bool HandleKey(HWND dialog, HWND from, WPARAM vk) {
    if (PopupKey(dialog, vk)) {
        return true;  // an open menu takes every key
    }
    // When the dialog itself has the key there is no control to ask, and 0 means that nothing is
    // claimed.
    const LRESULT code = from && from != dialog ? DialogCode(from, vk) : 0;
    if (code & DLGC_WANTALLKEYS) {
        return false;
    }
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    switch (vk) {
        case VK_TAB: {
            if (code & DLGC_WANTTAB) {
                return false;
            }
            HWND next = GetNextDlgTabItem(dialog, from == dialog ? nullptr : from, shift);
            if (next) {
                SetDialogFocus(dialog, next);
            }
            // Tab is used up even when there is nowhere to go, so no Tab character follows for an
            // edit to receive.
            return true;
        }
        case VK_RETURN:
            // A focused button that reports itself as the default is pressed by its own id. Any
            // other control leaves the choice to the dialog's default.
            Press(dialog,
                  (code & DLGC_DEFPUSHBUTTON) ? GetDlgCtrlID(from) : DefaultCommandId(dialog));
            return true;
        case VK_ESCAPE:
            Press(dialog, IDCANCEL);
            return true;
        case VK_LEFT:
        case VK_UP:
        case VK_RIGHT:
        case VK_DOWN: {
            if ((code & DLGC_WANTARROWS) || !from || from == dialog) {
                return false;
            }
            HWND next = GetNextDlgGroupItem(dialog, from, vk == VK_LEFT || vk == VK_UP);
            // GetNextDlgGroupItem returns the starting control when the group has no other
            // candidate. The focus then stays, and an edit's text is not selected again.
            if (next && next != from) {
                SetDialogFocus(dialog, next);
            }
            return true;
        }
        default:
            return false;
    }
}

}  // namespace

bool IsDialogControl(HWND hwnd) {
    Window* w = FindRecord(hwnd);
    return w && w->parent && !IsPopupMenu(hwnd);
}

void SetDialogFocus(HWND dialog, HWND control) {
    if (!FindRecord(control)) {
        return;
    }
    SetFocus(control);
    // Focus handlers run inside SetFocus and may move the focus elsewhere, so the text is selected
    // only if the control really has it.
    if (GetFocus() == control && (SendMessageA(control, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL)) {
        SendMessageA(control, EM_SETSEL, 0, -1);
    }
    (void)dialog;
}

int DefaultCommandId(HWND dialog) {
    const LRESULT id = SendMessageA(dialog, DM_GETDEFID, 0, 0);
    // The high word tells whether there is a default at all. A reply of 0 therefore gives IDOK,
    // not id 0.
    return HIWORD(id) == DC_HASDEFID ? LOWORD(id) : IDOK;
}

void NoteControlFocus(HWND control) {
    HWND dialog = DialogOf(GetParent(control));
    DialogState* state = DialogStateOf(dialog);
    if (!state || !IsDialogControl(control)) {
        return;
    }
    // The focused push button shows as the default; away from push buttons the dialog's own
    // default button does (none when it has none: Enter then still means IDOK).
    HWND shown = IsPushButton(control) ? control
                 : state->defaultId    ? GetDlgItem(dialog, state->defaultId)
                                       : nullptr;
    for (HWND h : Controls(dialog)) {
        if (!IsPushButton(h)) {
            continue;
        }
        const bool isDefault = (SendMessageA(h, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON) != 0;
        // Only buttons whose look must change get BM_SETSTYLE. If Cancel takes the focus while
        // Apply is the default, Apply is set to plain and Cancel to default, and an OK button that
        // is already plain is left alone.
        if (isDefault != (h == shown)) {
            SendMessageA(h, BM_SETSTYLE, h == shown ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
        }
    }
}

void NextDialogControl(HWND dialog, WPARAM wParam, LPARAM lParam) {
    HWND target = nullptr;
    // The low word of lParam decides how wParam is read: as a control's handle, or as a direction
    // where nonzero means the previous control.
    if (LOWORD(lParam)) {
        target = reinterpret_cast<HWND>(wParam);  // that control
    } else {
        HWND focus = GetFocus();
        // A focus outside the dialog, or on the dialog itself, gives no starting point, so the
        // search begins at the first or last control.
        if (!IsSelfOrDescendant(dialog, focus) || focus == dialog) {
            focus = nullptr;
        }
        target = GetNextDlgTabItem(dialog, focus, wParam != 0);
    }
    // The handle may come straight from the message, so one that lies outside this dialog is
    // ignored.
    if (target && IsSelfOrDescendant(dialog, target)) {
        SetDialogFocus(dialog, target);
    }
}

bool ForwardDialogKey(HWND from, WPARAM vk) {
    HWND dialog = DialogOf(from);
    return dialog && HandleKey(dialog, from, vk);
}

bool ForwardDialogChar(HWND from, WPARAM) {
    HWND dialog = DialogOf(from);
    // The key-down was already offered to the menu in HandleKey. Claiming the character too keeps
    // it out of an edit behind the menu.
    return dialog && OpenPopupOf(dialog) != nullptr;
}

bool ForwardDialogSysChar(HWND from, WPARAM ch) {
    HWND dialog = DialogOf(from);
    if (!dialog || ch > 0x7F) {
        return false;
    }
    // The letter is matched in upper case, so 'f' is passed on as 'F'. Characters above 0x7F were
    // refused above, which makes the narrowing to char exact.
    const char letter = static_cast<char>(ch >= 'a' && ch <= 'z' ? ch - 'a' + 'A' : ch);
    if (!OpenPopupByLetter(dialog, letter)) {
        return false;
    }
    TrackMenu(dialog);
    return true;
}

}  // namespace hosted::user32

using namespace hosted::user32;

HWND WINAPI GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous) {
    std::vector<HWND> controls = Controls(dialog);
    const int n = static_cast<int>(controls.size());
    int at = -1;
    for (int i = 0; i < n; ++i) {
        if (controls[i] == control) {
            at = i;
        }
    }
    if (at < 0) {
        at = previous ? 0 : n - 1;  // no control: the first one (or the last going back)
    }
    for (int k = 1; k <= n; ++k) {
        // The remainder of a negative number is negative in C++, hence the second step: with n =
        // 6, going back from 0 gives -1 % 6 = -1, then 5. As k runs up to n, the starting control
        // is tried last and is returned if it is the only tab stop.
        HWND h = controls[((at + (previous ? -k : k)) % n + n) % n];
        if (Usable(h) && (StyleOf(h) & WS_TABSTOP)) {
            return h;
        }
    }
    return nullptr;
}

HWND WINAPI GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous) {
    std::vector<HWND> controls = Controls(dialog);
    const int n = static_cast<int>(controls.size());
    int at = -1;
    for (int i = 0; i < n; ++i) {
        if (controls[i] == control) {
            at = i;
        }
    }
    if (at < 0) {
        return nullptr;
    }
    // The group: from the nearest WS_GROUP control at or before this one to the next one.
    int first = at;
    while (first > 0 && !(StyleOf(controls[first]) & WS_GROUP)) {
        --first;
    }
    // last is one past the group's end. Without any WS_GROUP the whole dialog is one group.
    int last = at + 1;
    while (last < n && !(StyleOf(controls[last]) & WS_GROUP)) {
        ++last;
    }
    const int size = last - first;
    // Stops short of size, so the starting control is never tested and is returned below as the
    // fallback. With first = 2, last = 5 and at = 4, the next index is 2 + (2 + 1) % 3 = 2, a wrap
    // inside the group.
    for (int k = 1; k < size; ++k) {
        HWND h = controls[first + ((at - first + (previous ? -k : k)) % size + size) % size];
        if (Usable(h) && !(SendMessageA(h, WM_GETDLGCODE, 0, 0) & DLGC_STATIC)) {
            return h;
        }
    }
    return control;
}

BOOL WINAPI IsDialogMessageA(HWND dialog, LPMSG msg) {
    // FALSE tells the program's loop that the message is not for this dialog and still has to be
    // dispatched there.
    if (!msg || !FindRecord(dialog) || !msg->hwnd || !IsSelfOrDescendant(dialog, msg->hwnd)) {
        return FALSE;
    }
    // Runs before TranslateMessage, so a key the dialog uses produces no WM_CHAR for the control.
    if (msg->message == WM_KEYDOWN && HandleKey(dialog, msg->hwnd, msg->wParam)) {
        return TRUE;
    }
    if (msg->message == WM_CHAR && OpenPopupOf(dialog)) {
        return TRUE;
    }
    if (msg->message == WM_SYSCHAR && ForwardDialogSysChar(msg->hwnd, msg->wParam)) {
        return TRUE;
    }
    // Messages the dialog does not use are dispatched here, and TRUE is returned for them as well.
    // A caller that dispatched again would deliver them twice.
    TranslateMessage(msg);
    DispatchMessageA(msg);
    return TRUE;
}
