// The single-line edit control.
#include "user32/controls/edit_control.h"

#include <algorithm>
#include <vector>

#include "gdi32/device_context.h"
#include "user32/controls/control_support.h"
#include "user32/controls/edit_buffer.h"
#include "user32/controls/win95_painter.h"
#include "user32/dialogs/dialog_manager.h"
#include "user32/window_manager.h"

namespace hosted::user32 {
namespace {

// Runs a single-line edit box as a window procedure over an EditBuffer kept in the window's
// extension. EditProc creates that state at WM_NCCREATE, loads the text at WM_CREATE and sends
// keys, characters and mouse messages to their handlers. These change the buffer and then call
// Redraw, or Changed when the text itself differs, which also copies it to the window record and
// tells the parent. Painting and hit testing both build a Layout afresh, so clicks land on the
// characters as drawn.
constexpr int kMargin = 2;  // between the client edge and the text; the caret may stand in it
constexpr size_t kDefaultLimit = 30000;  // characters, as for a single-line edit on Windows

// The window record owns this as its extension from WM_NCCREATE on, so a pointer to it must not be
// used once the window may have been destroyed.
struct EditState : WindowExtension {
    EditBuffer buffer;
    int scroll = 0;  // pixels of text scrolled out at the left (ES_AUTOHSCROLL)
    size_t limit = kDefaultLimit;
    bool selecting = false;  // the left button is down in the control
};

EditState* StateOf(HWND hwnd) {
    return ExtensionOf<EditState>(hwnd);
}

// Where each character boundary of the text lies, for painting and hit testing.
struct Layout {
    std::vector<int> offsets;  // x of boundary i (text bytes); the last is the text's width
    int x0 = 0;                // client x of the text's start
    int top = 0;
    int lineHeight = 0;
    int areaLeft = 0;
    int areaRight = 0;

