// The thread's message queue: PostMessageA (from any thread), PeekMessageA, GetMessageA,
// TranslateMessage, DispatchMessageA, PostQuitMessage, and the idle step of an empty poll.
//
// A poll looks, in this order, at the host's input (turned into posted messages), the posted
// messages, the quit request, windows that need painting and due timers; WM_QUIT, WM_PAINT and
// WM_TIMER are made when asked for, so there is never more than one of each per window/timer.
#include <algorithm>
#include <atomic>
#include <deque>
#include <mutex>
#include <unordered_set>

#include "host.h"
#include "hosted_reset.h"
#include "user32/window_manager.h"
#include "winmm/clock.h"

namespace hosted::user32 {
namespace {

constexpr uintptr_t kThreadMessagesOnly = static_cast<uintptr_t>(-1);
// Real clock: the longest an empty PeekMessageA waits for input or a timer.
constexpr uint32_t kIdleWaitMs = 1;
// Real clock: GetMessageA waits in slices this long, so that posts from other threads are seen.
constexpr uint32_t kBlockingSliceMs = 5;
// Real clock: an idle deadline further ahead than this is not believed.
constexpr uint32_t kLongestIdleWaitMs = 1000;

struct IdleDeadline {
    std::atomic<bool> set{false};
    std::atomic<uint32_t> tick{0};
};

IdleDeadline& TheIdleDeadline() {
    static IdleDeadline deadline;
    return deadline;
}

struct Queue {
    std::mutex lock;
    std::deque<MSG> posted;
    bool quit = false;
    int quitCode = 0;
};

Queue& TheQueue() {
    static auto* queue = new Queue;  // never destroyed: other threads may post late
    return *queue;
}

void ResetQueue() {
    Queue& q = TheQueue();
    std::lock_guard<std::mutex> guard(q.lock);
    q.posted.clear();
    q.quit = false;
    q.quitCode = 0;
    TheIdleDeadline().set = false;
}

ResetRegistrar registrar(&ResetQueue);

bool InRange(UINT message, UINT first, UINT last) {
    return (first == 0 && last == 0) || (message >= first && message <= last);
}

MSG Make(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    MSG msg{};
    msg.hwnd = hwnd;
    msg.message = message;
    msg.wParam = wParam;
    msg.lParam = lParam;
    msg.time = clock::Now();
    msg.pt = CursorPosition();
    return msg;
}

bool TakeQuit(HWND filter, UINT first, UINT last, bool remove, MSG* out) {
    // A window filter never takes the thread's quit message.
    if (filter && reinterpret_cast<uintptr_t>(filter) != kThreadMessagesOnly) {
        return false;
    }
    if (!InRange(WM_QUIT, first, last)) {
        return false;
    }
    Queue& q = TheQueue();
    std::lock_guard<std::mutex> guard(q.lock);
    if (!q.quit) {
        return false;
    }
    *out = Make(nullptr, WM_QUIT, static_cast<WPARAM>(q.quitCode), 0);
    if (remove) {
        q.quit = false;
    }
    return true;
}

bool TakePaint(HWND filter, UINT first, UINT last, MSG* out) {
    if (!InRange(WM_PAINT, first, last) ||
        reinterpret_cast<uintptr_t>(filter) == kThreadMessagesOnly) {
        return false;
    }
    HWND hwnd = FindWindowToPaint(filter);
    if (!hwnd) {
        return false;
    }
    *out = Make(hwnd, WM_PAINT, 0, 0);
    return true;
}

// One look at every source; false when nothing matched.
bool Poll(MSG* msg, HWND filter, UINT first, UINT last, bool remove) {
    PumpHostEvents();
    if (TakeQueued(filter, first, last, remove, msg)) {
        if (remove) {
            NoteRetrieved(*msg);
        }
        return true;
    }
    return TakeQuit(filter, first, last, remove, msg) || TakePaint(filter, first, last, msg) ||
           TakeDueTimer(filter, first, last, remove, msg);
}

// The time until the next timer, at most `limit`.
uint32_t UntilNextTimer(uint32_t limit) {
    uint32_t due;
    return NextTimerDue(&due) ? std::min(due, limit) : limit;
}

// The longest an empty PeekMessageA may wait on the real clock: until the idle deadline when
// one lies ahead, else 1 ms. The first empty poll at or after the deadline does not wait at
// all (what is due then must not start a millisecond late); the deadline is spent by it, so
// that a loop which stopped announcing its frames goes back to 1 ms waits, not to spinning.
uint32_t IdleWaitLimit() {
    IdleDeadline& deadline = TheIdleDeadline();
    if (!deadline.set) {
        return kIdleWaitMs;
    }
    const uint32_t ahead = deadline.tick - clock::Now();
    if (ahead == 0 || ahead >= 0x80000000u) {  // due now, or passed
        deadline.set = false;
        return 0;
    }
    return ahead <= kLongestIdleWaitMs ? ahead : kIdleWaitMs;
}

// After an empty poll: the simulated clock moves on by 1 ms; the real one waits for input, a
// posted message or a timer, up to the idle deadline or 1 ms.
void IdleAfterPeek() {
    if (clock::Simulated()) {
        clock::Advance(1);
    } else if (host::Installed()) {
        uint32_t wait = UntilNextTimer(IdleWaitLimit());
        if (wait > 0) {
            host::Current().WaitEvent(wait);
        }
    }
}

// GetMessageA with nothing to take: the simulated clock jumps to the next timer (or moves by
// 1 ms); the real one waits for input or the next timer.
void IdleBlocking() {
    if (clock::Simulated()) {
        uint32_t due;
        clock::Advance(NextTimerDue(&due) && due > 0 ? due : 1);
    } else if (host::Installed()) {
        uint32_t wait = UntilNextTimer(kBlockingSliceMs);
        if (wait > 0) {
            host::Current().WaitEvent(wait);
        }
    }
}

}  // namespace

bool MessageMatches(HWND hwnd, UINT message, HWND filter, UINT first, UINT last) {
    if (!InRange(message, first, last)) {
        return false;
    }
    if (!filter) {
        return true;
    }
    if (reinterpret_cast<uintptr_t>(filter) == kThreadMessagesOnly) {
        return hwnd == nullptr;
    }
    // A window filter also takes the messages of the windows below it.
    return hwnd && IsSelfOrDescendant(filter, hwnd);
}

void PostToQueue(const MSG& msg, bool front) {
    Queue& q = TheQueue();
    {
        std::lock_guard<std::mutex> guard(q.lock);
        if (front) {
            q.posted.push_front(msg);
        } else {
            q.posted.push_back(msg);
        }
    }
    // A post from another thread ends the queue's thread's idle wait.
    if (host::Installed()) {
        host::Current().WakeWait();
    }
}

void SetIdleDeadline(uint32_t tick) {
    IdleDeadline& deadline = TheIdleDeadline();
    deadline.tick = tick;
    deadline.set = true;
}

bool TakeQueued(HWND filter, UINT first, UINT last, bool remove, MSG* out) {
    Queue& q = TheQueue();
    std::lock_guard<std::mutex> guard(q.lock);
    for (auto it = q.posted.begin(); it != q.posted.end(); ++it) {
        if (MessageMatches(it->hwnd, it->message, filter, first, last)) {
            *out = *it;
            if (remove) {
                q.posted.erase(it);
            }
            return true;
        }
    }
    return false;
}

void DiscardQueued(const std::vector<HWND>& windows) {
    std::unordered_set<HWND> gone(windows.begin(), windows.end());
    Queue& q = TheQueue();
    std::lock_guard<std::mutex> guard(q.lock);
    auto& posted = q.posted;
    posted.erase(std::remove_if(posted.begin(), posted.end(),
                                [&](const MSG& m) { return m.hwnd && gone.count(m.hwnd); }),
                 posted.end());
}

}  // namespace hosted::user32

