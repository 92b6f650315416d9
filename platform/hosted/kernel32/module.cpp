// Modules and time of the hosted kernel: the program's module handle and file name, the tick
// count and Sleep over the platform clock.
#include <strings.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>

#include "kernel32/resources.h"
#include "windows.h"
#include "winmm/clock.h"

namespace {

// Answers questions about the running program's module and provides its time functions. The module
// functions recognise one module, the program itself, and take its path from the /proc/self/exe
// link. GetTickCount and Sleep both go through the platform clock, so under a simulated clock a
// sleep advances that clock instead of blocking the thread.
constexpr DWORD kErrorModNotFound = 126;
constexpr DWORD kErrorInsufficientBuffer = 122;

std::string ProgramPath() {
    char path[4096];
    // readlink writes no terminator, so the string is built from the returned length. A failure
    // gives an empty path.
    ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    return n > 0 ? std::string(path, static_cast<size_t>(n)) : std::string();
}

// The program's file name without folder, and without extension.
bool NamesProgram(const char* name) {
    std::string path = ProgramPath();
    // Without a slash find_last_of gives npos, and npos + 1 wraps to 0, which keeps the whole
    // string.
    std::string base = path.substr(path.find_last_of('/') + 1);
    if (strcasecmp(name, base.c_str()) == 0) {
        return true;
    }
    // Drops the extension of the requested name only: for a program file "demo", "DEMO.EXE" is cut
    // to 4 characters and matches.
    const char* dot = std::strrchr(name, '.');
    size_t length = dot ? static_cast<size_t>(dot - name) : std::strlen(name);
    return length == base.size() && strncasecmp(name, base.c_str(), length) == 0;
}

}  // namespace

HMODULE WINAPI GetModuleHandleA(LPCSTR name) {
    if (!name || NamesProgram(name)) {
        return hosted::ProgramInstance();
    }
    SetLastError(kErrorModNotFound);
    return nullptr;
}

DWORD WINAPI GetModuleFileNameA(HMODULE module, LPSTR buffer, DWORD size) {
    if (module && module != hosted::ProgramInstance()) {
        SetLastError(kErrorModNotFound);
        return 0;
    }
    if (!buffer || size == 0) {
        SetLastError(kErrorInsufficientBuffer);
        return 0;
    }
    std::string path = ProgramPath();
    // The terminator needs a place too: a 10-character path fits from size 11. With size 10, 9
    // characters are copied and 10 is returned.
    if (path.size() < size) {
        std::memcpy(buffer, path.c_str(), path.size() + 1);
        return static_cast<DWORD>(path.size());
    }
    // Truncated, still terminated.
    std::memcpy(buffer, path.data(), size - 1);
    buffer[size - 1] = '\0';
    SetLastError(kErrorInsufficientBuffer);
    return size;
}

DWORD WINAPI GetTickCount() {
    return hosted::clock::Now();
}

void WINAPI Sleep(DWORD ms) {
    if (hosted::clock::Simulated()) {
        hosted::clock::Advance(ms);
        return;
    }
    // A zero wait only offers the processor to other threads.
    if (ms == 0) {
        std::this_thread::yield();
    } else {
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    }
}
