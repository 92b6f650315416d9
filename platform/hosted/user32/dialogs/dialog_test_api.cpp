// The headless test driver for dialogs: host input events for clicks, keys and closes, run
// step by step on a thread timer.
#include "user32/dialogs/dialog_test_api.h"

#include <cctype>
#include <cstring>

#include "headless/headless.h"
#include "user32/dialogs/dialog_state.h"
#include "user32/dialogs/menu_bar.h"
#include "user32/dialogs/menu_store.h"
#include "user32/dialogs/popup_menu.h"
#include "user32/hosted_user32.h"
#include "user32/window_manager.h"

namespace dialog_test {
namespace {

using hosted::user32::FindRecord;
using hosted::user32::TopLevelOf;
using hosted::user32::Window;

// Turns a list of user actions into host input events, one step per timer tick. Script's methods
// only queue closures; Start arms a thread timer, and whichever message loop dispatches it calls
// Tick, which reaches the script through this pointer and runs the next closure. Steps look up the
// active window when they run, convert client points to native window pixels and inject the events
// into the headless backend. Only one script can be armed at a time, and it must outlive its
// timer, which the destructor sees to.
Script* running = nullptr;  // the script whose timer is armed

// True means that a headless backend was there to take the event, not that a window has handled it
// yet.
bool Inject(const host::Event& e) {
    headless::HeadlessBackend* backend = headless::Current();
    if (!backend) {
        return false;
    }
    backend->InjectEvent(e);
    return true;
}

// A client point of `window` in its top-level window's frame (the native window's pixels).
bool FramePoint(HWND window, int x, int y, host::NativeId* native, POINT* at) {
    Window* w = FindRecord(window);
    Window* top = TopLevelOf(w);
    if (!w || !top || !top->native) {
        return false;
    }
    // Adds the window's offset within the native window: with an origin of (4, 30), client point
    // (10, 5) becomes (14, 35).
    const POINT origin = hosted::user32::StoreOrigin(w);
    *native = top->native;
    *at = POINT{origin.x + x, origin.y + y};
    return true;
}

// The key and Shift state that type `c` on a US keyboard; false for characters it lacks.
bool KeyFor(char c, int* vk, bool* shift) {
    // The position is the digit: ')' at 0 is Shift+0, '!' at 1 is Shift+1.
    static const char kShiftedDigits[] = ")!@#$%^&*(";
    struct Pair {
        int vk;
        char plain;
        char shifted;
    };
    static const Pair kKeys[] = {
        {0xBA, ';', ':'},  {0xBB, '=', '+'}, {0xBC, ',', '<'},  {0xBD, '-', '_'},
        {0xBE, '.', '>'},  {0xBF, '/', '?'}, {0xC0, '`', '~'},  {0xDB, '[', '{'},
        {0xDC, '\\', '|'}, {0xDD, ']', '}'}, {0xDE, '\'', '"'},
    };
    *shift = false;
    // Letter key codes equal the capital letters, so 'a' and 'A' give the same key and differ only
    // in Shift.
    if (c >= 'a' && c <= 'z') {
        *vk = c - 'a' + 'A';
        return true;
    }
    if (c >= 'A' && c <= 'Z') {
        *vk = c;
        *shift = true;
        return true;
    }
    if (c >= '0' && c <= '9') {
        *vk = c;
        return true;
    }
    // strchr also finds the terminator, so without the test of c a NUL would pass as the key '0' +
    // 10.
    if (const char* p = std::strchr(kShiftedDigits, c); p && c) {
        *vk = '0' + static_cast<int>(p - kShiftedDigits);
        *shift = true;
        return true;
    }
    switch (c) {
        case ' ':
            *vk = VK_SPACE;
            return true;
        case '\b':
            *vk = VK_BACK;
            return true;
        default:
            break;
    }
    for (const Pair& k : kKeys) {
        if (k.plain == c || k.shifted == c) {
            *vk = k.vk;
            *shift = k.shifted == c;
            return true;
        }
    }
    // Tabs, line breaks and non-ASCII characters end here; Script::Key can send keys that have no
    // entry above.
    return false;
}

void KeyStroke(int vk, bool shift) {
    // Shift goes down before the key and up after it, so that it counts as held when the key is
    // translated.
    if (shift) {
        KeyEvent(VK_SHIFT, true);
    }
    KeyEvent(vk, true);
    KeyEvent(vk, false);
    if (shift) {
        KeyEvent(VK_SHIFT, false);
    }
}

POINT Centre(const RECT& r) {
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

}  // namespace

// The point is not checked against the client area, so a drag can run past the control's edge.
bool MouseEvent(HWND window, int x, int y, int type) {
    host::Event e;
    POINT at;
    if (!FramePoint(window, x, y, &e.window, &at)) {
        return false;
    }
    e.type = static_cast<host::EventType>(type);
    e.x = at.x;
    e.y = at.y;
    e.button = 1;
    return Inject(e);
}

bool ClickWindow(HWND window, int x, int y) {
    // The pointer moves there before the button goes down. The chain stops at the first event that
    // cannot be injected, so no press follows a failed move.
    return MouseEvent(window, x, y, static_cast<int>(host::EventType::MouseMove)) &&
           MouseEvent(window, x, y, static_cast<int>(host::EventType::MouseDown)) &&
           MouseEvent(window, x, y, static_cast<int>(host::EventType::MouseUp));
}

bool KeyEvent(int vk, bool down) {
    host::Event e;
    e.type = down ? host::EventType::KeyDown : host::EventType::KeyUp;
    e.key = vk;
    e.window = hosted::user32::NativeWindowOf(GetActiveWindow());
    return Inject(e);
}

// Runs until the queue is empty, so messages that handlers post meanwhile are taken and counted
// too.
int PumpMessages() {
    MSG msg;
    int n = 0;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
        ++n;
    }
    return n;
}

std::string Text(HWND dialog, int id) {
    // Longer text is cut to 255 characters and the terminator.
    char buffer[256];
    GetDlgItemTextA(dialog, id, buffer, sizeof buffer);
    return buffer;
}

bool SaveScreenshot(HWND window, const std::string& path) {
    return headless::SavePng(hosted::user32::NativeWindowOf(window), path);
}

Script::Script() = default;

Script::~Script() {
    // Without this a later tick would call into a destroyed script. A script that another one
    // replaced has already lost its timer in Start.
    if (running == this) {
        KillTimer(nullptr, timer_);
        running = nullptr;
    }
}

// Called when a step runs, not when it is queued, so it finds controls of dialogs opened by
// earlier steps. It notes a missing control itself; callers just skip their action on null.
HWND Script::Control(int id) {
    HWND active = GetActiveWindow();
    HWND control = active ? GetDlgItem(active, id) : nullptr;
    if (!control) {
        Fail("no control " + std::to_string(id) + " in the active window");
    }
    return control;
}

Script& Script::Click(int id) {
    steps_.push_back([this, id] {
        HWND c = Control(id);
        RECT r;
        // A client rectangle starts at 0, 0, so half of right and bottom is the centre: a 42 x 14
        // control is clicked at (21, 7).
        if (c && (!GetClientRect(c, &r) || !ClickWindow(c, r.right / 2, r.bottom / 2))) {
            Fail("control " + std::to_string(id) + " is not on the screen");
        }
    });
    return *this;
}

Script& Script::ClickAt(int id, int x, int y) {
    steps_.push_back([this, id, x, y] {
        HWND c = Control(id);
        if (c && !ClickWindow(c, x, y)) {
            Fail("control " + std::to_string(id) + " is not on the screen");
        }
    });
    return *this;
}

Script& Script::Press(int id, int x, int y) {
    steps_.push_back([this, id, x, y] {
        HWND c = Control(id);
        if (c) {
            MouseEvent(c, x, y, static_cast<int>(host::EventType::MouseMove));
            MouseEvent(c, x, y, static_cast<int>(host::EventType::MouseDown));
        }
    });
    return *this;
}

Script& Script::Move(int id, int x, int y) {
    steps_.push_back([this, id, x, y] {
        if (HWND c = Control(id)) {
            MouseEvent(c, x, y, static_cast<int>(host::EventType::MouseMove));
        }
    });
    return *this;
}

Script& Script::Release(int id, int x, int y) {
    steps_.push_back([this, id, x, y] {
        if (HWND c = Control(id)) {
            // Moves to the final point first, so the control sees the drag arrive there before the
            // button goes up.
            MouseEvent(c, x, y, static_cast<int>(host::EventType::MouseMove));
            MouseEvent(c, x, y, static_cast<int>(host::EventType::MouseUp));
        }
    });
    return *this;
}

Script& Script::ClickMenuTitle(int index) {
    steps_.push_back([this, index] {
        HWND top = GetActiveWindow();
        RECT r;
        if (!top || !hosted::user32::MenuBarItemRect(top, index, &r)) {
            Fail("no menu bar item " + std::to_string(index));
            return;
        }
        // Frame coordinates: the bar lies above the client area.
        Window* w = FindRecord(top);
        const POINT at = Centre(r);
        // The rectangle is in frame coordinates but ClickWindow takes client points, so the
        // frame's share is taken off. With nonClient.left 4 and top 45, frame point (30, 35)
        // becomes (26, -10), above the client area.
        ClickWindow(top, at.x - w->nonClient.left, at.y - w->nonClient.top);
    });
    return *this;
}

Script& Script::ClickMenu(UINT command) {
    // Two steps, because the pop-up opens only after the loop has handled the click on its title.
    steps_.push_back([this, command] {
        HWND top = GetActiveWindow();
        const int index = hosted::user32::PopupIndexOf(GetMenu(top), command);
        if (index < 0) {
            Fail("no pop-up menu holds command " + std::to_string(command));
            // RunNext has already removed the running step, so the front of the queue is this
            // call's second half.
            steps_.pop_front();  // the click on the item cannot follow
            return;
        }
        RECT r;
        Window* w = FindRecord(top);
        if (hosted::user32::MenuBarItemRect(top, index, &r)) {
            const POINT at = Centre(r);
            ClickWindow(top, at.x - w->nonClient.left, at.y - w->nonClient.top);
        }
    });
    steps_.push_back([this, command] {
        HWND popup = hosted::user32::OpenPopupOf(GetActiveWindow());
        RECT r;
        const int item = hosted::user32::PopupItemOf(popup, command);
        if (item < 0 || !hosted::user32::PopupItemRect(popup, item, &r)) {
            Fail("no open pop-up menu item for command " + std::to_string(command));
            return;
        }
        const POINT at = Centre(r);
        ClickWindow(popup, at.x, at.y);
    });
    return *this;
}

Script& Script::Type(const std::string& text) {
    steps_.push_back([this, text] {
        // All characters are injected within one step. The first that has no key stops the rest,
        // but those before it are already queued.
        for (char c : text) {
            int vk;
            bool shift;
            if (!KeyFor(c, &vk, &shift)) {
                Fail(std::string("cannot type '") + c + "'");
                return;
            }
            KeyStroke(vk, shift);
        }
    });
    return *this;
}

Script& Script::Key(int vk, bool shift) {
    steps_.push_back([vk, shift] { KeyStroke(vk, shift); });
    return *this;
}

Script& Script::AltKey(int vk) {
    steps_.push_back([vk] {
        KeyEvent(VK_MENU, true);
        KeyStroke(vk, false);
        KeyEvent(VK_MENU, false);
    });
    return *this;
}

Script& Script::Focus(int id) {
    steps_.push_back([this, id] {
        if (HWND c = Control(id)) {
            // Sent directly rather than injected, so the focus moves within this step. TRUE says
            // that wParam is a control's handle.
            SendMessageA(GetActiveWindow(), WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(c), TRUE);
        }
    });
    return *this;
}

Script& Script::Close() {
    steps_.push_back([this] {
        host::Event e;
        e.type = host::EventType::Close;
        e.window = hosted::user32::NativeWindowOf(GetActiveWindow());
        if (!e.window || !Inject(e)) {
            Fail("no active window to close");
        }
    });
    return *this;
}

Script& Script::Wait(uint32_t ms) {
    steps_.push_back([this, ms] { waitMs_ = ms; });
    return *this;
}

Script& Script::Then(std::function<void(HWND)> check) {
    // The window passed on is null when none is active.
    steps_.push_back([check] { check(GetActiveWindow()); });
    return *this;
}

void Script::Start() {
    // A script replaced here keeps its remaining steps but gets no more ticks.
    if (running && running != this) {
        KillTimer(nullptr, running->timer_);
    }
    running = this;
    timer_ = SetTimer(nullptr, 0, kStepMs, &Script::Tick);
}

// A timer callback carries no pointer of the caller's, hence the static running.
void CALLBACK Script::Tick(HWND, UINT, UINT_PTR, DWORD) {
    if (running) {
        running->RunNext();
    }
}

void Script::RunNext() {
    if (waitMs_ > 0) {
        // Counts down by whole ticks: Wait(50) goes 50, 30, 10, 0, and the next step runs on the
        // fourth tick.
        waitMs_ = waitMs_ > kStepMs ? waitMs_ - kStepMs : 0;
        return;
    }
    if (!steps_.empty()) {
        std::function<void()> step = std::move(steps_.front());
        // Removed before it runs, since a step may change the queue or run a loop that ticks
        // again; otherwise the same step could start twice. Finished() is thus already true during
        // the last step.
        steps_.pop_front();
        step();
        return;
    }
    // Every step ran: a dialog that is still open after a while is given up on.
    idleMs_ += kStepMs;
    HWND active = GetActiveWindow();
    // Reached after 500 idle ticks of 20 ms. The timer stays armed after the last step so that
    // this can happen.
    if (idleMs_ >= kGiveUpMs && hosted::user32::DialogStateOf(active)) {
        Fail("the dialog was still open after the last step");
        idleMs_ = 0;
        EndDialog(active, -2);
        // Posted, not sent, so that it waits for whichever loop is running to take it.
        PostMessageA(active, WM_CLOSE, 0, 0);
    }
}

}  // namespace dialog_test
