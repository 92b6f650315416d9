// Host input turned into window messages: keys to the focus window (or the active window),
// mouse events to the window under the pointer (or the capture window), close requests as
// WM_CLOSE, resizes as WM_SIZE. Also the key state, the cursor position and TranslateMessage.
#include <cstring>
#include <vector>

#include "gdi32/pixel_store.h"
#include "host.h"
#include "hosted_reset.h"
#include "user32/window_manager.h"
#include "winmm/clock.h"

namespace hosted::user32 {
namespace {

constexpr LPARAM kAltContext = LPARAM{1} << 29;
constexpr LPARAM kWasDown = LPARAM{1} << 30;
constexpr LPARAM kReleased = static_cast<LPARAM>(uint32_t{1} << 31);

struct InputState {
    bool down[256] = {};     // as the host reported it
    bool current[256] = {};  // as of the last key message taken from the queue
    bool toggled[256] = {};
    POINT cursor{0, 0};
    int buttons = 0;  // MK_LBUTTON | MK_RBUTTON | MK_MBUTTON
};

InputState& TheInput() {
    static auto* state = new InputState;  // never destroyed
    return *state;
}

void ResetInput() {
    TheInput() = InputState();
}

ResetRegistrar registrar(&ResetInput);

Window* TopLevelByNative(host::NativeId native) {
    if (!native) {
        return nullptr;
    }
    for (HWND h : TopLevelWindows()) {
        Window* w = FindRecord(h);
        if (w && w->native == native) {
            return w;
        }
    }
    return nullptr;
}

void Post(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    MSG msg{};
    msg.hwnd = hwnd;
    msg.message = message;
    msg.wParam = wParam;
    msg.lParam = lParam;
    msg.time = clock::Now();
    msg.pt = TheInput().cursor;
    PostToQueue(msg, false);
}

WPARAM MouseKeys() {
    const InputState& in = TheInput();
    WPARAM keys = static_cast<WPARAM>(in.buttons);
    if (in.down[VK_SHIFT]) {
        keys |= MK_SHIFT;
    }
    if (in.down[VK_CONTROL]) {
        keys |= MK_CONTROL;
    }
    return keys;
}

void Key(const host::Event& e) {
    InputState& in = TheInput();
    const int vk = e.key & 0xFF;
    const bool press = e.type == host::EventType::KeyDown;
    const bool wasDown = in.down[vk];
    in.down[vk] = press;
    HWND target = GetFocus() ? GetFocus() : GetActiveWindow();
    Window* w = FindRecord(target);
    Window* top = TopLevelOf(w);
    if (!w || !top || (top->style & WS_DISABLED)) {
        return;
    }
    const bool alt = in.down[VK_MENU];
    const bool system = alt || vk == VK_MENU;
    LPARAM lParam = 1 | (alt ? kAltContext : 0);
    if (press) {
        lParam |= wasDown ? kWasDown : 0;
        Post(target, system ? WM_SYSKEYDOWN : WM_KEYDOWN, vk, lParam);
    } else {
        lParam |= kWasDown | kReleased;
        Post(target, system ? WM_SYSKEYUP : WM_KEYUP, vk, lParam);
    }
}

UINT ButtonMessage(int button, bool press) {
    switch (button) {
        case 2:
            return press ? WM_MBUTTONDOWN : WM_MBUTTONUP;
        case 3:
            return press ? WM_RBUTTONDOWN : WM_RBUTTONUP;
        default:
            return press ? WM_LBUTTONDOWN : WM_LBUTTONUP;
    }
}

int ButtonFlag(int button) {
    return button == 2 ? MK_MBUTTON : button == 3 ? MK_RBUTTON : MK_LBUTTON;
}

// The pointer is over a top-level window's frame: WM_NCHITTEST decides, and anything but the
// client area gets the non-client messages (left button only), in screen coordinates.
void NonClientMouse(Window* top, const host::Event& e) {
    const POINT at = TheInput().cursor;
    const LPARAM where = MAKELPARAM(at.x, at.y);
    HWND hwnd = top->handle;
    LRESULT hit = Send(hwnd, WM_NCHITTEST, 0, where);
    if (hit == HTCLIENT || hit == HTNOWHERE || !FindRecord(hwnd)) {
        return;
    }
    if (e.type == host::EventType::MouseMove) {
        Post(hwnd, WM_NCMOUSEMOVE, static_cast<WPARAM>(hit), where);
    } else if (e.button == 1) {
        Post(hwnd, e.type == host::EventType::MouseDown ? WM_NCLBUTTONDOWN : WM_NCLBUTTONUP,
             static_cast<WPARAM>(hit), where);
    }
}

void Mouse(const host::Event& e) {
    InputState& in = TheInput();
    Window* top = TopLevelByNative(e.window);
    if (!top || top->foreign) {
        return;
    }
    in.cursor = POINT{top->frame.left + e.x, top->frame.top + e.y};
    if (e.type == host::EventType::MouseDown) {
        in.buttons |= ButtonFlag(e.button);
    } else if (e.type == host::EventType::MouseUp) {
        in.buttons &= ~ButtonFlag(e.button);
    }
    if (top->style & WS_DISABLED) {
        return;  // a window under a modal dialog takes no mouse input
    }
    if (e.type == host::EventType::MouseDown && GetActiveWindow() != top->handle) {
        Activate(top->handle);
    }
    Window* target = nullptr;
    POINT pt{e.x - top->nonClient.left, e.y - top->nonClient.top};
    if (Window* capture = FindRecord(GetCapture())) {
        POINT origin = ScreenOrigin(capture);
        pt = POINT{in.cursor.x - origin.x, in.cursor.y - origin.y};
        target = capture;
    } else if ((top = FindRecord(top->handle))) {
        if (pt.x < 0 || pt.y < 0 || pt.x >= top->Width() || pt.y >= top->Height()) {
            NonClientMouse(top, e);
            return;
        }
        target = ChildAtPoint(top, &pt);
        if (target->style & WS_DISABLED) {
            return;
        }
    }
    if (!target) {
        return;
    }
    LPARAM where = MAKELPARAM(pt.x, pt.y);
    if (e.type == host::EventType::MouseMove) {
        Post(target->handle, WM_MOUSEMOVE, MouseKeys(), where);
    } else {
        Post(target->handle, ButtonMessage(e.button, e.type == host::EventType::MouseDown),
             MouseKeys(), where);
    }
}

void Translate(const host::Event& e) {
    Window* top = TopLevelByNative(e.window);
    switch (e.type) {
        case host::EventType::Quit: {
            // The session ends: every shown window is asked to close. Of a wrapped foreign
            // window, which is not ours to close, the windows drawing into it are asked.
            bool any = false;
            for (HWND h : TopLevelWindows()) {
                Window* w = FindRecord(h);
                if (!w || !(w->style & WS_VISIBLE) || (w->style & WS_DISABLED)) {
                    continue;
                }
                for (HWND target : w->foreign ? w->children : std::vector<HWND>{h}) {
                    Post(target, WM_CLOSE, 0, 0);
                    any = true;
                }
            }
            if (!any) {
                PostQuitMessage(0);
            }
            break;
        }
        case host::EventType::Close:
            if (top && top->foreign) {
                // Another program's window has gone: the windows drawing into it go with it,
                // as children do when their parent is destroyed.
                DestroyWindow(top->handle);
            } else if (top && !(top->style & WS_DISABLED)) {
                Post(top->handle, WM_CLOSE, 0, 0);
            }
            break;
        case host::EventType::Resized:
            if (top) {
                ApplyTopLevelSize(top->handle, e.x, e.y);
            }
            break;
        case host::EventType::Exposed:
            if (top && top->store) {
                top->store->PresentAll();
            }
            break;
        case host::EventType::KeyDown:
        case host::EventType::KeyUp:
            Key(e);
            break;
        case host::EventType::MouseMove:
        case host::EventType::MouseDown:
        case host::EventType::MouseUp:
            Mouse(e);
            break;
        case host::EventType::FocusGained:
            if (top && !(top->style & WS_DISABLED) && GetActiveWindow() != top->handle) {
                Activate(top->handle);
            }
            break;
        default:
            break;  // typed text comes from TranslateMessage; focus loss changes nothing
    }
}

// The character a key makes with the current shift state (US layout); 0 for none.
int CharFor(int vk) {
    const InputState& in = TheInput();
    const bool shift = in.current[VK_SHIFT];
    if (in.current[VK_CONTROL]) {
        return vk >= 'A' && vk <= 'Z' ? vk - 'A' + 1 : 0;
    }
    if (vk >= 'A' && vk <= 'Z') {
        return shift != in.toggled[0x14] ? vk : vk + ('a' - 'A');  // 0x14: VK_CAPITAL
    }
    if (vk >= '0' && vk <= '9') {
        return shift ? ")!@#$%^&*("[vk - '0'] : vk;
    }
    if (vk >= 0x60 && vk <= 0x69) {
        return '0' + (vk - 0x60);
    }
    struct Pair {
        int vk;
        char plain;
        char shifted;
    };
    static const Pair kKeys[] = {
        {VK_SPACE, ' ', ' '}, {VK_RETURN, '\r', '\r'}, {VK_BACK, '\b', '\b'}, {VK_TAB, '\t', '\t'},
        {VK_ESCAPE, 27, 27},  {0x6A, '*', '*'},        {0x6B, '+', '+'},      {0x6D, '-', '-'},
        {0x6E, '.', '.'},     {0x6F, '/', '/'},        {0xBA, ';', ':'},      {0xBB, '=', '+'},
        {0xBC, ',', '<'},     {0xBD, '-', '_'},        {0xBE, '.', '>'},      {0xBF, '/', '?'},
        {0xC0, '`', '~'},     {0xDB, '[', '{'},        {0xDC, '\\', '|'},     {0xDD, ']', '}'},
        {0xDE, '\'', '"'},
    };
    for (const Pair& k : kKeys) {
        if (k.vk == vk) {
            return shift ? k.shifted : k.plain;
        }
    }
    return 0;
}

}  // namespace

void PumpHostEvents() {
    if (!host::Installed()) {
        return;
    }
    host::Event e;
    while (host::Current().PollEvent(&e)) {
        Translate(e);
    }
}

void NoteRetrieved(const MSG& msg) {
    InputState& in = TheInput();
    const int vk = static_cast<int>(msg.wParam & 0xFF);
    switch (msg.message) {
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
            if (!in.current[vk]) {
                in.toggled[vk] = !in.toggled[vk];
            }
            in.current[vk] = true;
            break;
        case WM_KEYUP:
        case WM_SYSKEYUP:
            in.current[vk] = false;
            break;
        default:
            break;
    }
}

POINT CursorPosition() {
    return TheInput().cursor;
}

}  // namespace hosted::user32

using namespace hosted::user32;

BOOL WINAPI TranslateMessage(const MSG* msg) {
    if (!msg) {
        return FALSE;
    }
    switch (msg->message) {
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN: {
            int ch = CharFor(static_cast<int>(msg->wParam & 0xFF));
            if (ch) {
                MSG c = *msg;
                c.message = msg->message == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR;
                c.wParam = static_cast<WPARAM>(ch);
                // First in the queue: the character belongs right after its key.
                PostToQueue(c, true);
            }
            return TRUE;
        }
        case WM_KEYUP:
        case WM_SYSKEYUP:
            return TRUE;
        default:
            return FALSE;
    }
}

SHORT WINAPI GetKeyState(int virtKey) {
    const auto& in = TheInput();
    int vk = virtKey & 0xFF;
    bool down = in.current[vk];
    // The left and right shift keys answer as the shift key.
    if (vk == 0xA0 || vk == 0xA1) {
        down = down || in.current[VK_SHIFT];
    }
    return static_cast<SHORT>((down ? 0x8000 : 0) | (in.toggled[vk] ? 1 : 0));
}

BOOL WINAPI GetCursorPos(LPPOINT point) {
    if (!point) {
        return FALSE;
    }
    *point = CursorPosition();
    return TRUE;
}
