// SetTimer and KillTimer. A timer makes its WM_TIMER when a poll finds it due, so there is at
// most one pending WM_TIMER per timer; taking it schedules the next one a period later (a late
// poll does not make a burst of messages).
#include <algorithm>
#include <vector>

#include "hosted_reset.h"
#include "user32/window_manager.h"
#include "winmm/clock.h"

namespace hosted::user32 {
namespace {

constexpr UINT kMinimumPeriod = 10;          // USER_TIMER_MINIMUM
constexpr UINT kMaximumPeriod = 0x7FFFFFFF;  // USER_TIMER_MAXIMUM
constexpr UINT_PTR kFirstThreadTimerId = 0x7FFF0000;

struct Timer {
    HWND hwnd;
    UINT_PTR id;
    UINT period;
    uint32_t due;  // platform clock, wrapping
    TIMERPROC proc;
    uint64_t order;  // creation order, to break ties
};

struct Timers {
    std::vector<Timer> list;
    UINT_PTR nextThreadId = kFirstThreadTimerId;
    uint64_t nextOrder = 0;
};

Timers& TheTimers() {
    static auto* timers = new Timers;  // never destroyed
    return *timers;
}

void ResetTimers() {
    TheTimers() = Timers();
}

ResetRegistrar registrar(&ResetTimers);

// Signed distance from now to the timer's due time.
int32_t DueIn(const Timer& t, uint32_t now) {
    return static_cast<int32_t>(t.due - now);
}

}  // namespace

bool TakeDueTimer(HWND filter, UINT first, UINT last, bool remove, MSG* out) {
    auto& list = TheTimers().list;
    const uint32_t now = clock::Now();
    Timer* best = nullptr;
    for (Timer& t : list) {
        if (DueIn(t, now) > 0 || !MessageMatches(t.hwnd, WM_TIMER, filter, first, last)) {
            continue;
        }
        if (!best || DueIn(t, now) < DueIn(*best, now) ||
            (DueIn(t, now) == DueIn(*best, now) && t.order < best->order)) {
            best = &t;
        }
    }
    if (!best) {
        return false;
    }
    MSG msg{};
    msg.hwnd = best->hwnd;
    msg.message = WM_TIMER;
    msg.wParam = best->id;
    msg.lParam = reinterpret_cast<LPARAM>(best->proc);
    msg.time = now;
    msg.pt = CursorPosition();
    *out = msg;
    if (remove) {
        best->due = now + best->period;
    }
    return true;
}

bool NextTimerDue(uint32_t* ms) {
    const auto& list = TheTimers().list;
    if (list.empty()) {
        return false;
    }
    const uint32_t now = clock::Now();
    int32_t least = INT32_MAX;
    for (const Timer& t : list) {
        least = std::min(least, DueIn(t, now));
    }
    *ms = least < 0 ? 0 : static_cast<uint32_t>(least);
    return true;
}

void KillTimersOf(HWND hwnd) {
    auto& list = TheTimers().list;
    list.erase(
        std::remove_if(list.begin(), list.end(), [&](const Timer& t) { return t.hwnd == hwnd; }),
        list.end());
}

}  // namespace hosted::user32

using namespace hosted::user32;

UINT_PTR WINAPI SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc) {
    if (hwnd && !FindRecord(hwnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    Timers& timers = TheTimers();
    if (!hwnd) {
        // A thread timer: a new id unless `id` names an existing one.
        bool exists = std::any_of(timers.list.begin(), timers.list.end(),
                                  [&](const Timer& t) { return !t.hwnd && t.id == id; });
        if (!exists) {
            id = timers.nextThreadId++;
        }
    }
    UINT period = std::clamp(elapse, kMinimumPeriod, kMaximumPeriod);
    uint32_t due = hosted::clock::Now() + period;
    for (Timer& t : timers.list) {
        if (t.hwnd == hwnd && t.id == id) {
            // Setting an existing timer again restarts it with the new period.
            t.period = period;
            t.due = due;
            t.proc = proc;
            return hwnd ? (id ? id : 1) : id;
        }
    }
    timers.list.push_back(Timer{hwnd, id, period, due, proc, timers.nextOrder++});
    // A window timer with id 0 still succeeds; the result must not look like failure.
    return hwnd ? (id ? id : 1) : id;
}

BOOL WINAPI KillTimer(HWND hwnd, UINT_PTR id) {
    auto& list = TheTimers().list;
    auto it = std::find_if(list.begin(), list.end(),
                           [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
    if (it == list.end()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    list.erase(it);
    return TRUE;
}
