// Test support for the settings dialog and the About box.
#include "saver/config_dialog_test_support.h"

#include <vector>

#include "kernel32/resources.h"
#include "platform/commctrl.h"
#include "platform/scrnsave.h"
#include "saver/about_box.h"
#include "saver/config_dialog.h"
#include "saver/saver_art.h"
#include "saver/saver_settings.h"

namespace {

// Runs the settings dialog and the About box modally in a test while a script plays the user.
// DialogTest first installs one edition's files as resources, then RunSettings or RunAbout starts
// the script and enters the dialog manager. SettingsProc forwards each message unchanged to the
// saver's own dialog procedure. Stored then reads back from the registry what a run left there.
INT_PTR CALLBACK SettingsProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
    return ScreenSaverConfigureDialog(dialog, msg, wParam, lParam);
}

}  // namespace

bool InstallDialogResources(const EditionTable& edition) {
    // The edition is recognised by the table's address, so a copy of kEditionV would get the art
    // and sources of edition IV.
    const bool v = &edition == &kEditionV;
    const std::string art = v ? VELMORA_DIALOG_ART_V : VELMORA_DIALOG_ART_IV;
    const std::string sources =
        std::string(VELMORA_DIALOG_SOURCES) + (v ? "/edition_v" : "/edition_iv");
    struct File {
        LPCSTR type;
        WORD id;
        std::string path;
    };
    const File files[] = {
        {"flic", kFlicSprite1, art + "/flic_116.flc"},
        {"flic", kFlicSprite2, art + "/flic_118.flc"},
        {"flic", kFlicThumbnail1, art + "/flic_122.flc"},
        {"flic", kFlicThumbnail2, art + "/flic_124.flc"},
        {RT_GROUP_ICON, 100, art + "/icon_100.ico"},
        {RT_GROUP_ICON, 113, art + "/icon_113.ico"},
        {RT_DIALOG, kDialogSettings, sources + "/dialog_2003.rc"},
        {RT_DIALOG, kDialogAbout, sources + "/dialog_100.rc"},
        {RT_MENU, kMenuSettings, sources + "/menu_112.rc"},
    };
    hosted::TestResources resources;
    for (const File& file : files) {
        std::vector<uint8_t> bytes;
        if (!ReadFileBytes(file.path, &bytes)) {
            return false;
        }
        resources.Add(file.type, MAKEINTRESOURCEA(file.id), bytes);
    }
    resources.AddString(1, "Halvane");
    // Reached once all nine files are read; an unreadable or empty file returns earlier, before
    // anything is installed.
    resources.Install();
    return true;
}

void DialogTest::SetUp() {
    SaverTest::SetUp();
    InitCommonControls();
    UseDialogs(kEditionIV);
}

void DialogTest::UseDialogs(const EditionTable& edition) {
    Use(edition);
    // A failed assertion leaves this function but not its caller, which carries on.
    ASSERT_TRUE(InstallDialogResources(edition));
}

INT_PTR DialogTest::RunSettings(dialog_test::Script& user) {
    // The script has to start first, because DialogBoxParamA returns only when the dialog has
    // ended.
    user.Start();
    const INT_PTR result =
        DialogBoxParamA(hMainInstance, MAKEINTRESOURCEA(kDialogSettings), nullptr, SettingsProc, 0);
    EXPECT_TRUE(user.Finished());
    for (const std::string& failure : user.Failures()) {
        ADD_FAILURE() << failure;
    }
    return result;
}

INT_PTR DialogTest::RunAbout(dialog_test::Script& user) {
    user.Start();
    const INT_PTR result =
        DialogBoxParamA(hMainInstance, MAKEINTRESOURCEA(kDialogAbout), nullptr, AboutProc, 0);
    EXPECT_TRUE(user.Finished());
    for (const std::string& failure : user.Failures()) {
        ADD_FAILURE() << failure;
    }
    return result;
}

LONG DialogTest::Stored(const char* name, LONG fallback) {
    // Selects the key afresh, so the result does not depend on the key the dialog used.
    SelectSettingsKey(nullptr, Edition().registryKey);
    return ReadSetting(name, fallback);
}
