// The Windows framework's program entry: the globals of the screen-saver library, the command
// line, and the four ways to run (the saver, its preview, its settings, the password).
#include <windows.h>
#include <scrnsave.h>

#include <cstdio>
#include <string>

#include "platform/scrnsave_hooks.h"
#include "platform/windows/scrnsave/framework.h"

// The saver library's globals, which scrnsave.h declares; WinMain sets the instance and the name
// before it parses the command line.
HINSTANCE hMainInstance = nullptr;
HWND hMainWindow = nullptr;
WINBOOL fChildPreview = FALSE;
TCHAR szAppName[APPNAMEBUFFERLEN] = {};

namespace winsaver {
namespace {

void Complain(const std::string& text) {
    char title[64];
    SaverName(title, sizeof title);
    // A console, when there is one (the tests), hears it too.
    std::fprintf(stderr, "%s: %s\n", title, text.c_str());
    // A headless run must not wait for someone to press OK. The flag counts once it is parsed:
    // "--headless --bogus" shows no box, "--bogus --headless" does.
    if (!TheSession().line.headless) {
        MessageBoxA(nullptr, text.c_str(), title, MB_OK | MB_ICONEXCLAMATION);
    }
}

int RunMessageLoop() {
    MSG msg{};
    // GetMessageA returns 0 for WM_QUIT and -1 on failure, so `> 0` ends the loop on both; only
    // WM_QUIT carries an exit code.
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return msg.message == WM_QUIT ? static_cast<int>(msg.wParam) : 0;
}

// A null `parent` asks for the screen window. Preview mode never passes null, since
// ParseCommandLine refuses a zero handle. The class must be registered before either window is
// created.
int RunSaver(HWND parent) {
    if (!RegisterSaverClass()) {
        Complain("cannot register the saver window");
        return 1;
    }
    HWND window = parent != nullptr ? CreatePreviewWindow(parent) : CreateScreenWindow();
    if (window == nullptr) {
        Complain(parent != nullptr ? "the preview window is not there" : "no saver window");
        return 1;
    }
    return RunMessageLoop();
}

// The saver's dialog procedure, with the result type that DialogBoxParamA calls for.
INT_PTR CALLBACK ConfigureProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
    return ScreenSaverConfigureDialog(dialog, msg, wParam, lParam);
}

int RunSettings() {
    const CommandLine& line = TheSession().line;
    // Window classes that the dialog template names must exist before DialogBoxParamA creates the
    // controls.
    if (!RegisterDialogClasses(hMainInstance)) {
        return 1;
    }
    HWND owner = line.ownerGiven ? reinterpret_cast<HWND>(line.handle)
                 : line.headless ? nullptr
                                 : GetForegroundWindow();
    DialogBoxParamA(hMainInstance, MAKEINTRESOURCEA(DLG_SCRNSAVECONFIGURE), owner,
                    ConfigureProc, 0);
    return 0;
}

int ExplainPassword() {
    char title[64];
    SaverName(title, sizeof title);
    MessageBoxA(nullptr,
                "This screen saver has no password of its own. When Windows is set to ask for "
                "one on resume, it asks for your sign-in password.",
                title, MB_OK | MB_ICONINFORMATION);
    return 0;
}

}  // namespace

// Built on the first call and kept until the program exits, so references to it stay valid and
// callers share one state.
Session& TheSession() {
    static Session session;
    return session;
}

}  // namespace winsaver

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    using namespace winsaver;
    hMainInstance = instance;
    // Compiles only where TCHAR is char, and there the length in characters is also the size in
    // bytes.
    SaverName(szAppName, APPNAMEBUFFERLEN);
    Session& session = TheSession();
    std::string error;
    char reason[256] = {};
    // Skips the program name. Parsing straight into the session lets Complain see --headless; a
    // refused line exits with 2, a missing window with 1.
    if (!ParseCommandLine(__argc - 1, __argv + 1, &session.line, &error)) {
        Complain(error);
        return 2;
    }
    // Applies to every mode, so the settings dialog is also held back when this check fails.
    if (!ScreenSaverCheckSettings(reason, sizeof reason)) {
        Complain(reason);
        return 2;
    }
    switch (session.line.mode) {
        case Mode::Run:
            return RunSaver(nullptr);
        case Mode::Preview:
            return RunSaver(reinterpret_cast<HWND>(session.line.handle));
        case Mode::Password:
            return ExplainPassword();
        case Mode::Configure:
        default:
            return RunSettings();
    }
}
