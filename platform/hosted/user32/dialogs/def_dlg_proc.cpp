// DefDlgProcA, the window procedure of the dialog class: it offers each message to the dialog
// procedure and gives the default dialog behaviour to those it leaves.
#include "user32/dialogs/dialog_manager.h"
#include "user32/dialogs/dialog_state.h"
#include "user32/dialogs/menu_bar.h"
#include "user32/dialogs/popup_menu.h"
#include "user32/window_manager.h"

namespace hosted::user32 {
namespace {

// Messages whose dialog-procedure result is the answer itself, not DWL_MSGRESULT.
bool AnswersDirectly(UINT message) {
    switch (message) {
        case WM_INITDIALOG:
        case WM_CTLCOLORSTATIC:
        case 0x0133:  // WM_CTLCOLOREDIT
        case 0x0135:  // WM_CTLCOLORBTN
        case 0x0136:  // WM_CTLCOLORDLG
        case 0x0137:  // WM_CTLCOLORSCROLLBAR
        case 0x0037:  // WM_QUERYDRAGICON
        case 0x0039:  // WM_COMPAREITEM
        case 0x002E:  // WM_VKEYTOITEM
        case 0x002F:  // WM_CHARTOITEM
            return true;
        default:
            return false;
    }
}

void SaveFocus(HWND dialog) {
    DialogState* state = DialogStateOf(dialog);
    HWND focus = GetFocus();
    if (state && focus && focus != dialog && IsSelfOrDescendant(dialog, focus)) {
        state->savedFocus = focus;
    }
}

// Back to the saved focus; without one, to the first Tab stop unless the dialog is only being
// activated (the focus then stays where activation puts it).
void RestoreFocus(HWND dialog, bool justActivated) {
    DialogState* state = DialogStateOf(dialog);
    if (!state || state->outcome->ended) {
        return;
    }
    HWND target = state->savedFocus;
    if (!FindRecord(target) || !IsSelfOrDescendant(dialog, target) || target == dialog) {
        if (justActivated) {
            return;
        }
        target = GetNextDlgTabItem(dialog, nullptr, FALSE);
    }
    state->savedFocus = nullptr;
    if (!target) {
        return;
    }
    if (justActivated) {
        SetFocus(target);
    } else {
        SetDialogFocus(dialog, target);
    }
}

void SetDefaultId(HWND dialog, int id) {
    DialogState* state = DialogStateOf(dialog);
    if (!state) {
        return;
    }
    HWND former = GetDlgItem(dialog, state->defaultId);
    state->defaultId = id;
    HWND focus = GetFocus();
    const bool buttonFocused =
        focus && GetParent(focus) == dialog &&
        (SendMessageA(focus, WM_GETDLGCODE, 0, 0) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON));
    // While a push button has the focus it keeps the default look.
    if (!buttonFocused) {
        if (former && (SendMessageA(former, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON)) {
            SendMessageA(former, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
        }
        HWND button = GetDlgItem(dialog, id);
        if (button && (SendMessageA(button, WM_GETDLGCODE, 0, 0) & DLGC_UNDEFPUSHBUTTON)) {
            SendMessageA(button, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
        }
    }
}

LRESULT EraseFace(HWND dialog, HDC dc) {
    RECT client;
    GetClientRect(dialog, &client);
    FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
    return 1;
}

// What a dialog does with a message its procedure leaves.
LRESULT DefaultDialog(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    if (MenuBarMessage(dialog, msg, wParam, lParam, &result)) {
        return result;
    }
    switch (msg) {
        case WM_ERASEBKGND:
            return EraseFace(dialog, reinterpret_cast<HDC>(wParam));
        case WM_CTLCOLORSTATIC:
            return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
        case WM_CLOSE: {
            // The window manager's close button is Cancel.
            HWND cancel = GetDlgItem(dialog, IDCANCEL);
            if (cancel && !IsWindowEnabled(cancel)) {
                MessageBeep(MB_OK);
            } else {
                PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                             reinterpret_cast<LPARAM>(cancel));
            }
            return 0;
        }
        case WM_ACTIVATE:
            if (LOWORD(wParam) == WA_INACTIVE) {
                SaveFocus(dialog);
            } else {
                RestoreFocus(dialog, true);
            }
            return 0;
        case WM_SETFOCUS:
            RestoreFocus(dialog, false);
            return 0;
        case WM_SHOWWINDOW:
            if (!wParam) {
                SaveFocus(dialog);
            }
            return 0;
        case WM_NEXTDLGCTL:
            NextDialogControl(dialog, wParam, lParam);
            return 0;
        case DM_GETDEFID: {
            DialogState* state = DialogStateOf(dialog);
            return state && state->defaultId ? MAKELONG(state->defaultId, DC_HASDEFID) : 0;
        }
        case DM_SETDEFID:
            SetDefaultId(dialog, static_cast<int>(wParam));
            return TRUE;
        case WM_KEYDOWN:
            // The dialog itself has the focus (it has no control that takes it).
            ForwardDialogKey(dialog, wParam);
            return 0;
        case WM_CHAR:
            return 0;
        case WM_SYSCHAR:
            if (ForwardDialogSysChar(dialog, wParam)) {
                return 0;
            }
            return DefWindowProcA(dialog, msg, wParam, lParam);
        case WM_DESTROY:
            if (Window* w = FindRecord(dialog); w && w->menu) {
                // A dialog's menu goes with it.
                HMENU menu = w->menu;
                w->menu = nullptr;
                DestroyMenu(menu);
            }
            return 0;
        default:
            return DefWindowProcA(dialog, msg, wParam, lParam);
    }
}

}  // namespace

}  // namespace hosted::user32

using namespace hosted::user32;

LRESULT WINAPI DefDlgProcA(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
    DialogState* state = DialogStateOf(dialog);
    if (state && state->proc) {
        DLGPROC proc = state->proc;
        SetWindowLongPtrA(dialog, DWL_MSGRESULT, 0);
        const INT_PTR handled = proc(dialog, msg, wParam, lParam);
        if (!FindRecord(dialog)) {
            return AnswersDirectly(msg) ? handled : 0;
        }
        if (handled) {
            return AnswersDirectly(msg) ? handled : GetWindowLongPtrA(dialog, DWL_MSGRESULT);
        }
    }
    return DefaultDialog(dialog, msg, wParam, lParam);
}
