// What the harnesses share: a headless host made once per process (reports go to its message
// box record, which is emptied after every input), a file that holds an input so that a
// reader can take it by name, and control values taken from an input's last bytes (the
// bytes a seed file ends with, so that seeds stay whole files of their format).
#pragma once

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "headless/headless.h"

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

// Control bytes read backwards from the end of an input: 0 once they run out.
class Tail {
public:
    Tail(const uint8_t* data, size_t size) : data_(data), left_(size) {}
    uint8_t Byte() { return left_ > 0 ? data_[--left_] : 0; }

private:
    const uint8_t* data_;
    size_t left_;
};

}  // namespace fuzz
