// What the harnesses of engine and platform readers share: a headless host made once per
// process (reports go to its message box record, which is emptied after every input), a check
// that an input leaves no memory block behind, and a file that holds an input so that a
// reader can take it by name.
#pragma once

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz/input_tail.h"
#include "headless/headless.h"
#include "kernel32/global_memory.h"

namespace fuzz {

// Installs the headless host on the first call.
inline void EnsureHost() {
    static const bool installed = [] {
        headless::Install(host::ScreenInfo());
        return true;
    }();
    (void)installed;
}

// Empties the records a run leaves in the host, so that millions of inputs do not pile up.
inline void ForgetRecords() {
    headless::Current()->ClearMessageBoxes();
    headless::Current()->ClearPresents();
}

// Aborts when the blocks of the platform's global memory are more at the end of a scope than
// at its start: whatever a reader allocates for an input it must give back, also on failure.
class NoBlocksLeft {
public:
    NoBlocksLeft() : before_(hosted::GlobalBlockCount()) {}
    ~NoBlocksLeft() {
        if (hosted::GlobalBlockCount() > before_) {
            std::fprintf(stderr, "%zu memory blocks left behind\n",
                         hosted::GlobalBlockCount() - before_);
            std::abort();
        }
    }
    NoBlocksLeft(const NoBlocksLeft&) = delete;
    NoBlocksLeft& operator=(const NoBlocksLeft&) = delete;

private:
    size_t before_;
};

// An input held in an anonymous in-memory file, named by its /proc path while it lives.
class InputFile {
public:
    InputFile(const uint8_t* data, size_t size) {
        fd_ = memfd_create("fuzz-input", MFD_CLOEXEC);
        if (fd_ < 0) {
            return;
        }
        size_t done = 0;
        while (done < size) {
            const ssize_t n = write(fd_, data + done, size - done);
            if (n <= 0) {
                break;
            }
            done += size_t(n);
        }
        path_ = "/proc/self/fd/" + std::to_string(fd_);
    }
    ~InputFile() {
        if (fd_ >= 0) {
            close(fd_);
        }
    }
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    // Empty when no file could be made.
    const std::string& Path() const { return path_; }

private:
    int fd_ = -1;
    std::string path_;
};

}  // namespace fuzz
