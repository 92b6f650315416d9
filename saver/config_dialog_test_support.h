// Test support for the settings dialog and the About box: a fixture that installs an edition's
// complete resources (animations, icons, dialog templates and menu), opens the dialogs through
// the dialog manager, and drives them from inside their modal loops.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/windows.h"
#include "saver/edition_table.h"
#include "saver/saver_test_support.h"

// Installs the edition's animations, icons 100 and 113, dialogs 2003 and 100, menu 112 and its
// strings as the program's resources. False when a file cannot be read.
bool InstallDialogResources(const EditionTable& edition);

class DialogTest : public SaverTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Switches to `edition` with its dialog resources.
    void UseDialogs(const EditionTable& edition);

    // Runs the settings dialog; `drive` is called once with the dialog when its preview loop
    // has shown its first frames, from inside that loop, and must end the dialog (OK, Cancel
    // or a close). Returns DialogBoxParamA's result.
    INT_PTR RunSettings(const std::function<void(HWND)>& drive);

    // Advances the simulated clock by `ms` while the loops running further up take and
    // dispatch the messages that come due (timers, posted commands).
    static void Wait(DWORD ms);

    // The dialog's controls.
    static HWND Item(HWND dialog, int id) { return GetDlgItem(dialog, id); }
    static std::string Text(HWND dialog, int id);
};
