// The frame-pacing hook: the saver's frame loop says when its next frame is due, so that the
// platform's idle wait can sleep until then. With VELMORA_FRAME_LOG naming a file, each frame
// start also appends how late it is against the due time the previous start announced, in
// microseconds (negative: early within the tick), for the saver timing script under bench/.
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "scrnsave.h"
#include "user32/window_manager.h"
#include "winmm/clock.h"

namespace {

class FrameLog {
public:
    FrameLog() {
        const char* path = std::getenv("VELMORA_FRAME_LOG");
        if (path != nullptr && *path != '\0') {
            file_ = std::fopen(path, "w");
        }
    }
    ~FrameLog() {
        if (file_ != nullptr) {
            std::fclose(file_);
        }
    }

    // A frame starts now, at tick `now`; the next one is due at tick `due`.
    void Start(uint32_t now, uint32_t due) {
        if (file_ == nullptr) {
            return;
        }
        const int64_t nowUs = std::chrono::duration_cast<std::chrono::microseconds>(
                                  std::chrono::steady_clock::now().time_since_epoch())
                                  .count();
        if (hasDue_) {
            std::fprintf(file_, "%lld\n", static_cast<long long>(nowUs - dueUs_));
            std::fflush(file_);  // the run may be ended by a signal
        }
        dueUs_ = nowUs + int64_t{static_cast<int32_t>(due - now)} * 1000;
        hasDue_ = true;
    }

private:
    std::FILE* file_ = nullptr;
    bool hasDue_ = false;
    int64_t dueUs_ = 0;
};

}  // namespace

void WINAPI ScreenSaverNextFrameDue(HWND, DWORD dueTick) {
    static FrameLog log;
    log.Start(hosted::clock::Now(), dueTick);
    hosted::user32::SetIdleDeadline(dueTick);
}

void WINAPI ScreenSaverIdle(HWND) {
    // PeekMessageA's idle wait has slept until the announced due tick already.
}
