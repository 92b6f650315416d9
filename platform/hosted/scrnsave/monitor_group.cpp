// Starting and ending the processes of the further monitors.
#include "scrnsave/monitor_group.h"

#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "host.h"

// Runs one process per monitor and ties their lifetimes together. The first process takes monitor
// 0 and spawns the others; a spawned one recognises its parent by the pid in an environment
// variable. On destruction the first process ends its children, and a child signals the first, so
// the object must live as long as the session.
extern char** environ;

namespace scrnsave {
namespace {

// Names the group's first process in the environment of the processes it starts.
constexpr const char* kFirstVariable = "VELMORA_MONITOR_GROUP";
constexpr int kEndMs = 2000;

// The pointers are collected only after the last push_back, since growth of `args` could move the
// strings. Returns 0 when the process cannot be started, which the caller skips.
pid_t StartFor(int monitor, int argc, const char* const* argv) {
    std::vector<std::string> args(argv, argv + argc);
    args.push_back("--monitor");
    args.push_back(std::to_string(monitor));
    std::vector<char*> pointers;
    for (std::string& arg : args)
        pointers.push_back(arg.data());
    pointers.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, "/proc/self/exe", nullptr, nullptr, pointers.data(), environ) != 0)
        return 0;
    return pid;
}

// Polls every 5 ms and turns to SIGKILL after kEndMs; waitpid also reaps the child.
void End(pid_t pid) {
    kill(pid, SIGTERM);
    int status = 0;
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kEndMs);
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() >= until) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

}  // namespace

MonitorGroup::MonitorGroup(int argc, const char* const* argv, CommandLine* line) {
    if (line->mode != SaverMode::Run || line->window || line->headless || line->span) {
        return;
    }
    if (line->monitor >= 0) {
        const char* first = std::getenv(kFirstVariable);
        pid_t parent = first != nullptr ? static_cast<pid_t>(std::atol(first)) : 0;
        // A stale or inherited variable does not match the real parent and is ignored.
        if (parent > 0 && parent == getppid()) {
            first_ = parent;
            prctl(PR_SET_PDEATHSIG, SIGTERM);  // the group ends with its first process
            // The parent may have died before prctl took effect, in which case no death signal
            // would come.
            if (getppid() != parent)
                raise(SIGTERM);
        }
        unsetenv(kFirstVariable);
        return;
    }
    const size_t monitors = host::Current().Screen().monitors.size();
    if (monitors < 2)
        return;
    line->monitor = 0;
    setenv(kFirstVariable, std::to_string(getpid()).c_str(), 1);
    for (size_t monitor = 1; monitor < monitors; ++monitor) {
        if (pid_t pid = StartFor(static_cast<int>(monitor), argc, argv))
            started_.push_back(pid);
    }
    unsetenv(kFirstVariable);
}

MonitorGroup::~MonitorGroup() {
    for (pid_t pid : started_)
        End(pid);
    // After the first process is gone its pid may belong to another program.
    if (first_ > 0 && getppid() == first_)
        kill(first_, SIGTERM);
}

}  // namespace scrnsave
