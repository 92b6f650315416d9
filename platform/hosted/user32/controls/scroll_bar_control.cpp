// The scroll bar control: geometry, painting, mouse and keyboard, SBM_* and the SB_CTL
// scroll functions.
#include "user32/controls/scroll_bar_control.h"

#include <algorithm>

#include "user32/controls/control_support.h"
#include "user32/controls/win95_painter.h"
#include "user32/dialogs/dialog_manager.h"
#include "user32/window_manager.h"

namespace hosted::user32 {
namespace {

// Runs a scroll bar as a window class whose state hangs on the window record. Each paint and mouse
// event measures the bar afresh from the window's size and that state, so no layout is stored.
// Presses, drags, timer ticks and keys become WM_HSCROLL or WM_VSCROLL messages to the parent. The
// control does not change its own position in answer to them: the parent has to do so with
// SBM_SETPOS or SetScrollPos. Those reports are sent synchronously, so the parent's code may run,
// and call back into the control, before they return.
constexpr UINT_PTR kRepeatTimer = 1;
constexpr UINT kFirstRepeatMs = 300;  // before a held arrow or page area repeats
constexpr UINT kRepeatMs = 50;

// Listed in the order in which the parts lie along the bar. None also stands for "no button held"
// in ScrollState::pressed.
enum class Part { None, LineBack, PageBack, Thumb, PageForward, LineForward };

// During a drag `pos` keeps its value while `dragStart` and `dragPos` follow the pointer, so the
// thumb can move even if the parent does not answer. The drag fields mean something only while
// `pressed` is Thumb.
struct ScrollState : WindowExtension {
    int min = 0;
    int max = 100;
    int pos = 0;
    Part pressed = Part::None;  // the part the left button went down on
    bool over = false;          // the pointer is still over it
    int along = 0;              // the pointer's last position along the bar
    int dragStart = 0;          // the thumb's leading edge while dragged (pixels)
    int dragOffset = 0;         // the pointer's distance from that edge
    int dragPos = 0;            // the position under the dragged thumb
};

ScrollState* StateOf(HWND hwnd) {
    return ExtensionOf<ScrollState>(hwnd);
}

// Lengths along the bar: the arrows at both ends, the thumb between them.
struct Geometry {
    bool vertical = false;
    int length = 0;   // along the bar
    int breadth = 0;  // across it
    int arrow = 0;
    int thumb = 0;  // 0: no thumb
    int track = 0;  // travel of the thumb's leading edge
    int thumbStart = 0;