    // MakeLayout gives even an empty text one entry, so the size minus one cannot wrap round.
    int X(size_t at) const { return x0 + offsets[std::min(at, offsets.size() - 1)]; }
};

int TextWidth(HDC dc, const std::string& text) {
    return Win95Painter(dc).Measure(text, DT_NOPREFIX).cx;
}

// Measures the text, then aligns it if it fits and scrolls it if not. It writes s->scroll, so a
// layout made for a hit test can also move the view.
Layout MakeLayout(HWND hwnd, HDC dc, const Window* w, EditState* s) {
    Layout l;
    const std::string& text = s->buffer.Text();
    l.offsets.assign(text.size() + 1, 0);
    // Each boundary gets the width of the whole prefix before it, and a continuation byte repeats
    // the previous entry: for "aé" the entries are 0, the width of "a", the same again, and the
    // full width.
    for (size_t i = 1; i <= text.size(); ++i) {
        l.offsets[i] = (i == text.size() || (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80)
                           ? TextWidth(dc, text.substr(0, i))
                           : l.offsets[i - 1];
    }
    l.lineHeight = Win95Painter(dc).Measure("Xy").cy;
    l.top = std::max(0, (static_cast<int>(w->Height()) - l.lineHeight) / 2);
    l.areaLeft = kMargin;
    l.areaRight = std::max<int>(kMargin, w->Width() - kMargin);
    const int area = l.areaRight - l.areaLeft;
    const int width = l.offsets.back();
    // Text that fits the margins is aligned within them; text that fits only the whole client
    // area uses the margins too.
    const int room = width <= area ? area : static_cast<int>(w->Width());
    const int left = width <= area ? l.areaLeft : 0;
    if (width <= room) {
        s->scroll = 0;
        const DWORD align = w->style & (ES_CENTER | ES_RIGHT);
        // In a client 100 wide the area is 96: right-aligned text of 40 starts at 2 + 96 - 40 =
        // 58, while text of 98 takes the full width and starts at 100 - 98 = 2.
        l.x0 = align == ES_RIGHT    ? left + room - width
               : align == ES_CENTER ? left + (room - width) / 2
                                    : left;
        if (width > area) {
            l.areaLeft = 0;
            l.areaRight = static_cast<int>(w->Width());
        }
        return l;
    }
    // Longer than the box: scrolled so that the caret stays in view.
    const int caret = l.offsets[s->buffer.Caret()];
    // The old scroll stays if it still shows the caret. With area 96, width 200 and caret 150 the
    // range is 54 to 104, so a scroll of 0 becomes 54 and the caret stands at the area's right
    // edge. The text is wider than the area here, which keeps the lower bound from passing the
    // upper, as std::clamp requires.
    s->scroll = std::clamp(s->scroll, std::max(0, caret - area), std::min(caret, width - area));
    l.x0 = l.areaLeft - s->scroll;
    (void)hwnd;
    return l;
}

// Limits a DC's drawing to a rectangle (client coordinates), on top of any paint clip, for
// the lifetime of the object.
class ClipTo {
public:
    // A DC that is not found leaves the object without effect. Otherwise the destructor puts the
    // saved clip back, so the DC must outlive the object.
    ClipTo(HDC dc, const RECT& r) : d_(gdi32::FindDC(dc)) {
        if (d_) {
            clip_ = d_->paintClip;
            had_ = d_->hasPaintClip;
            d_->paintClip = had_ ? Intersect(clip_, r) : r;
            d_->hasPaintClip = true;
        }
    }
    ~ClipTo() {
        if (d_) {
            d_->paintClip = clip_;
            d_->hasPaintClip = had_;
        }
    }
    ClipTo(const ClipTo&) = delete;
    ClipTo& operator=(const ClipTo&) = delete;

private:
    gdi32::DeviceContext* d_;
    RECT clip_{};
    bool had_ = false;
};

void Paint(HWND hwnd, HDC dc) {
    Window* w = FindRecord(hwnd);
    EditState* s = StateOf(hwnd);
    if (!w || !s) {
        return;
    }
    Win95Painter paint(dc);
    const bool enabled = !(w->style & WS_DISABLED);
    const RECT client{0, 0, w->Width(), w->Height()};
    paint.Fill(client, enabled ? COLOR_WINDOW : COLOR_BTNFACE);
    const Layout l = MakeLayout(hwnd, dc, w, s);
    const std::string& text = s->buffer.Text();
    const bool focused = GetFocus() == hwnd;
    // Without the focus the range is empty, so the whole text goes out as the last segment in its
    // plain colour; the selection is kept but not shown.
    const size_t from = focused ? s->buffer.SelectionStart() : 0;
    const size_t to = focused ? s->buffer.SelectionEnd() : 0;
    auto segment = [&](size_t a, size_t b, int color) {
        if (a >= b) {
            return;
        }
        RECT r{l.X(a), l.top, l.X(b) + 1, l.top + l.lineHeight};
        paint.Text(text.substr(a, b - a), r, DT_LEFT | DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP,
                   color);
    };
    const int textColor = enabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT;
    {
        // The inner block ends the clip before the caret is drawn, since the caret may stand at
        // areaRight, just outside the clipped area.
        const ClipTo clip(dc, RECT{l.areaLeft, 0, l.areaRight, client.bottom});
        segment(0, from, textColor);
        if (from < to) {
            paint.Fill(RECT{l.X(from), l.top, l.X(to), l.top + l.lineHeight}, COLOR_HIGHLIGHT);
            segment(from, to, COLOR_HIGHLIGHTTEXT);
        }
        segment(to, text.size(), textColor);
    }
    if (focused && !s->buffer.HasSelection()) {
        // After the last character the caret stands in the margin, not on the character.
        const int x = std::clamp(l.X(s->buffer.Caret()), std::max(0, l.areaLeft - 1),
                                 std::min<int>(l.areaRight, client.right - 1));
        paint.Fill(RECT{x, l.top, x + 1, l.top + l.lineHeight}, COLOR_WINDOWTEXT);
    }
}

void Redraw(HWND hwnd) {
    InvalidateRect(hwnd, nullptr, FALSE);
}

// The text changed: the window text follows, the parent hears of it.
void Changed(HWND hwnd) {
    Window* w = FindRecord(hwnd);
    EditState* s = StateOf(hwnd);
    if (!w || !s) {
        return;
    }
    // The record is updated before the parent is told, so its handler finds the new text there.
    // The notifications come last because a handler may destroy the control; callers must not use
    // the state after this returns.
    w->text = s->buffer.Text();
    Redraw(hwnd);
    NotifyParent(hwnd, EN_UPDATE);
    NotifyParent(hwnd, EN_CHANGE);
}

// The boundary nearest to client x.
size_t HitTest(HWND hwnd, int x) {
    Window* w = FindRecord(hwnd);
    EditState* s = StateOf(hwnd);
    HDC dc = GetDC(hwnd);
    const Layout l = MakeLayout(hwnd, dc, w, s);
    ReleaseDC(hwnd, dc);
    size_t best = 0;
    for (size_t i = 0; i < l.offsets.size(); ++i) {
        // The strict comparison keeps the earlier of equal entries, so a continuation byte, whose
        // x repeats its character's start, is never chosen. With boundaries at 2, 9, 9 and 16, x
        // 10 gives index 1.
        if (std::abs(l.X(i) - x) < std::abs(l.X(best) - x)) {
            best = i;
        }
    }
    return best;
}

// Whether `text` may replace the selection: the length limit, and without ES_AUTOHSCROLL the
// width of the box.
bool Fits(HWND hwnd, EditState* s, const std::string& text) {
    const std::string& now = s->buffer.Text();
    const size_t length =
        now.size() - (s->buffer.SelectionEnd() - s->buffer.SelectionStart()) + text.size();
    if (length > s->limit) {
        return false;
    }
    Window* w = FindRecord(hwnd);
    if (w->style & ES_AUTOHSCROLL) {
        return true;
    }
    std::string after = now;
    after.replace(s->buffer.SelectionStart(), s->buffer.SelectionEnd() - s->buffer.SelectionStart(),
                  text);
    HDC dc = GetDC(hwnd);
    const int width = TextWidth(dc, after);
    ReleaseDC(hwnd, dc);
    // The whole client width counts, margins included, matching the room MakeLayout allows before
    // it scrolls.
    return width <= static_cast<int>(w->Width());
}

void Char(HWND hwnd, WPARAM ch) {
    Window* w = FindRecord(hwnd);
    EditState* s = StateOf(hwnd);
    if (!w || !s || ForwardDialogChar(hwnd, ch)) {
        return;
    }
    // Backspace is itself below 0x20, so it must be handled ahead of the control character test.
    if (ch == '\b') {
        if (s->buffer.DeleteBackward()) {
            Changed(hwnd);
        }
        return;
    }
    if (ch < 0x20 || ch == 0x7F || ch > 0xFF) {
        return;  // Tab, Enter, Escape and control characters are not text
    }
    if ((w->style & ES_NUMBER) && (ch < '0' || ch > '9')) {
        MessageBeep(MB_OK);
        return;
    }
    const std::string text(1, static_cast<char>(ch));
    if (!Fits(hwnd, s, text)) {
        MessageBeep(MB_OK);
        return;
    }
    s->buffer.ReplaceSelection(text);
    Changed(hwnd);
}

void KeyDown(HWND hwnd, WPARAM vk) {
    EditState* s = StateOf(hwnd);
    if (!s || ForwardDialogKey(hwnd, vk)) {
        return;
    }
    EditBuffer& b = s->buffer;
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    switch (vk) {
        case VK_LEFT:
            // Without Shift a selection collapses to its near end instead of moving by a
            // character: with 2 to 5 selected, Left goes to 2 and Right to 5.
            b.MoveCaret(b.HasSelection() && !shift ? b.SelectionStart() : b.Previous(b.Caret()),
                        shift);
            break;
        case VK_RIGHT:
            b.MoveCaret(b.HasSelection() && !shift ? b.SelectionEnd() : b.Next(b.Caret()), shift);
            break;
        case VK_HOME:
            b.MoveCaret(0, shift);
            break;
        case VK_END:
            b.MoveCaret(b.Text().size(), shift);
            break;
        case VK_DELETE:
            if (b.DeleteForward()) {
                Changed(hwnd);
            }
            return;
        default:
            return;
    }
    Redraw(hwnd);
}

LRESULT Mouse(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    EditState* s = StateOf(hwnd);
    if (!s) {
        return 0;
    }
    const POINT p = MousePoint(lParam);
    switch (msg) {
        case WM_LBUTTONDOWN:
        // The class has CS_DBLCLKS, so the second of two quick presses arrives as this message and
        // must also place the caret.
        case WM_LBUTTONDBLCLK:
            if (GetFocus() != hwnd) {
                SetFocus(hwnd);
            }
            // SetFocus runs focus handlers before it returns, and one of them may have destroyed
            // this control, so the state is looked up again.
            if (!(s = StateOf(hwnd))) {
                return 0;
            }
            s->buffer.MoveCaret(HitTest(hwnd, p.x), (wParam & MK_SHIFT) != 0);
            s->selecting = true;
            // Capture keeps the moves and the release coming when the pointer leaves the control,
            // so dragging past an edge can scroll the text.
            SetCapture(hwnd);
            Redraw(hwnd);
            return 0;
        case WM_MOUSEMOVE:
            if (s->selecting) {
                s->buffer.MoveCaret(HitTest(hwnd, p.x), true);
                Redraw(hwnd);
            }
            return 0;
        case WM_LBUTTONUP:
            if (s->selecting) {
                s->selecting = false;
                if (GetCapture() == hwnd) {
                    ReleaseCapture();
                }
            }
            return 0;
        default:
            return 0;
    }
}

LRESULT SetSel(HWND hwnd, WPARAM start, LPARAM end) {
    EditState* s = StateOf(hwnd);
    if (!s) {
        return 0;
    }
    const size_t size = s->buffer.Text().size();
    // Read as signed so that -1 can be recognised; a start of 0 with an end of -1 selects the
    // whole text.
    const auto from = static_cast<INT_PTR>(start);
    const auto to = static_cast<INT_PTR>(end);
    if (from < 0) {
        s->buffer.MoveCaret(s->buffer.Caret(), false);  // -1: nothing selected
    } else {
        s->buffer.Select(static_cast<size_t>(from), to < 0 ? size : static_cast<size_t>(to));
    }
    Redraw(hwnd);
    return 0;
}

LRESULT GetSel(HWND hwnd, WPARAM start, LPARAM end) {
    EditState* s = StateOf(hwnd);
    if (!s) {
        return 0;
    }
    const DWORD from = static_cast<DWORD>(s->buffer.SelectionStart());
    const DWORD to = static_cast<DWORD>(s->buffer.SelectionEnd());
    if (start) {
        *reinterpret_cast<DWORD*>(start) = from;
    }
    if (end) {
        *reinterpret_cast<DWORD*>(end) = to;
    }
    // The result has 16 bits for each end, so larger offsets are capped at 0xFFFF; the pointers
    // receive the uncapped values.
    return MAKELONG(std::min<DWORD>(from, 0xFFFF), std::min<DWORD>(to, 0xFFFF));
}

LRESULT CALLBACK EditProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    Window* w = FindRecord(hwnd);
    if (!w) {
        return 0;
    }
    if (IsMouseMessage(msg)) {
        return Mouse(hwnd, msg, wParam, lParam);
    }
    switch (msg) {
        case WM_NCCREATE:
            // WM_NCCREATE comes before WM_CREATE, so the state exists when the text is loaded.
            w->extension = std::make_unique<EditState>();
            return DefWindowProcA(hwnd, msg, wParam, lParam);
        case WM_CREATE:
            ApplyEdges(hwnd, false);
            if (EditState* s = StateOf(hwnd)) {
                s->buffer.SetText(w->text);
            }
            return 0;
        case WM_NCPAINT:
            PaintEdges(hwnd, false);
            return 0;
        case WM_ERASEBKGND:
            return 1;
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(hwnd, &ps);
            PaintEdges(hwnd, false);
            Paint(hwnd, dc);
            EndPaint(hwnd, &ps);
            return 0;
        }
        case WM_SETTEXT:
            if (EditState* s = StateOf(hwnd)) {
                // A null text counts as empty. Changed stores the text in the record, so the
                // message is not passed on to DefWindowProcA.
                s->buffer.SetText(lParam ? reinterpret_cast<const char*>(lParam) : "");
                s->scroll = 0;
                Changed(hwnd);
            }
            return TRUE;
        case WM_SETFOCUS:
            NoteControlFocus(hwnd);
            Redraw(hwnd);
            NotifyParent(hwnd, EN_SETFOCUS);
            return 0;
        case WM_KILLFOCUS:
            if (EditState* s = StateOf(hwnd)) {
                s->selecting = false;
            }
            Redraw(hwnd);
            NotifyParent(hwnd, EN_KILLFOCUS);
            return 0;
        case WM_ENABLE:
            Redraw(hwnd);
            return 0;
        case WM_GETDLGCODE:
            // Asks the dialog manager to leave characters and arrow keys to the control, and says
            // that it understands EM_SETSEL.
            return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
        case WM_KEYDOWN:
            KeyDown(hwnd, wParam);
            return 0;
        case WM_CHAR:
            Char(hwnd, wParam);
            return 0;
        case WM_SYSCHAR:
            if (ForwardDialogSysChar(hwnd, wParam)) {
                return 0;
            }
            break;
        case EM_SETSEL:
            return SetSel(hwnd, wParam, lParam);
        case EM_GETSEL:
            return GetSel(hwnd, wParam, lParam);
        case EM_REPLACESEL:
            if (EditState* s = StateOf(hwnd)) {
                s->buffer.ReplaceSelection(lParam ? reinterpret_cast<const char*>(lParam) : "");
                Changed(hwnd);
            }
            return 0;
        case EM_LIMITTEXT:
            if (EditState* s = StateOf(hwnd)) {
                // Zero restores the default; text already longer than the new limit is kept.
                s->limit = wParam ? static_cast<size_t>(wParam) : kDefaultLimit;
            }
            return 0;
        default:
            break;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

}  // namespace

void RegisterEditClass() {
    WNDCLASSA wc{};
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = EditProc;
    wc.lpszClassName = "EDIT";
    RegisterSystemClass(wc);
}

}  // namespace hosted::user32