using namespace hosted::user32;

BOOL WINAPI PostMessageA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // Safe from any thread: only the live-handle set and the queue are touched.
    if (hwnd && !IsLiveHandle(hwnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    MSG m{};
    m.hwnd = hwnd;
    m.message = msg;
    m.wParam = wParam;
    m.lParam = lParam;
    m.time = hosted::clock::Now();
    PostToQueue(m, false);
    return TRUE;
}

void WINAPI PostQuitMessage(int exitCode) {
    Queue& q = TheQueue();
    std::lock_guard<std::mutex> guard(q.lock);
    q.quit = true;
    q.quitCode = exitCode;
}

BOOL WINAPI PeekMessageA(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeMsg) {
    if (!msg) {
        return FALSE;
    }
    if (Poll(msg, hwnd, filterMin, filterMax, (removeMsg & PM_REMOVE) != 0)) {
        return TRUE;
    }
    IdleAfterPeek();
    return FALSE;
}

BOOL WINAPI GetMessageA(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax) {
    if (!msg) {
        return -1;
    }
    if (hwnd && reinterpret_cast<uintptr_t>(hwnd) != kThreadMessagesOnly && !FindRecord(hwnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return -1;
    }
    while (!Poll(msg, hwnd, filterMin, filterMax, true)) {
        IdleBlocking();
    }
    return msg->message != WM_QUIT;
}

LRESULT WINAPI DispatchMessageA(const MSG* msg) {
    if (!msg) {
        return 0;
    }
    // A timer with a callback calls it instead of the window procedure.
    if (msg->message == WM_TIMER && msg->lParam) {
        auto proc = reinterpret_cast<TIMERPROC>(msg->lParam);
        proc(msg->hwnd, WM_TIMER, msg->wParam, hosted::clock::Now());
        return 0;
    }
    if (!msg->hwnd) {
        return 0;
    }
    return Send(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}
