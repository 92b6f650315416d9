// The screen saver's program entry.
#include "scrnsave/run_screen_saver.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "headless/headless.h"
#include "scrnsave.h"
#include "scrnsave/dialog_fallback.h"
#include "scrnsave/monitor_group.h"
#include "scrnsave/saver_session.h"
#include "scrnsave/saver_window.h"
#include "scrnsave/scaled_host.h"
#include "sdl2/sdl2.h"

namespace scrnsave {
namespace {

// Takes a run from its arguments to an exit code. RunScreenSaver parses the line, answers help and
// password at once, checks the settings, and installs a headless or SDL host; RunSession then
// opens the dialog, or the saver window and its message loop. MonitorGroup and Magnification are
// scoped around the session, so they are undone before the display shuts down. SaverSession
// carries the parsed line to the saver and is begun twice, for the settings check and for the run.
std::string ProgramName(const char* argv0) {
    std::string path = argv0 != nullptr ? argv0 : "";
    // Without a slash find_last_of gives npos, and npos + 1 wraps to 0, so the whole text is kept.
    // A path that ends in a slash leaves an empty name and gets the default.
    std::string name = path.substr(path.find_last_of('/') + 1);
    return name.empty() ? "screensaver" : name;
}

// A variable that is set but empty counts as unset. SDL_VIDEODRIVER is accepted alone because it
// can select a driver that needs neither display variable.
bool DisplayAvailable() {
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && value[0] != '\0')
            return true;
    }
    return false;
}

// The dialog procedure handed to the dialog manager: the saver's returns a BOOL, which must
// be widened to the pointer-sized result rather than called through a mismatched type.
INT_PTR CALLBACK ConfigureDialogProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
    return ScreenSaverConfigureDialog(dialog, msg, wParam, lParam);
}

int RunConfiguration(const CommandLine& line, const std::string& program) {
    // Window classes used by the dialog template have to exist before the dialog is created.
    RegisterDialogClasses(hMainInstance);
    HWND owner = nullptr;
    if (line.owner == DialogOwner::Foreground)
        owner = GetForegroundWindow();
    INT_PTR result = DialogBoxParamA(hMainInstance, MAKEINTRESOURCEA(DLG_SCRNSAVECONFIGURE), owner,
                                     ConfigureDialogProc, 0);
    if (result == -1 && DialogsMissing()) {
        std::fprintf(stderr, "%s: the settings dialog is not built yet in this version\n",
                     program.c_str());
        return 1;
    }
    if (result == -1) {
        std::fprintf(stderr, "%s: the settings dialog could not be opened\n", program.c_str());
        return 1;
    }
    return 0;
}

HWND CreateSaverWindow(const CommandLine& line, const std::string& program) {
    HWND window = nullptr;
    switch (line.mode) {
        case SaverMode::Run:
            window = CreateScreenWindow(line);
            break;
        case SaverMode::Preview:
        case SaverMode::Embedded:
            window = line.mode == SaverMode::Preview ? CreatePreviewWindow(line.handle)
                                                     : CreateEmbeddedWindow(line.handle);
            // Root is tested first because its handle is 0 and would miss the next test. For
            // --window-id 55 the message names window 0x37; a preview without a handle falls
            // through to the general message.
            if (window == nullptr && line.root) {
                std::fprintf(stderr, "%s: cannot draw on the root window\n", program.c_str());
                return nullptr;
            }
            if (window == nullptr && line.handle != 0) {
                std::fprintf(stderr, "%s: cannot draw into window 0x%llx\n", program.c_str(),
                             static_cast<unsigned long long>(line.handle));
                return nullptr;
            }
            break;
        default:
            return nullptr;
    }
    if (window == nullptr) {
        std::fprintf(stderr, "%s: cannot open the saver window\n", program.c_str());
    }
    return window;
}