    // Turns a stretch along the bar into a rectangle over its full breadth, so the painting code
    // needs no separate vertical case.
    RECT Span(int from, int to) const {
        return vertical ? RECT{0, from, breadth, to} : RECT{from, 0, to, breadth};
    }
};

int Range(const ScrollState* s) {
    return s->max - s->min;
}

// A horizontal bar of 116 by 16 has arrows of 16, room 84, a thumb of 16 and a track of 68. At
// position 50 of 0 to 100 the offset is 50 * 68 / 100 = 34, so the thumb starts at 50.
Geometry Measure(const Window* w, const ScrollState* s) {
    Geometry g;
    g.vertical = (w->style & SBS_VERT) != 0;
    g.length = g.vertical ? w->Height() : w->Width();
    g.breadth = g.vertical ? w->Width() : w->Height();
    // On a short bar the arrows share the length: 20 by 16 gives two arrows of 10 and no room for
    // a thumb.
    g.arrow = std::min(g.breadth, g.length / 2);
    const int room = g.length - 2 * g.arrow;
    // A disabled bar, an empty or reversed range, or too little room leaves `thumb` at 0. This
    // test also keeps the division below from dividing by zero.
    if (Range(s) > 0 && room >= g.arrow && !(w->style & WS_DISABLED)) {
        g.thumb = g.arrow;
        g.track = room - g.thumb;
        // Multiplied in 64 bits, because a large range times the track can exceed an int.
        const long long offset = static_cast<long long>(s->pos - s->min) * g.track / Range(s);
        g.thumbStart = g.arrow + static_cast<int>(offset);
        // A held thumb is shown where the pointer has taken it, not where `pos` would put it.
        if (s->pressed == Part::Thumb) {
            g.thumbStart = s->dragStart;
        }
    }
    return g;
}

// Only the coordinate along the bar counts, and each part includes its first pixel but not its
// end. In a bar 116 long with the thumb at 50, 16 to 49 page back, 50 to 65 are the thumb and 66
// to 99 page forward. The arrows are tested first, so they are found without a thumb too.
Part HitTest(const Geometry& g, int along) {
    if (along < g.arrow) {
        return Part::LineBack;
    }
    if (along >= g.length - g.arrow) {
        return Part::LineForward;
    }
    if (!g.thumb) {
        return Part::None;
    }
    if (along < g.thumbStart) {
        return Part::PageBack;
    }
    return along < g.thumbStart + g.thumb ? Part::Thumb : Part::PageForward;
}

int CodeOf(Part part) {
    switch (part) {
        case Part::LineBack:
            return SB_LINELEFT;
        case Part::PageBack:
            return SB_PAGELEFT;
        case Part::PageForward:
            return SB_PAGERIGHT;
        // Stands for LineForward; the callers sort out None and Thumb before they ask for a code.
        default:
            return SB_LINERIGHT;
    }
}

// Looks the window up anew on each call, so a second report in a row is dropped if the parent
// destroyed the control during the first. The position travels in the high word, which holds 16
// bits: 70000 arrives as 4464.
void Report(HWND hwnd, int code, int pos = 0) {
    Window* w = FindRecord(hwnd);
    if (!w || !w->parent) {
        return;
    }
    SendMessageA(w->parent, (w->style & SBS_VERT) ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(code, pos),
                 reinterpret_cast<LPARAM>(hwnd));
}

void PaintArrow(Win95Painter& paint, const RECT& r, Win95Painter::Arrow dir, bool pressed,
                bool enabled) {
    paint.Fill(r, COLOR_BTNFACE);
    RECT inside = pressed ? paint.PushedEdge(r) : paint.RaisedEdge(r);
    (void)inside;
    // The glyph moves one pixel right and down with the pressed look.
    paint.ArrowGlyph(pressed ? Offset(r, 1, 1) : r, dir, enabled);
}

void Paint(HWND hwnd, HDC dc) {
    Window* w = FindRecord(hwnd);
    ScrollState* s = StateOf(hwnd);
    if (!w || !s) {
        return;
    }
    Win95Painter paint(dc);
    const Geometry g = Measure(w, s);
    const bool enabled = !(w->style & WS_DISABLED) && Range(s) > 0;
    // A pressed part looks pressed only while the pointer is on it; dragging off lifts it without
    // ending the press.
    const bool held = s->over;
    using Arrow = Win95Painter::Arrow;
    PaintArrow(paint, g.Span(0, g.arrow), g.vertical ? Arrow::Up : Arrow::Left,
               held && s->pressed == Part::LineBack, enabled);
    PaintArrow(paint, g.Span(g.length - g.arrow, g.length), g.vertical ? Arrow::Down : Arrow::Right,
               held && s->pressed == Part::LineForward, enabled);
    const int trackFrom = g.arrow;
    const int trackTo = g.length - g.arrow;
    if (!g.thumb) {
        paint.Dither(g.Span(trackFrom, trackTo), COLOR_BTNHIGHLIGHT, COLOR_BTNFACE);
        return;
    }
    // The page areas; a held one is drawn dark.
    const bool backHeld = held && s->pressed == Part::PageBack;
    const bool forwardHeld = held && s->pressed == Part::PageForward;
    paint.Dither(g.Span(trackFrom, g.thumbStart), backHeld ? COLOR_3DDKSHADOW : COLOR_BTNHIGHLIGHT,
                 backHeld ? COLOR_BTNSHADOW : COLOR_BTNFACE);
    paint.Dither(g.Span(g.thumbStart + g.thumb, trackTo),
                 forwardHeld ? COLOR_3DDKSHADOW : COLOR_BTNHIGHLIGHT,
                 forwardHeld ? COLOR_BTNSHADOW : COLOR_BTNFACE);
    const RECT thumb = g.Span(g.thumbStart, g.thumbStart + g.thumb);
    paint.Fill(thumb, COLOR_BTNFACE);
    const RECT inside = paint.RaisedEdge(thumb);
    if (GetFocus() == hwnd) {
        paint.FocusRect(RECT{inside.left + 1, inside.top + 1, inside.right - 1, inside.bottom - 1});
    }
}

void Redraw(HWND hwnd) {
    // No erasing is needed, since Paint covers the whole bar with arrows, page areas and thumb.
    InvalidateRect(hwnd, nullptr, FALSE);
}

// Paints what is waiting in the control's window, parents first, so that a dialog face still
// to be painted does not cover the control afterwards.
void RedrawNow(HWND hwnd) {
    Redraw(hwnd);
    if (Window* top = TopLevelOf(FindRecord(hwnd))) {
        UpdateWindow(top->handle);
    }
}

int Along(const Geometry& g, LPARAM lParam) {
    const POINT p = MousePoint(lParam);
    return g.vertical ? p.y : p.x;
}

// The position under the thumb whose leading edge is at `start`.
int PositionAt(const Geometry& g, const ScrollState* s, int start) {
    // Without travel there is nothing to divide by, and the minimum is the answer.
    if (g.track <= 0) {
        return s->min;
    }
    // Adding half the track rounds to the nearest position. With track 68, arrow 16 and range 0 to
    // 100, a start of 70 gives (5400 + 34) / 68 = 79.
    const long long offset =
        (static_cast<long long>(start - g.arrow) * Range(s) + g.track / 2) / g.track;
    return std::clamp(s->min + static_cast<int>(offset), s->min, s->max);
}

void ButtonDown(HWND hwnd, Window* w, ScrollState* s, LPARAM lParam) {
    if ((w->style & WS_TABSTOP) && GetFocus() != hwnd) {
        SetFocus(hwnd);
        // SetFocus runs other window procedures, which may destroy this control, so both pointers
        // are fetched again before use.
        if (!(w = FindRecord(hwnd)) || !(s = StateOf(hwnd))) {
            return;
        }
    }
    const Geometry g = Measure(w, s);
    s->along = Along(g, lParam);
    const Part part = HitTest(g, s->along);
    // With an empty range even the arrows do nothing.
    if (part == Part::None || Range(s) <= 0) {
        return;
    }
    // The capture brings moves and the release here even when the pointer has left the control;
    // otherwise the press might never end.
    SetCapture(hwnd);
    s->pressed = part;
    s->over = true;
    if (part == Part::Thumb) {
        s->dragStart = g.thumbStart;
        // Keeps the grabbed point under the pointer: pressing at 55 on a thumb that starts at 50
        // stores 5, and moving to 75 puts the thumb at 70.
        s->dragOffset = s->along - g.thumbStart;
        s->dragPos = s->pos;
        Redraw(hwnd);
        return;
    }
    Redraw(hwnd);
    // The press itself scrolls once; the timer starts the repeats. The report stays last because
    // the parent may destroy the control in it, and `s` must not be touched afterwards.
    SetTimer(hwnd, kRepeatTimer, kFirstRepeatMs, nullptr);
    Report(hwnd, CodeOf(part));
}

void Move(HWND hwnd, Window* w, ScrollState* s, LPARAM lParam) {
    if (s->pressed == Part::None) {
        return;
    }
    Geometry g = Measure(w, s);
    s->along = Along(g, lParam);
    if (s->pressed != Part::Thumb) {
        // Leaving the part does not stop the timer. Repeat checks the place itself, so scrolling
        // resumes when the pointer returns.
        const bool over = HitTest(g, s->along) == s->pressed;
        if (over != s->over) {
            s->over = over;
            Redraw(hwnd);
        }
        return;
    }
    const int start = std::clamp(s->along - s->dragOffset, g.arrow, g.arrow + g.track);
    if (start != s->dragStart) {
        s->dragStart = start;
        Redraw(hwnd);
    }
    const int pos = PositionAt(g, s, start);
    // Several pixels can mean the same position, so the parent hears of a drag only when the
    // position changes.
    if (pos != s->dragPos) {
        s->dragPos = pos;
        Report(hwnd, SB_THUMBTRACK, pos);
    }
}

void ButtonUp(HWND hwnd, ScrollState* s) {
    if (s->pressed == Part::None) {
        return;
    }
    const Part part = s->pressed;
    // Cleared before the capture is released and the parent is told, so that a position the parent
    // sets in its handler decides where the thumb is drawn.
    s->pressed = Part::None;
    s->over = false;
    KillTimer(hwnd, kRepeatTimer);
    if (GetCapture() == hwnd) {
        ReleaseCapture();
    }
    Redraw(hwnd);
    // A drag ends with its final position and then SB_ENDSCROLL; the other parts send only the
    // latter.
    if (part == Part::Thumb) {
        Report(hwnd, SB_THUMBPOSITION, s->dragPos);
    }
    Report(hwnd, SB_ENDSCROLL);
}

// A held arrow or page area repeats while the pointer stays on it.
void Repeat(HWND hwnd, Window* w, ScrollState* s) {
    if (s->pressed == Part::None || s->pressed == Part::Thumb) {
        KillTimer(hwnd, kRepeatTimer);
        return;
    }
    // Setting the same timer id again replaces the first delay of 300 ms with the 50 ms rhythm.
    SetTimer(hwnd, kRepeatTimer, kRepeatMs, nullptr);
    const Geometry g = Measure(w, s);
    // The geometry is fresh, so paging stops once the parent has moved the thumb under the
    // pointer: the hit is then Thumb, no longer the pressed page area.
    if (HitTest(g, s->along) == s->pressed) {
        Report(hwnd, CodeOf(s->pressed));
    }
}

void KeyDown(HWND hwnd, WPARAM vk) {
    // The dialog has first call on the key; what it takes does not scroll.
    if (ForwardDialogKey(hwnd, vk)) {
        return;
    }
    int code;
    switch (vk) {
        case VK_LEFT:
        case VK_UP:
            code = SB_LINELEFT;
            break;
        case VK_RIGHT:
        case VK_DOWN:
            code = SB_LINERIGHT;
            break;
        case VK_PRIOR:
            code = SB_PAGELEFT;
            break;
        case VK_NEXT:
            code = SB_PAGERIGHT;
            break;
        case VK_HOME:
            code = SB_LEFT;
            break;
        case VK_END:
            code = SB_RIGHT;
            break;
        default:
            return;
    }
    // Each key press is a complete scroll, with a code and then the end. A held key repeats
    // through further WM_KEYDOWN messages, not through the timer.
    Report(hwnd, code);
    Report(hwnd, SB_ENDSCROLL);
}

LRESULT SetPos(HWND hwnd, ScrollState* s, int pos, bool redraw) {
    const int former = s->pos;
    // std::clamp needs its bounds in order, and a range may be set in reverse, hence the min and
    // max. In 0 to 100, a request for 150 stores 100.
    s->pos = std::clamp(pos, std::min(s->min, s->max), std::max(s->min, s->max));
    if (redraw && s->pos != former) {
        RedrawNow(hwnd);
    }
    return former;
}

LRESULT CALLBACK ScrollBarProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    Window* w = FindRecord(hwnd);
    if (!w) {
        return 0;
    }
    if (msg == WM_NCCREATE) {
        // The state is made with the window's first creation message; messages that find no state
        // go to the default procedure.
        w->extension = std::make_unique<ScrollState>();
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
    ScrollState* s = StateOf(hwnd);
    if (!s) {
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
    switch (msg) {
        case WM_ERASEBKGND:
            return 1;
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(hwnd, &ps);
            Paint(hwnd, dc);
            EndPaint(hwnd, &ps);
            return 0;
        }
        case WM_LBUTTONDOWN:
        // With CS_DBLCLKS a quick second press arrives as a double click. It is handled as a plain
        // press, so rapid clicking on an arrow loses no step.
        case WM_LBUTTONDBLCLK:
            ButtonDown(hwnd, w, s, lParam);
            return 0;
        case WM_MOUSEMOVE:
            Move(hwnd, w, s, lParam);
            return 0;
        case WM_LBUTTONUP:
            ButtonUp(hwnd, s);
            return 0;
        case WM_TIMER:
            if (wParam == kRepeatTimer) {
                Repeat(hwnd, w, s);
            }
            return 0;
        case WM_KEYDOWN:
            KeyDown(hwnd, wParam);
            return 0;
        case WM_CHAR:
            ForwardDialogChar(hwnd, wParam);
            return 0;
        case WM_SYSCHAR:
            if (ForwardDialogSysChar(hwnd, wParam)) {
                return 0;
            }
            break;
        case WM_SETFOCUS:
            NoteControlFocus(hwnd);
            Redraw(hwnd);
            return 0;
        case WM_KILLFOCUS:
        case WM_ENABLE:
            Redraw(hwnd);
            return 0;
        case WM_GETDLGCODE:
            // Asks the dialog to leave the arrow keys to this control, where KeyDown turns them
            // into scrolling.
            return DLGC_WANTARROWS;
        case SBM_SETPOS:
            return SetPos(hwnd, s, static_cast<int>(wParam), lParam != 0);
        case SBM_GETPOS:
            return s->pos;
        case SBM_SETRANGE: {
            const int former = s->pos;
            s->min = static_cast<int>(wParam);
            s->max = static_cast<int>(lParam);
            // Pulls the position into the new range: 80 becomes 50 when the range shrinks to 0 to
            // 50. The parent is not told, but the former position is returned.
            s->pos = std::clamp(s->pos, std::min(s->min, s->max), std::max(s->min, s->max));
            Redraw(hwnd);
            return former;
        }
        case SBM_GETRANGE:
            if (wParam) {
                *reinterpret_cast<LPINT>(wParam) = s->min;
            }
            if (lParam) {
                *reinterpret_cast<LPINT>(lParam) = s->max;
            }
            return 0;
        default:
            break;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

// The control behind an SB_CTL call; null (with the error set) for anything else.
ScrollState* ControlFor(HWND hwnd, int bar) {
    if (bar != SB_CTL) {
        SetLastError(ERROR_INVALID_PARAMETER);  // windows have no scroll bars of their own here
        return nullptr;
    }
    ScrollState* s = StateOf(hwnd);
    if (!s) {
        // Tells a window that is not a scroll bar from a handle that names no window.
        SetLastError(FindRecord(hwnd) ? ERROR_INVALID_PARAMETER : ERROR_INVALID_WINDOW_HANDLE);
    }
    return s;
}

}  // namespace

void RegisterScrollBarClass() {
    WNDCLASSA wc{};
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = ScrollBarProc;
    wc.lpszClassName = "SCROLLBAR";
    RegisterSystemClass(wc);
}

}  // namespace hosted::user32

using namespace hosted::user32;

// Goes through the window procedure like the message itself. A result of 0 may be a former
// position of 0 or a failure.
int WINAPI SetScrollPos(HWND hwnd, int bar, int pos, BOOL redraw) {
    if (!ControlFor(hwnd, bar)) {
        return 0;
    }
    return static_cast<int>(SendMessageA(hwnd, SBM_SETPOS, static_cast<WPARAM>(pos), redraw));
}

int WINAPI GetScrollPos(HWND hwnd, int bar) {
    if (!ControlFor(hwnd, bar)) {
        return 0;
    }
    return static_cast<int>(SendMessageA(hwnd, SBM_GETPOS, 0, 0));
}

BOOL WINAPI SetScrollRange(HWND hwnd, int bar, int minPos, int maxPos, BOOL redraw) {
    if (!ControlFor(hwnd, bar)) {
        return FALSE;
    }
    // Refuses a span that Range could not hold in an int, such as -2000000000 to 2000000000. A
    // minimum above the maximum passes and gives a bar without a thumb.
    if (static_cast<long long>(maxPos) - minPos > 0x7FFFFFFF) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    SendMessageA(hwnd, SBM_SETRANGE, static_cast<WPARAM>(minPos), maxPos);
    // The message already marks the bar for repainting; `redraw` only decides whether that happens
    // at once.
    if (redraw) {
        RedrawNow(hwnd);
    }
    return TRUE;
}

BOOL WINAPI GetScrollRange(HWND hwnd, int bar, LPINT minPos, LPINT maxPos) {
    // Both pointers are required here, although SBM_GETRANGE itself accepts a null for either.
    if (!ControlFor(hwnd, bar) || !minPos || !maxPos) {
        return FALSE;
    }
    SendMessageA(hwnd, SBM_GETRANGE, reinterpret_cast<WPARAM>(minPos),
                 reinterpret_cast<LPARAM>(maxPos));
    return TRUE;
}
