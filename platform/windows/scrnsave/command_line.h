// The command line of the Windows screen savers: the standard argument ("s", "p <hwnd>", "c",
// "a", each with an optional "/" or "-", and "/c:<hwnd>", "/p:<hwnd>") and the options that let
// a run be compared with the hosted programs' (--headless, --frames, --screenshot, --seed,
// --size, and the settings of one run: --speed, --count1, --count2).
#pragma once

#include <cstdint>
#include <string>

namespace winsaver {

enum class Mode {
    Configure,  // "c", "/c:<hwnd>" or no argument
    Run,        // "s"
    Preview,    // "p <hwnd>", "/p:<hwnd>"
    Password,   // "a"
};

struct CommandLine {
    Mode mode = Mode::Configure;
    uintptr_t handle = 0;     // the preview's parent or the dialog's owner; 0 when none
    bool ownerGiven = false;  // "/c:<hwnd>"
    bool headless = false;    // --headless: a plain window of --size that input does not close
    int frames = 0;           // --frames N: close after N frames; 0 runs until closed
    std::string screenshot;   // --screenshot FILE.png: the saver window after the last frame
    bool seedGiven = false;
    unsigned seed = 0;  // --seed N
    int width = 1024;   // --size WxH (--headless)
    int height = 768;
    bool settingGiven[3] = {};  // --speed, --count1, --count2 (SCRNSAVE_SETTING_*)
    long setting[3] = {};
};

// Parses the arguments after the program name. False with a one-line reason in `error` when
// the line is not understood.
bool ParseCommandLine(int argc, const char* const* argv, CommandLine* line, std::string* error);

}  // namespace winsaver
