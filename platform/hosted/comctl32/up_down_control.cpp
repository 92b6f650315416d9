// The up-down control: buddy, range, position, arrows and their reports.
#include "comctl32/up_down_control.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "commctrl.h"
#include "user32/controls/control_support.h"
#include "user32/controls/win95_painter.h"
#include "user32/dialogs/dialog_manager.h"
#include "user32/window_manager.h"

namespace hosted::comctl32 {
namespace {

using user32::FindRecord;
using user32::Window;

// Runs an up-down control as a window procedure whose state hangs on the window record. Mouse
// presses, the repeat timer and arrow keys all end in Step, which takes over the number typed in
// the buddy, moves the position by one, writes it back and reports to the parent as a scroll
// message. The state exists only from WM_NCCREATE on, so most helpers look it up again and give up
// when it is gone. SetFocus and the reports run other windows' code, so a state pointer should be
// fetched anew after them.
constexpr UINT_PTR kRepeatTimer = 1;
constexpr UINT kFirstRepeatMs = 400;  // before a held arrow repeats
constexpr UINT kRepeatMs = 100;

enum class Arrow { None, Up, Down };

// With the starting range of 100 to 0 the up arrow counts down, because up means toward `upper`,
// whichever number is larger.
struct UpDownState : user32::WindowExtension {
    int lower = 100;  // the "minimum" (nLower) and "maximum" (nUpper) of Windows' up-down
    int upper = 0;
    int pos = 0;
    HWND buddy = nullptr;
    // `pressed` remembers the arrow the button went down on until it is released, while `over`
    // tells whether the pointer is still on it. The arrow looks pushed and repeats only when both
    // hold.
    Arrow pressed = Arrow::None;
    bool over = false;
};

UpDownState* StateOf(HWND hwnd) {
    return user32::ExtensionOf<UpDownState>(hwnd);
}

bool Horizontal(const Window* w) {
    return (w->style & UDS_HORZ) != 0;
}

// The range may run backwards, and std::clamp needs its lower bound first, so clamping uses Low
// and High instead of the fields.
int Low(const UpDownState* s) {
    return std::min(s->lower, s->upper);
}
int High(const UpDownState* s) {
    return std::max(s->lower, s->upper);
}

// The arrow under a client point: the upper (right) half steps up.
Arrow ArrowAt(const Window* w, POINT p) {
    // While the mouse is captured, points outside the window arrive too, with negative or too
    // large coordinates; they hit no arrow.
    if (p.x < 0 || p.y < 0 || p.x >= w->Width() || p.y >= w->Height()) {
        return Arrow::None;
    }
    if (Horizontal(w)) {
        return p.x >= w->Width() / 2 ? Arrow::Up : Arrow::Down;
    }
    return p.y < w->Height() / 2 ? Arrow::Up : Arrow::Down;
}

bool BuddyIsEdit(HWND buddy) {
    // A class name too long for the buffer is cut off, but what is left still can't equal "EDIT".
    char name[16];
    return buddy && GetClassNameA(buddy, name, sizeof name) && std::string(name) == "EDIT";
}

// UDS_SETBUDDYINT: the position follows the buddy's text when it holds a number.
void ReadBuddy(HWND hwnd, UpDownState* s) {
    Window* w = FindRecord(hwnd);
    if (!w || !(w->style & UDS_SETBUDDYINT) || !FindRecord(s->buddy)) {
        return;
    }
    char text[64];
    GetWindowTextA(s->buddy, text, sizeof text);
    // Commas are dropped as thousands separators, so "1,234" reads as 1234.
    std::string digits;
    for (const char* p = text; *p; ++p) {
        if (*p != ',') {
            digits += *p;
        }
    }
    char* end = nullptr;
    const long value = std::strtol(digits.c_str(), &end, 10);
    // The whole text has to be a number. An empty buddy or "12a" leaves the position as it was.
    if (!digits.empty() && end && *end == '\0') {
        // Clamping as a long comes before the cast, so a huge number ends at the limit and isn't
        // cut down to some other int.
        s->pos = static_cast<int>(std::clamp<long>(value, Low(s), High(s)));
    }
}

void WriteBuddy(HWND hwnd, const UpDownState* s) {
    Window* w = FindRecord(hwnd);
    if (w && (w->style & UDS_SETBUDDYINT) && FindRecord(s->buddy)) {
        char text[16];
        std::snprintf(text, sizeof text, "%d", s->pos);
        SetWindowTextA(s->buddy, text);
    }
}

void Report(HWND hwnd, int code, int pos) {
    Window* w = FindRecord(hwnd);
    if (w && w->parent) {
        // The position travels in the upper 16 bits of wParam, so only its low 16 bits arrive; the
        // window handle tells the parent which control is reporting.
        SendMessageA(w->parent, Horizontal(w) ? WM_HSCROLL : WM_VSCROLL,
                     MAKEWPARAM(code, static_cast<WORD>(pos)), reinterpret_cast<LPARAM>(hwnd));
    }
}

// One step toward the maximum (up) or the minimum (down); the report goes out even when the
// position stays at a limit.
void Step(HWND hwnd, Arrow arrow) {
    UpDownState* s = StateOf(hwnd);
    Window* w = FindRecord(hwnd);
    if (!s || !w) {
        return;
    }
    // Picks up what the user has typed since the last step, so an arrow continues from the number
    // on show.
    ReadBuddy(hwnd, s);
    // The step goes toward a limit and not simply plus or minus one. With `upper` 0, `lower` 100
    // and the position at 5, the up arrow gives a delta of -1 and the position becomes 4.
    const int toward = arrow == Arrow::Up ? s->upper : s->lower;
    const int delta = toward > s->pos ? 1 : toward < s->pos ? -1 : 0;
    if (delta != 0) {
        s->pos += delta;
    } else if ((w->style & UDS_WRAP) && s->lower != s->upper) {
        s->pos = arrow == Arrow::Up ? s->lower : s->upper;  // past a limit to the other end
    }
    WriteBuddy(hwnd, s);
    Report(hwnd, SB_THUMBPOSITION, s->pos);
}

// Narrows the buddy and puts the up-down beside it (UDS_ALIGNRIGHT / UDS_ALIGNLEFT).
void Align(HWND hwnd, UpDownState* s) {
    Window* w = FindRecord(hwnd);
    Window* buddy = FindRecord(s->buddy);
    // Both frames are used in one calculation, which works only when the two windows have the same
    // parent.
    if (!w || !buddy || buddy->parent != w->parent ||
        !(w->style & (UDS_ALIGNRIGHT | UDS_ALIGNLEFT))) {
        return;
    }
    // Taken as a copy, because moving the buddy is expected to change its frame before the second
    // move uses it.
    const RECT b = buddy->frame;
    // Never wider than the buddy, so the width left for it can't go below zero. With a buddy from
    // 100 to 160 and a control 16 wide, right alignment leaves the buddy 100 to 144 and puts the
    // control at 144 to 160.
    const int width = std::min<int>(w->FrameWidth(), b.right - b.left);
    const int height = b.bottom - b.top;
    if (w->style & UDS_ALIGNLEFT) {
        MoveWindow(s->buddy, b.left + width, b.top, b.right - b.left - width, height, TRUE);
        MoveWindow(hwnd, b.left, b.top, width, height, TRUE);
    } else {
        MoveWindow(s->buddy, b.left, b.top, b.right - b.left - width, height, TRUE);
        MoveWindow(hwnd, b.right - width, b.top, width, height, TRUE);
    }
}

HWND SetBuddy(HWND hwnd, HWND buddy) {
    UpDownState* s = StateOf(hwnd);
    if (!s) {
        return nullptr;
    }
    HWND former = s->buddy;
    // A handle without a window record clears the buddy, and Align then moves nothing.
    s->buddy = FindRecord(buddy) ? buddy : nullptr;
    Align(hwnd, s);
    return former;
}

// The control before this one in the z-order (UDS_AUTOBUDDY).
HWND PrecedingControl(HWND hwnd) {
    Window* w = FindRecord(hwnd);
    Window* parent = w ? FindRecord(w->parent) : nullptr;
    if (!parent) {
        return nullptr;
    }
    HWND before = nullptr;
    // Remembers the latest dialog control passed on the way to this window; as the first one in
    // the list it gets no buddy.
    for (HWND h : parent->children) {
        if (h == hwnd) {
            return before;
        }
        if (user32::IsDialogControl(h)) {
            before = h;
        }
    }
    return nullptr;
}

void Paint(HWND hwnd, HDC dc) {
    Window* w = FindRecord(hwnd);
    UpDownState* s = StateOf(hwnd);
    if (!w || !s) {
        return;
    }
    user32::Win95Painter paint(dc);
    const int width = w->Width();
    const int height = w->Height();
    const bool horizontal = Horizontal(w);
    // Split at the same half as ArrowAt, so the arrow that looks pushed is the one that was hit.
    const RECT first = horizontal ? RECT{0, 0, width / 2, height} : RECT{0, 0, width, height / 2};
    const RECT second =
        horizontal ? RECT{width / 2, 0, width, height} : RECT{0, height / 2, width, height};
    using Glyph = user32::Win95Painter::Arrow;
    struct Button {
        RECT r;
        Arrow arrow;
        Glyph glyph;
    };
    const Button buttons[] = {
        {first, horizontal ? Arrow::Down : Arrow::Up, horizontal ? Glyph::Left : Glyph::Up},
        {second, horizontal ? Arrow::Up : Arrow::Down, horizontal ? Glyph::Right : Glyph::Down},
    };
    for (const Button& b : buttons) {
        const bool pushed = s->pressed == b.arrow && s->over;
        paint.Fill(b.r, COLOR_BTNFACE);
        if (pushed) {
            paint.PushedEdge(b.r);
        } else {
            paint.RaisedEdge(b.r);
        }
        // The glyph moves one pixel right and down with the pushed face.
        paint.ArrowGlyph(pushed ? user32::Offset(b.r, 1, 1) : b.r, b.glyph,
                         !(w->style & WS_DISABLED));
    }
}

void Redraw(HWND hwnd) {
    InvalidateRect(hwnd, nullptr, FALSE);
}

LRESULT Mouse(HWND hwnd, UINT msg, LPARAM lParam) {
    Window* w = FindRecord(hwnd);
    UpDownState* s = StateOf(hwnd);
    if (!w || !s) {
        return 0;
    }
    const Arrow at = ArrowAt(w, user32::MousePoint(lParam));
    switch (msg) {
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            if (at == Arrow::None) {
                return 0;
            }
            if (BuddyIsEdit(s->buddy) && GetFocus() != s->buddy) {
                SetFocus(s->buddy);  // clicking the arrows edits the buddy's value
                // Changing the focus sends messages, and their handlers may destroy this window,
                // so the state is looked up again before it is used.
                if (!(s = StateOf(hwnd))) {
                    return 0;
                }
            }
            s->pressed = at;
            s->over = true;
            SetCapture(hwnd);
            Redraw(hwnd);
            SetTimer(hwnd, kRepeatTimer, kFirstRepeatMs, nullptr);
            // Comes last because the report runs the parent's code; the press, the capture and the
            // timer are already in place, and the state isn't touched afterwards.
            Step(hwnd, at);
            return 0;
        case WM_MOUSEMOVE:
            // Redraws only when the pointer crosses the edge of the pressed arrow, not on every
            // move.
            if (s->pressed != Arrow::None && (at == s->pressed) != s->over) {
                s->over = at == s->pressed;
                Redraw(hwnd);
            }
            return 0;
        case WM_LBUTTONUP:
            if (s->pressed != Arrow::None) {
                s->pressed = Arrow::None;
                s->over = false;
                KillTimer(hwnd, kRepeatTimer);
                if (GetCapture() == hwnd) {
                    ReleaseCapture();
                }
                Redraw(hwnd);
                Report(hwnd, SB_ENDSCROLL, s->pos);
            }
            return 0;
        default:
            return 0;
    }
}

LRESULT CALLBACK UpDownProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    Window* w = FindRecord(hwnd);
    if (!w) {
        return 0;
    }
    if (msg == WM_NCCREATE) {
        // Created with the first message that needs it; until then the check below sends messages
        // to the default procedure.
        w->extension = std::make_unique<UpDownState>();
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
    UpDownState* s = StateOf(hwnd);
    if (!s) {
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
    if (user32::IsMouseMessage(msg)) {
        return Mouse(hwnd, msg, lParam);
    }
    switch (msg) {
        case WM_CREATE:
            if (w->style & UDS_AUTOBUDDY) {
                SetBuddy(hwnd, PrecedingControl(hwnd));
            }
            return 0;
        case WM_ERASEBKGND:
            // Claims the background as erased, since Paint fills both halves; erasing first would
            // only flicker.
            return 1;
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(hwnd, &ps);
            Paint(hwnd, dc);
            EndPaint(hwnd, &ps);
            return 0;
        }
        case WM_TIMER:
            if (wParam == kRepeatTimer) {
                // Setting a timer with the same id replaces it, so the first wait of 400 ms turns
                // into steps every 100 ms. It keeps running while the pointer is off the arrow,
                // and stepping resumes when the pointer returns.
                SetTimer(hwnd, kRepeatTimer, kRepeatMs, nullptr);
                if (s->pressed != Arrow::None && s->over) {
                    Step(hwnd, s->pressed);
                }
            }
            return 0;
        case WM_KEYDOWN:
            // The dialog gets the key first; only a key it doesn't take moves the position.
            if (!user32::ForwardDialogKey(hwnd, wParam)) {
                if (wParam == VK_UP || wParam == VK_RIGHT) {
                    Step(hwnd, Arrow::Up);
                } else if (wParam == VK_DOWN || wParam == VK_LEFT) {
                    Step(hwnd, Arrow::Down);
                }
            }
            return 0;
        case WM_ENABLE:
            Redraw(hwnd);
            return 0;
        case UDM_SETRANGE:
            // The upper limit is in the low word and the lower limit in the high word. The casts
            // to SHORT keep the sign, so a word of FFFB is -5 and not 65531.
            s->upper = static_cast<SHORT>(LOWORD(lParam));
            s->lower = static_cast<SHORT>(HIWORD(lParam));
            // The position is pulled into the new range, but the buddy's text stays as it is until
            // the next write.
            s->pos = std::clamp(s->pos, Low(s), High(s));
            return 0;
        case UDM_GETRANGE:
            return MAKELONG(s->upper, s->lower);
        case UDM_SETPOS: {
            const int former = s->pos;
            s->pos = std::clamp<int>(static_cast<SHORT>(LOWORD(lParam)), Low(s), High(s));
            WriteBuddy(hwnd, s);
            return former;
        }
        case UDM_GETPOS:
            // The buddy may have been edited since the last step, so its text is read before
            // answering.
            ReadBuddy(hwnd, s);
            return MAKELONG(s->pos, 0);
        case UDM_SETBUDDY:
            return reinterpret_cast<LRESULT>(SetBuddy(hwnd, reinterpret_cast<HWND>(wParam)));
        case UDM_GETBUDDY:
            return reinterpret_cast<LRESULT>(s->buddy);
        default:
            break;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

}  // namespace

void RegisterUpDownClass() {
    WNDCLASSA wc{};
    wc.lpfnWndProc = UpDownProc;
    wc.lpszClassName = UPDOWN_CLASSA;
    user32::RegisterSystemClass(wc);
}

}  // namespace hosted::comctl32

// The class has already been registered at start-up by the constant below, so this call registers
// it again.
void WINAPI InitCommonControls() {
    hosted::comctl32::RegisterUpDownClass();
}

namespace {

// As with the library loaded at start-up, a program that links the common controls has the
// class before it calls anything.
const bool registered = (hosted::comctl32::RegisterUpDownClass(), true);

}  // namespace
