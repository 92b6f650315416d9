// The screen saver's command line: the framework's standard argument ("s", "p <handle>",
// "c", "a", each with an optional "/" or "-", and "/c:<handle>", "/p:<handle>") and the hosted
// entry's long options (--window, --headless, --frames, --screenshot, --size, --seed,
// --display, --span, --monitor, --scale, --speed, --count1, --count2, --help), plus the embedded
// form of a screen-saver daemon's hacks (--root, --window-id <id>, or $XSCREENSAVER_WINDOW when
// there is no standard argument).
#pragma once

#include <cstdint>
#include <string>

#include "host.h"

namespace scrnsave {

enum class SaverMode {
    Configure,  // "c" or no argument: the configuration dialog
    Run,        // "s": the saver, covering the screen
    Preview,    // "p <handle>": the saver inside a parent window (or a stand-in window)
    Password,   // "a": change the saver password (there is none on this system)
    Embedded,   // --window-id <id> or --root: the saver filling a window a daemon gives it
    Help,       // --help
};

enum class DialogOwner {
    None,        // no argument: the dialog has no owner
    Foreground,  // "c": the foreground window owns it
    Handle,      // "/c:<handle>": the given window owns it
};

// A setting given on the command line for this run only; kSettingNotGiven when absent.
inline constexpr long kSettingNotGiven = -1;

struct CommandLine {
    SaverMode mode = SaverMode::Configure;
    DialogOwner owner = DialogOwner::None;
    uint64_t handle = 0;     // parent (Preview, Embedded) or owner window; 0 when none was given
    bool root = false;       // --root without $XSCREENSAVER_WINDOW: the display's root window
    bool window = false;     // --window: "s" in an ordinary window
    bool headless = false;   // --headless: no display, simulated clock
    int frames = 0;          // --frames N: stop after N frames; 0 runs until closed
    std::string screenshot;  // --screenshot FILE.png: the saver window at the end
    bool sizeGiven = false;
    int width = 1024;  // --size WxH: the headless screen, or the --window size
    int height = 768;
    bool seedGiven = false;
    unsigned seed = 0;                                               // --seed N
    host::DisplayProfile profile = host::DisplayProfile::TrueColor;  // --display
    bool span = false;               // --span: "s" covers all monitors with one scene
    int monitor = -1;                // --monitor N: "s" covers monitor N only; -1: every monitor
    int scale = 1;                   // --scale N: each stage pixel shown as N x N screen pixels
    long speed = kSettingNotGiven;   // --speed N
    long count1 = kSettingNotGiven;  // --count1 N: sprites of the first kind
    long count2 = kSettingNotGiven;  // --count2 N: sprites of the second kind
};

// Parses argv[1..argc-1]. `embeddedWindow` is the value of $XSCREENSAVER_WINDOW (null when
// unset). Returns false with a one-line reason in `error` when the line is not understood.
// The values of --speed, --count1 and --count2 are only checked to be numbers here; the saver
// checks them against its own limits (ScreenSaverCheckSettings).
bool ParseCommandLine(int argc, const char* const* argv, const char* embeddedWindow,
                      CommandLine* line, std::string* error);

// The text of --help for the program `name`.
std::string UsageText(const std::string& name);

}  // namespace scrnsave
