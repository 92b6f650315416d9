// Test support for running the savers as a screen-saver daemon's hacks: a private Xvfb
// server, child processes started and waited for with a time limit, and what an X window
// shows.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

namespace xhack {

// An Xvfb server on a free display number, stopped with the object. `Running()` is false when
// Xvfb cannot be started (not installed). Clients of every user may connect (-ac).
class XServer {
public:
    explicit XServer(const std::string& screen = "800x600x24");
    ~XServer();
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    bool Running() const { return pid_ > 0; }
    const std::string& Display() const { return display_; }  // ":N"

private:
    pid_t pid_ = -1;
    std::string display_;
};

// Starts `argv` (argv[0] a path, or a name looked up on PATH) with `env` ("NAME=value"
// entries) added to this process's environment, SDL_VIDEODRIVER taken out. -1 on failure.
pid_t Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& env = {});

// Waits up to `ms` for the child to end. True with its wait status in `status` when it did.
bool WaitFor(pid_t pid, int ms, int* status);

// Ends a child that is still running (SIGKILL) and reaps it.
void Kill(pid_t pid);

// True when the program `name` is found on PATH.
bool OnPath(const std::string& name);

// The pixels (0x00RRGGBB) of an X window, row by row; empty when it cannot be read.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
    uint32_t At(int x, int y) const { return pixels[size_t(y) * width + x]; }
    // How many pixels of the rectangle are `colour`, and how many are neither it nor black.
    int Count(int x, int y, int w, int h, uint32_t colour) const;
    int Coloured(int x, int y, int w, int h) const;
};

}  // namespace xhack
