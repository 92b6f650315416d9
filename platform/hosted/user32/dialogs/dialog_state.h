// What the dialog manager keeps for each dialog window: its dialog procedure, the font's base
// units, the default button, the focus saved while it is inactive, and how it ends.
#pragma once

#include <memory>

#include "user32/dialogs/dialog_units.h"
#include "user32/window_store.h"
#include "windows.h"

namespace hosted::user32 {

// The outcome of a dialog, shared with the modal loop that waits for it (the window and its
// state may be gone by the time the loop looks).
struct DialogOutcome {
    bool ended = false;  // EndDialog was called
    INT_PTR result = 0;
};

struct DialogState : WindowExtension {
    DLGPROC proc = nullptr;
    BaseUnits units;
    int defaultId = 0;             // DM_SETDEFID or the template's default push button
    HWND savedFocus = nullptr;     // the focus while the dialog is inactive or hidden
    HWND disabledOwner = nullptr;  // the owner this dialog disabled (modal dialogs)
    std::shared_ptr<DialogOutcome> outcome = std::make_shared<DialogOutcome>();
};

// The dialog state of a dialog window; null for any other window.
DialogState* DialogStateOf(HWND hwnd);

// The nearest dialog window holding `hwnd` (itself included); null when there is none.
HWND DialogOf(HWND hwnd);

// Registers the system dialog class and the standard control classes (once per process;
// system classes survive host resets).
void EnsureSystemClasses();

}  // namespace hosted::user32
