// The platform clock and timeGetTime.
#include "winmm/clock.h"

#include <atomic>
#include <chrono>
#include <mutex>

#include "host.h"
#include "hosted_reset.h"
#include "mmsystem.h"

namespace hosted::clock {
namespace {

// Keeps a wrapping 32-bit millisecond time in one mutex-guarded state, in two modes. With a
// simulated backend the stored value is the time, and Advance, AdvanceTo and Set change it through
// MoveTo, which then calls the listener. In real mode Now adds a stored offset to the monotonic
// clock; Set changes just that offset, and no listener is called.
struct State {
    std::mutex lock;
    uint32_t simulated = kSimulatedStart;
    uint32_t offset = 0;  // added to the monotonic clock in real mode
    Listener listener = nullptr;
    void* user = nullptr;
};

State& TheState() {
    static State state;
    return state;
}

void ResetClock() {
    State& state = TheState();
    std::lock_guard<std::mutex> guard(state.lock);
    state.simulated = kSimulatedStart;
    state.offset = 0;
    state.listener = nullptr;
    state.user = nullptr;
}

ResetRegistrar registrar(&ResetClock);

uint64_t MonotonicMs() {
    if (host::Installed()) {
        // An installed backend supplies the time; without one the standard steady clock does.
        return host::Current().MonotonicMs();
    }
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// Moves the simulated clock and tells the listener, outside the lock (the listener may read
// the clock).
void MoveTo(State& state, uint32_t value, bool onlyForward, bool jumped) {
    Listener listener;
    void* user;
    {
        std::lock_guard<std::mutex> guard(state.lock);
        // The signed difference decides what is ahead across the wrap. From 0xFFFFFF00, 0x10 is
        // 272 ahead and is taken; from 0x10, 0xFFFFFF80 is 144 behind and is ignored.
        if (onlyForward && static_cast<int32_t>(value - state.simulated) <= 0) {
            return;
        }
        state.simulated = value;
        // Copied under the lock so that the function and its argument belong together.
        listener = state.listener;
        user = state.user;
    }
    if (listener) {
        listener(user, value, jumped);
    }
}

}  // namespace

bool Simulated() {
    return host::Installed() && host::Current().SimulatedClock();
}

uint32_t Now() {
    State& state = TheState();
    if (Simulated()) {
        std::lock_guard<std::mutex> guard(state.lock);
        return state.simulated;
    }
    uint64_t now = MonotonicMs();
    std::lock_guard<std::mutex> guard(state.lock);
    return static_cast<uint32_t>(now) + state.offset;
}

void Advance(uint32_t ms) {
    if (!Simulated()) {
        return;
    }
    State& state = TheState();
    uint32_t now;
    {
        std::lock_guard<std::mutex> guard(state.lock);
        now = state.simulated;
    }
    MoveTo(state, now + ms, false, false);
}

void AdvanceTo(uint32_t value) {
    if (Simulated()) {
        MoveTo(TheState(), value, true, false);
    }
}

void Set(uint32_t value) {
    State& state = TheState();
    if (Simulated()) {
        MoveTo(state, value, false, true);
        return;
    }
    uint64_t now = MonotonicMs();
    std::lock_guard<std::mutex> guard(state.lock);
    // Unsigned wrapping makes this work for any value: setting 0xFFFFFFFA at monotonic 1000 makes
    // Now return 4 at 1010.
    state.offset = value - static_cast<uint32_t>(now);
}

void SetListener(Listener listener, void* user) {
    State& state = TheState();
    std::lock_guard<std::mutex> guard(state.lock);
    state.listener = listener;
    state.user = user;
}

}  // namespace hosted::clock

DWORD WINAPI timeGetTime() {
    return hosted::clock::Now();
}