// With --scale N, the installed host seen through the magnification for as long as this
// object lives; the real host again afterwards.
class Magnification {
public:
    // At scale 1 both pointers stay null, so the destructor has nothing to undo.
    explicit Magnification(int scale) {
        if (scale > 1) {
            real_ = &host::Current();
            scaled_ = std::make_unique<ScaledHost>(real_, scale);
            host::Install(scaled_.get());
        }
    }
    ~Magnification() {
        // The real host is put back only if the magnified one is still installed; a host installed
        // in the meantime is left alone. This happens before scaled_ is destroyed, so the
        // installed pointer does not dangle.
        if (scaled_ != nullptr && host::Installed() && &host::Current() == scaled_.get())
            host::Install(real_);
    }
    Magnification(const Magnification&) = delete;
    Magnification& operator=(const Magnification&) = delete;

private:
    host::Backend* real_ = nullptr;
    std::unique_ptr<ScaledHost> scaled_;
};

// The settings given for this run, checked against the saver's limits. False after a message.
bool CheckRunSettings(const CommandLine& line, const std::string& program) {
    // ScreenSaverRunSetting reads the session's line, so the session must begin before the saver
    // is asked to check its settings.
    SaverSession::Current().Begin(line);
    // Zero-filled, so that it prints as an empty text if the check fails without writing a reason.
    char reason[256] = {};
    if (ScreenSaverCheckSettings(reason, sizeof reason))
        return true;
    std::fprintf(stderr, "%s: %s (see --help)\n", program.c_str(), reason);
    return false;
}

}  // namespace

int RunSession(const CommandLine& line, const std::string& program) {
    SaverSession& session = SaverSession::Current();
    // Begin also clears hMainInstance, so the handle must be fetched after it.
    session.Begin(line);
    hMainInstance = GetModuleHandleA(nullptr);
    if (line.mode == SaverMode::Configure)
        return RunConfiguration(line, program);

    if (!RegisterSaverClass() || CreateSaverWindow(line, program) == nullptr)
        return 1;
    int code = RunMessageLoop();
    // A failed screenshot turns the run into a failure whatever code the message loop returned.
    if (session.ScreenshotFailed()) {
        std::fprintf(stderr, "%s: cannot write the screenshot %s\n", program.c_str(),
                     line.screenshot.c_str());
        return 1;
    }
    if (!line.screenshot.empty()) {
        std::printf("%s: screenshot saved as %s\n", program.c_str(), line.screenshot.c_str());
    }
    return code;
}

int RunScreenSaver(int argc, const char* const* argv) {
    std::string program = ProgramName(argc > 0 ? argv[0] : nullptr);
    CommandLine line;
    std::string error;
    if (!ParseCommandLine(argc, argv, std::getenv("XSCREENSAVER_WINDOW"), &line, &error)) {
        std::fprintf(stderr, "%s: %s (see --help)\n", program.c_str(), error.c_str());
        return 2;
    }
    // These two modes return before any host is installed, so they work without a display.
    switch (line.mode) {
        case SaverMode::Help:
            std::fputs(UsageText(program).c_str(), stdout);
            return 0;
        case SaverMode::Password:
            std::printf(
                "%s: screen savers have no password of their own on Linux; the screen "
                "locker of your desktop asks for your login password instead.\n",
                program.c_str());
            return 0;
        default:
            break;
    }
    if (!CheckRunSettings(line, program))
        return 2;
    if (line.headless) {
        headless::Install(host::ScreenInfo{line.width, line.height, line.profile});
        Magnification magnification(line.scale);
        return RunSession(line, program);
    }
    if (!DisplayAvailable()) {
        std::fprintf(stderr,
                     "%s: there is no display to show the saver on (DISPLAY and "
                     "WAYLAND_DISPLAY are not set); run it with --headless instead\n",
                     program.c_str());
        return 1;
    }
    // A daemon stops its hacks with SIGTERM: the run ends as if the session had asked it to.
    setenv("SDL_NO_SIGNAL_HANDLERS", "1", 0);
    // This and the variable above come before Install because SDL looks at its signal setting when
    // it initialises. The 0 passed to setenv keeps a value that the user has already set.
    sdl2::QuitOnSignals();
    if (!sdl2::Install(line.profile))
        return 1;
    int code = 0;
    {
        // The group needs the installed host to count monitors, and it may set line.monitor to 0,
        // so it comes before the session reads the line. Destruction runs in reverse: the
        // magnification goes first, then the other processes are ended, and only then does SDL
        // shut down.
        MonitorGroup group(argc, argv, &line);
        Magnification magnification(line.scale);
        code = RunSession(line, program);
    }
    sdl2::Shutdown();
    return code;
}

}  // namespace scrnsave
