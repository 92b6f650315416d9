// Test support for the settings dialog and the About box: a fixture that installs an edition's
// complete resources (animations, icons, dialog templates and menu) and runs the dialogs
// through the dialog manager, driven by a script of user actions (dialog_test_api.h).
#pragma once

#include <string>

#include "platform/windows.h"
#include "saver/edition_table.h"
#include "saver/saver_test_support.h"
#include "user32/dialogs/dialog_test_api.h"

// Installs the edition's animations, icons 100 and 113, dialogs 2003 and 100, menu 112 and
// string 1 as the program's resources. False when a file cannot be read.
bool InstallDialogResources(const EditionTable& edition);

class DialogTest : public SaverTest {
protected:
    void SetUp() override;

    // Switches to `edition` with its dialog resources.
    void UseDialogs(const EditionTable& edition);

    // Starts the script and runs the settings dialog (no owner) until it ends; the script must
    // end it. Returns DialogBoxParamA's result; the script's failures fail the test.
    INT_PTR RunSettings(dialog_test::Script& user);
    // The same for the About box on its own.
    INT_PTR RunAbout(dialog_test::Script& user);

    // A registry value of the edition's key, or `fallback` when it is missing.
    LONG Stored(const char* name, LONG fallback = -1);

    static std::string Text(HWND dialog, int id) { return dialog_test::Text(dialog, id); }
};

// The settings dialog's controls in client coordinates of the control: the spin arrows.
constexpr int kSpinX = 6;
constexpr int kSpinUpY = 3;
constexpr int kSpinDownY = 17;
