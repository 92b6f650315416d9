// sdl2::X11Wait: ppoll on the X connection's descriptor and an eventfd.
#include "x11_wait.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

namespace sdl2 {

// Puts one thread to sleep on two descriptors, the X connection and an eventfd that other threads
// write to. Until looks at events already read into memory first, because the socket no longer
// signals those, then sleeps and finally empties the eventfd. A Wake between two sleeps stays in
// the counter and ends the next one.
X11Wait::X11Wait() : wakeFd_(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}

X11Wait::~X11Wait() {
    if (wakeFd_ >= 0) {
        close(wakeFd_);
    }
}

bool X11Wait::Until(SDL_Window* window, std::chrono::steady_clock::time_point end) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (wakeFd_ < 0 || window == nullptr || !SDL_GetWindowWMInfo(window, &info) ||
        info.subsystem != SDL_SYSWM_X11) {
        return false;
    }
    Display* display = info.info.x11.display;
    if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) || XEventsQueued(display, QueuedAlready) > 0) {
        return true;  // queued already (by SDL, or read by the last update's round trip)
    }
    pollfd watched[2] = {{ConnectionNumber(display), POLLIN, 0}, {wakeFd_, POLLIN, 0}};
    const auto left = end - std::chrono::steady_clock::now();
    // A time already past skips the sleep but still takes the pending wakes below.
    if (left.count() > 0) {
        const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(left).count();
        // A wait of 1.5 s becomes 1 s and 500000000 ns; ppoll rejects a nanosecond part of a full
        // second or more.
        const timespec timeout{static_cast<time_t>(ns / 1000000000),
                               static_cast<long>(ns % 1000000000)};
        while (ppoll(watched, 2, &timeout, nullptr) < 0 && errno == EINTR) {
        }
    }
    uint64_t wakes;
    // One read clears the counter however many wakes piled up. With none pending the non-blocking
    // read fails with EAGAIN, which ends the loop.
    while (read(wakeFd_, &wakes, sizeof wakes) < 0 && errno == EINTR) {
    }
    return true;
}

void X11Wait::Wake() {
    if (wakeFd_ >= 0) {
        const uint64_t one = 1;
        while (write(wakeFd_, &one, sizeof one) < 0 && errno == EINTR) {
        }
    }
}

}  // namespace sdl2
