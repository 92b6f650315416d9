// Finding dialog state, and registering the system classes the dialog manager needs.
#include "user32/dialogs/dialog_state.h"

#include "user32/controls/control_support.h"
#include "user32/dialogs/popup_menu.h"
#include "user32/window_class.h"

namespace hosted::user32 {

DialogState* DialogStateOf(HWND hwnd) {
    return ExtensionOf<DialogState>(hwnd);
}

HWND DialogOf(HWND hwnd) {
    for (Window* w = FindRecord(hwnd); w; w = FindRecord(w->parent)) {
        if (dynamic_cast<DialogState*>(w->extension.get())) {
            return w->handle;
        }
    }
    return nullptr;
}

void EnsureSystemClasses() {
    static bool done = false;
    if (done) {
        return;
    }
    done = true;
    WNDCLASSA wc{};
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = DefDlgProcA;
    wc.cbWndExtra = DLGWINDOWEXTRA;
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(COLOR_BTNFACE + 1));
    wc.lpszClassName = "#32770";
    RegisterSystemClass(wc, LOWORD(WC_DIALOG));
    RegisterControlClasses();
    RegisterPopupMenuClass();
}

namespace {

// The classes exist from the start, as the system's own would.
const bool registered = (EnsureSystemClasses(), true);

}  // namespace

}  // namespace hosted::user32
