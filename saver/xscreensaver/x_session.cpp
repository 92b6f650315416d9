// Xvfb, child processes and window pictures for the hack tests.
#include "saver/xscreensaver/x_session.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

// Starts child processes with fork and exec, waits for them against a steady-clock deadline, and
// counts pixels in pictures. XServer builds on the same helpers: it looks for Xvfb, forks it,
// learns its display number through a pipe, and on destruction asks it to end before falling back
// on Kill. A child is reaped by a successful WaitFor or by Kill, and its pid must not be used
// after that.
extern char** environ;

namespace xhack {
namespace {

constexpr int kStartMs = 5000;

// Builds the null-terminated array exec expects. The pointers lead into `strings`, which must
// outlive the result and stay unchanged.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    for (std::string& s : strings)
        pointers.push_back(s.data());
    pointers.push_back(nullptr);
    return pointers;
}

// Reads the display number Xvfb writes to its -displayfd pipe once it accepts clients.
std::string ReadDisplayNumber(int fd) {
    std::string number;
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kStartMs);
    while (std::chrono::steady_clock::now() < until) {
        char c = 0;
        // With nothing to read yet this gives -1 and the loop pauses. A result of 0 means that no
        // write end is open any more, as when Xvfb has exited, and ends the wait early. Only the
        // newline completes the number, so digits cut short by the deadline are not returned.
        ssize_t got = read(fd, &c, 1);
        if (got == 1 && c == '\n')
            return number;
        if (got == 1)
            number += c;
        else if (got == 0)
            return "";
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return "";
}

}  // namespace

XServer::XServer(const std::string& screen) {
    if (!OnPath("Xvfb"))
        return;
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        return;
    // A blocking read would wait on a silent Xvfb without ever coming back to the deadline check.
    fcntl(pipeFds[0], F_SETFL, O_NONBLOCK);
    std::vector<std::string> argv = {"Xvfb",      "-displayfd", std::to_string(pipeFds[1]),
                                     "-screen",   "0",          screen,
                                     "-nolisten", "tcp",        "-ac",
                                     "-noreset"};
    pid_ = fork();
    if (pid_ == 0) {
        close(pipeFds[0]);
        int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        dup2(null, 2);
        std::vector<char*> args = Pointers(argv);
        execvp("Xvfb", args.data());
        // _exit leaves out the exit handlers and stream flushing that the child inherited from the
        // parent.
        _exit(127);
    }
    // The parent's write end must be closed before reading, or the pipe would never report end of
    // file when Xvfb dies.
    close(pipeFds[1]);
    std::string number = pid_ > 0 ? ReadDisplayNumber(pipeFds[0]) : "";
    close(pipeFds[0]);
    if (number.empty()) {
        if (pid_ > 0)
            Kill(pid_);
        pid_ = -1;
        return;
    }
    display_ = ":" + number;
}

XServer::~XServer() {
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        int status = 0;
        if (!WaitFor(pid_, 2000, &status))
            Kill(pid_);
    }
}

pid_t Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& env) {
    std::vector<std::string> environment;
    for (char** e = environ; *e != nullptr; ++e) {
        std::string entry = *e;
        std::string name = entry.substr(0, entry.find('='));
        // Inherited entries that `env` sets again are left out, so no name appears with both an
        // old and a new value. SDL_VIDEODRIVER goes in any case; a caller passing
        // "SDL_VIDEODRIVER=x11" gets just that entry.
        bool replaced = name == "SDL_VIDEODRIVER";
        for (const std::string& added : env)
            replaced = replaced || added.substr(0, added.find('=')) == name;
        if (!replaced)
            environment.push_back(entry);
    }
    environment.insert(environment.end(), env.begin(), env.end());
    std::vector<std::string> args = argv;
    pid_t pid = fork();
    if (pid == 0) {
        std::vector<char*> a = Pointers(args);
        std::vector<char*> e = Pointers(environment);
        execvpe(a[0], a.data(), e.data());
        _exit(127);
    }
    return pid;
}

bool WaitFor(pid_t pid, int ms, int* status) {
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        pid_t got = waitpid(pid, status, WNOHANG);
        if (got == pid)
            return true;
        // waitpid gives 0 while the child runs and -1 for a pid that is no child or is already
        // reaped, which fails at once. The deadline is tested after the poll, so even an `ms` of 0
        // looks once.
        if (got < 0 || std::chrono::steady_clock::now() >= until)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

void Kill(pid_t pid) {
    // A child that has ended but is not yet reaped is fine here: the signal has no effect and
    // waitpid collects it.
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
}

bool OnPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string folders = path != nullptr ? path : "/usr/bin:/bin";
    size_t start = 0;
    while (start <= folders.size()) {
        size_t end = folders.find(':', start);
        // For the last folder `end` is npos, and the oversized length makes substr take the rest.
        std::string folder = folders.substr(start, end - start);
        if (!folder.empty() && access((folder + "/" + name).c_str(), X_OK) == 0)
            return true;
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return false;
}

int Picture::Count(int x, int y, int w, int h, uint32_t colour) const {
    int n = 0;
    // The rectangle is clipped at the right and bottom only, so x and y must not be negative. With
    // x = 795 and w = 10, a picture 800 wide has 5 columns counted.
    for (int row = y; row < y + h && row < height; ++row)
        for (int col = x; col < x + w && col < width; ++col)
            n += At(col, row) == colour;
    return n;
}

int Picture::Coloured(int x, int y, int w, int h) const {
    int n = 0;
    for (int row = y; row < y + h && row < height; ++row)
        for (int col = x; col < x + w && col < width; ++col)
            n += At(col, row) != 0 && At(col, row) != 0xFFFFFF;
    return n;
}

}  // namespace xhack
