// "s" on several monitors: each monitor shows a scene of its own (the saver keeps one scene
// per process), so the first process starts one more process of the same program for each
// further monitor (--monitor N). The group ends together: whichever process ends first asks
// the first one to end, and the first one ends the others.
#pragma once

#include <sys/types.h>

#include <vector>

#include "scrnsave/command_line.h"

namespace scrnsave {

class MonitorGroup {
public:
    // For a full-screen "s" (no --window, --span or --monitor) on a host with several monitors:
    // this process takes monitor 0 (`line->monitor`) and the others are started with
    // `argv` and --monitor N. For a process started that way: joins its group (it ends when
    // the first process does). Otherwise nothing.
    MonitorGroup(int argc, const char* const* argv, CommandLine* line);
    // Ends the processes this one started, or asks the first one to end the group.
    ~MonitorGroup();
    MonitorGroup(const MonitorGroup&) = delete;
    MonitorGroup& operator=(const MonitorGroup&) = delete;

    const std::vector<pid_t>& Started() const { return started_; }

private:
    std::vector<pid_t> started_;
    pid_t first_ = 0;  // the group's first process, for a process started by it
};

}  // namespace scrnsave
