// The program entry of a screen saver: parses the command line, installs the host (the SDL2
// display, or the headless one with --headless) and runs what was asked for.
#pragma once

#include "scrnsave/command_line.h"

namespace scrnsave {

// What main() does. Returns the exit code: 0 after a normal run, 1 when the run could not be
// done (no display, no window, no screenshot written), 2 for a command line not understood.
int RunScreenSaver(int argc, const char* const* argv);

// Runs the session for a parsed command line on the host that is installed now. `program` is
// the name used in messages. Returns the exit code as RunScreenSaver does.
int RunSession(const CommandLine& line, const std::string& program);

}  // namespace scrnsave
