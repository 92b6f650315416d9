// DialogBoxParamA and its nested modal loop, CreateDialogParamA and EndDialog.
#include "user32/dialogs/dialog_builder.h"
#include "user32/dialogs/dialog_state.h"
#include "user32/window_manager.h"

namespace hosted::user32 {
namespace {

// Runs the dialog's messages until EndDialog; an EndDialog made further down, in a loop of
// the program's own inside one of these messages, takes effect when that loop has returned.
void RunModal(HWND dialog, const std::shared_ptr<DialogOutcome>& outcome) {
    MSG msg;
    while (!outcome->ended && FindRecord(dialog)) {
        if (!GetMessageA(&msg, nullptr, 0, 0)) {
            // The program is ending: the quit message is left for the loop further out.
            PostQuitMessage(static_cast<int>(msg.wParam));
            return;
        }
        if (!IsDialogMessageA(dialog, &msg)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
}

void EnableOwner(DialogState* state) {
    if (state && state->disabledOwner) {
        HWND owner = state->disabledOwner;
        state->disabledOwner = nullptr;
        EnableWindow(owner, TRUE);
    }
}

}  // namespace

}  // namespace hosted::user32

using namespace hosted::user32;

INT_PTR WINAPI DialogBoxParamA(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc,
                               LPARAM initParam) {
    DialogTemplate dialog;
    if (!LoadDialogTemplate(instance, templateName, &dialog)) {
        return -1;
    }
    HWND hwnd = BuildDialog(instance, dialog, owner, proc, initParam, true);
    DialogState* state = DialogStateOf(hwnd);
    if (!state) {
        return -1;
    }
    std::shared_ptr<DialogOutcome> outcome = state->outcome;
    if (!outcome->ended) {
        ShowWindow(hwnd, SW_SHOWNORMAL);
        RunModal(hwnd, outcome);
    }
    // The owner comes back before the dialog goes, so that it becomes the active window.
    HWND ownerTop = DialogStateOf(hwnd) ? DialogStateOf(hwnd)->disabledOwner : nullptr;
    if (Window* w = FindRecord(hwnd); w && !ownerTop) {
        ownerTop = w->owner;
    }
    EnableOwner(DialogStateOf(hwnd));
    if (FindRecord(hwnd)) {
        DestroyWindow(hwnd);
    }
    // An owner that is active again without a focus (the dialog was never shown) gets its own.
    if (ownerTop && GetActiveWindow() == ownerTop && !GetFocus() && IsWindowEnabled(ownerTop)) {
        SetFocus(ownerTop);
    }
    return outcome->result;
}

HWND WINAPI CreateDialogParamA(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc,
                               LPARAM initParam) {
    DialogTemplate dialog;
    if (!LoadDialogTemplate(instance, templateName, &dialog)) {
        return nullptr;
    }
    HWND hwnd = BuildDialog(instance, dialog, owner, proc, initParam, false);
    if (hwnd && (dialog.style & WS_VISIBLE)) {
        ShowWindow(hwnd, SW_SHOWNORMAL);
    }
    return hwnd;
}

BOOL WINAPI EndDialog(HWND dialog, INT_PTR result) {
    DialogState* state = DialogStateOf(dialog);
    if (!state) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    state->outcome->ended = true;
    state->outcome->result = result;
    EnableOwner(state);
    // The controls lose the focus now (an edit reports EN_KILLFOCUS), and the dialog disappears;
    // it is destroyed when its modal loop sees that it has ended.
    HWND focus = GetFocus();
    if (focus && focus != dialog && IsSelfOrDescendant(dialog, focus)) {
        SetFocus(dialog);
    }
    if (FindRecord(dialog)) {
        SetWindowPos(dialog, nullptr, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_HIDEWINDOW);
    }
    PostMessageA(dialog, WM_NULL, 0, 0);  // wakes the modal loop
    return TRUE;
}
