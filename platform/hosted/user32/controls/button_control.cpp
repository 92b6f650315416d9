// The button control: push buttons and group boxes.
#include "user32/controls/button_control.h"

#include "user32/controls/control_support.h"
#include "user32/controls/win95_painter.h"
#include "user32/dialogs/dialog_manager.h"
#include "user32/window_manager.h"

namespace hosted::user32 {
namespace {

// Where a group box's title starts, and the gap the frame leaves round it.
constexpr int kTitleLeft = 9;
constexpr int kTitleGap = 2;
// The focus rectangle lies this far inside a push button.
constexpr int kFocusInset = 4;

// What a button remembers between messages, attached to its window record at WM_NCCREATE. The look
// is kept apart from its cause: a mouse press that slides off the button is still tracked but no
// longer drawn pushed.
struct ButtonState : WindowExtension {
    bool pressed = false;   // drawn pushed in
    bool tracking = false;  // the left button went down on it
    bool spaceDown = false;
};

// Null when the window has no button state, so callers check the result, and look it up again
// after calls that can run other window procedures.
ButtonState* StateOf(HWND hwnd) {
    return ExtensionOf<ButtonState>(hwnd);
}

// The type is a number in the low style bits, not a set of flags, so it must be masked out and
// compared whole.
DWORD Kind(const Window* w) {
    return w->style & BS_TYPEMASK;
}

bool IsGroupBox(const Window* w) {
    return Kind(w) == BS_GROUPBOX;
}

void PaintPushButton(HWND hwnd, HDC dc, const Window* w, const ButtonState* state) {
    Win95Painter paint(dc);
    const RECT client{0, 0, w->Width(), w->Height()};
    paint.Fill(client, COLOR_BTNFACE);
    RECT r = client;
    if (Kind(w) == BS_DEFPUSHBUTTON) {
        paint.Frame(r, COLOR_3DDKSHADOW);  // the default button's black frame
        // The edge moves in by one pixel to leave the black frame visible: a 75 by 23 button draws
        // its edge in 1,1 to 74,22.
        r = RECT{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
    }
    r = state->pressed ? paint.PushedEdge(r) : paint.ButtonEdge(r);
    // Text is centred in the whole client area, not in the shrunken one, so it does not shift when
    // the button becomes the default.
    RECT text = client;
    if (state->pressed) {
        // The label moves one pixel right and down with the pushed edge; the focus rectangle below
        // stays where it is.
        text = Offset(text, 1, 1);
    }
    const UINT format = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
    if (w->style & WS_DISABLED) {
        paint.GrayText(w->text, text, format);
    } else {
        paint.Text(w->text, text, format, COLOR_BTNTEXT);
    }
    if (GetFocus() == hwnd) {
        paint.FocusRect(RECT{kFocusInset, kFocusInset, client.right - kFocusInset,
                             client.bottom - kFocusInset});
    }
}

void PaintGroupBox(HWND hwnd, HDC dc, const Window* w) {
    Win95Painter paint(dc);
    HBRUSH brush = StaticBrush(hwnd, dc);
    // An empty title is measured as one letter, so the frame's top edge sits at half a text line
    // with or without a title.
    const SIZE title = paint.Measure(w->text.empty() ? "X" : w->text);
    const RECT client{0, 0, w->Width(), w->Height()};
    paint.EtchedFrame(RECT{0, title.cy / 2, client.right, client.bottom});
    if (w->text.empty()) {
        return;
    }
    const SIZE size = paint.Measure(w->text);
    // For a title 40 pixels wide the gap runs from 7 to 51, two pixels beyond the text on either
    // side. It is filled after the frame is drawn, to break its top line, and before the text goes
    // on it.
    RECT gap{kTitleLeft - kTitleGap, 0, kTitleLeft + size.cx + kTitleGap, title.cy};
    FillRect(dc, &gap, brush);
    RECT text{kTitleLeft, 0, kTitleLeft + size.cx, title.cy};
    if (w->style & WS_DISABLED) {
        paint.GrayText(w->text, text, DT_LEFT | DT_SINGLELINE);
    } else {
        paint.Text(w->text, text, DT_LEFT | DT_SINGLELINE, COLOR_BTNTEXT);
    }
}

void Redraw(HWND hwnd) {
    InvalidateRect(hwnd, nullptr, TRUE);
}

void SetPressed(HWND hwnd, bool pressed) {
    ButtonState* state = StateOf(hwnd);
    // Repainting only on a change keeps a mouse moving over a held button from redrawing it each
    // time.
    if (state && state->pressed != pressed) {
        state->pressed = pressed;
        Redraw(hwnd);
    }
}

void Clicked(HWND hwnd) {
    Window* w = FindRecord(hwnd);
    // Checked at the moment of the click, since the button can be disabled between press and
    // release.
    if (w && !(w->style & WS_DISABLED)) {
        NotifyParent(hwnd, BN_CLICKED);
    }
}

LRESULT Mouse(HWND hwnd, UINT msg, LPARAM lParam) {
    Window* w = FindRecord(hwnd);
    ButtonState* state = StateOf(hwnd);
    if (!w || !state) {
        return 0;
    }
    const POINT p = MousePoint(lParam);
    const bool inside = p.x >= 0 && p.y >= 0 && p.x < w->Width() && p.y < w->Height();
    switch (msg) {
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            if (GetFocus() != hwnd) {
                SetFocus(hwnd);
            }
            SetCapture(hwnd);
            // SetFocus and SetCapture send messages to other window procedures, which may destroy
            // this button, so the old pointer is not used again.
            if ((state = StateOf(hwnd))) {
                state->tracking = true;
                SetPressed(hwnd, true);
            }
            return 0;
        case WM_MOUSEMOVE:
            if (state->tracking) {
                // The capture keeps moves coming from outside the button: it pops up when the
                // pointer leaves and goes down again when it returns.
                SetPressed(hwnd, inside);
            }
            return 0;
        case WM_LBUTTONUP:
            if (state->tracking) {
                state->tracking = false;
                // Read before SetPressed clears it. The last move decides, so a release outside
                // the button does not click.
                const bool click = state->pressed;
                SetPressed(hwnd, false);
                if (GetCapture() == hwnd) {
                    ReleaseCapture();
                }
                if (click) {
                    // Comes last because the parent's handler may destroy the button; nothing here
                    // touches the state afterwards.
                    Clicked(hwnd);
                }
            }
            return 0;
        default:
            return 0;
    }
}

LRESULT Key(HWND hwnd, UINT msg, WPARAM vk) {
    ButtonState* state = StateOf(hwnd);
    if (!state) {
        return 0;
    }
    if (msg == WM_KEYDOWN) {
        // The dialog gets the first look at a key; one it takes never presses the button.
        if (ForwardDialogKey(hwnd, vk)) {
            return 0;
        }
        if (vk == VK_SPACE) {
            state->spaceDown = true;
            SetPressed(hwnd, true);
        }
    } else if (vk == VK_SPACE && state->spaceDown) {
        // Space clicks on release, and only if it also went down here, so a key held while the
        // focus arrived does nothing.
        state->spaceDown = false;
        SetPressed(hwnd, false);
        Clicked(hwnd);
    }
    return 0;
}

LRESULT CALLBACK ButtonProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    Window* w = FindRecord(hwnd);
    if (!w) {
        return 0;
    }
    if (IsGroupBox(w)) {
        if (IsMouseMessage(msg)) {
            // A group box surrounds other controls, so the mouse is not meant for it.
            return PassMouseThrough(hwnd, msg, wParam, lParam);
        }
        if (msg == WM_GETDLGCODE) {
            return DLGC_STATIC;
        }
    } else if (IsMouseMessage(msg)) {
        return Mouse(hwnd, msg, lParam);
    }
    switch (msg) {
        case WM_NCCREATE:
            w->extension = std::make_unique<ButtonState>();
            return DefWindowProcA(hwnd, msg, wParam, lParam);
        case WM_ERASEBKGND:
            // Reports the background as done to avoid flicker: a push button fills its whole area
            // when it paints, and a group box leaves its inside alone.
            return 1;
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(hwnd, &ps);
            // BeginPaint can send messages of its own, so the record is looked up again. EndPaint
            // follows even if the button is gone.
            if ((w = FindRecord(hwnd)) && StateOf(hwnd)) {
                if (IsGroupBox(w)) {
                    PaintGroupBox(hwnd, dc, w);
                } else {
                    PaintPushButton(hwnd, dc, w, StateOf(hwnd));
                }
            }
            EndPaint(hwnd, &ps);
            return 0;
        }
        case WM_KEYDOWN:
        case WM_KEYUP:
            return Key(hwnd, msg, wParam);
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
            if (ButtonState* state = StateOf(hwnd)) {
                // The release of the space bar will go to another window, so the press is dropped
                // without a click. A press by mouse is left to its own release.
                state->spaceDown = false;
                if (!state->tracking) {
                    SetPressed(hwnd, false);
                }
            }
            Redraw(hwnd);
            return 0;
        case WM_ENABLE:
            Redraw(hwnd);
            return 0;
        case WM_SETTEXT: {
            // The new text must be stored before the redraw, and the result of storing it is what
            // the sender gets.
            LRESULT r = DefWindowProcA(hwnd, msg, wParam, lParam);
            Redraw(hwnd);
            return r;
        }
        case WM_GETDLGCODE:
            return DLGC_BUTTON |
                   (Kind(w) == BS_DEFPUSHBUTTON ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON);
        case BM_CLICK:
            // As a click of the mouse would: the focus, then BN_CLICKED.
            if (!(w->style & WS_DISABLED)) {
                // The point 0,0 has no effect, as press and release do not look at the position;
                // without a move in between, the release counts as a click.
                SendMessageA(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, 0);
                SendMessageA(hwnd, WM_LBUTTONUP, 0, 0);
            }
            return 0;
        case BM_SETSTYLE:
            if (Kind(w) != (wParam & BS_TYPEMASK)) {
                // Swaps the type bits alone, so flags such as WS_DISABLED survive when a dialog
                // moves its default button. The sender decides through lParam whether to repaint.
                w->style = (w->style & ~BS_TYPEMASK) | (wParam & BS_TYPEMASK);
                if (lParam) {
                    Redraw(hwnd);
                }
            }
            return 0;
        case BM_GETSTATE: {
            ButtonState* state = StateOf(hwnd);
            return (state && state->pressed ? BST_PUSHED : 0) |
                   (GetFocus() == hwnd ? BST_FOCUS : 0);
        }
        case BM_SETSTATE:
            SetPressed(hwnd, wParam != 0);
            return 0;
        default:
            break;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

}  // namespace

void RegisterButtonClass() {
    WNDCLASSA wc{};
    // With this style the second press of a quick pair arrives as WM_LBUTTONDBLCLK, which Mouse
    // treats like a first press, so fast clicking loses no clicks.
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = ButtonProc;
    wc.lpszClassName = "BUTTON";
    RegisterSystemClass(wc);
}

}  // namespace hosted::user32
