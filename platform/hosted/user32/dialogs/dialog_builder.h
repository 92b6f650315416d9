// Building a dialog from its template: the dialog window (client size from the template's
// dialog units, a menu bar above it, placed relative to the owner or centred), its controls in
// template order, WM_INITDIALOG and the first focus.
#pragma once

#include "user32/dialogs/dialog_template.h"
#include "windows.h"

namespace hosted::user32 {

// The template resource `name` of `instance`, read; false (with the last error set) when it is
// missing or malformed.
bool LoadDialogTemplate(HINSTANCE instance, LPCSTR name, DialogTemplate* out);

// Creates the dialog (hidden; a modal one disables its owner's top-level window first) and
// sends WM_INITDIALOG; null when the window or a control could not be created (the owner is
// enabled again). The caller shows it.
HWND BuildDialog(HINSTANCE instance, const DialogTemplate& dialog, HWND owner, DLGPROC proc,
                 LPARAM param, bool modal);

}  // namespace hosted::user32
