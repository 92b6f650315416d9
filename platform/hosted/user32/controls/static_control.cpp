// The static control: its painting and messages.
#include "user32/controls/static_control.h"

#include "user32/controls/control_support.h"
#include "user32/controls/icon_store.h"
#include "user32/controls/win95_painter.h"
#include "user32/window_manager.h"

namespace hosted::user32 {
namespace {

// Runs the window procedure of the "STATIC" class, from creation to painting and clicks.
// WM_NCCREATE attaches a StaticState to the window record, and WM_CREATE then sets up the edges
// and, for SS_ICON, loads the icon into that state. WM_PAINT hands over to PaintContents, which
// picks what to draw from the kind in the low style bits and reads text and size from the record
// on each paint. Changes of text or enabled state only invalidate, through Redraw, and the next
// WM_PAINT shows them.
constexpr WORD kStnClicked = 0;

// Owned by the window record as its extension. The icon is set once, at WM_CREATE, and stays null
// for other kinds; when it cannot be found, painting shows the background alone.
struct StaticState : WindowExtension {
    HICON icon = nullptr;
};

StaticState* StateOf(HWND hwnd) {
    return ExtensionOf<StaticState>(hwnd);
}

// The kind is a number in the low bits, not a set of flags, so it has to be masked out and
// compared whole: SS_CENTER | SS_NOTIFY gives SS_CENTER.
DWORD Kind(DWORD style) {
    return style & SS_TYPEMASK;
}

bool IsTextKind(DWORD kind) {
    return kind == SS_LEFT || kind == SS_CENTER || kind == SS_RIGHT || kind == SS_SIMPLE ||
           kind == SS_LEFTNOWORDWRAP;
}

// Turns the style into DrawText flags. Kinds not named in the switch, SS_LEFT among them, are
// left-aligned and wrap at words.
UINT TextFormat(DWORD style) {
    UINT format = DT_LEFT | DT_WORDBREAK;
    switch (Kind(style)) {
        case SS_CENTER:
            format = DT_CENTER | DT_WORDBREAK;
            break;
        case SS_RIGHT:
            format = DT_RIGHT | DT_WORDBREAK;
            break;
        case SS_SIMPLE:
        case SS_LEFTNOWORDWRAP:
            format = DT_LEFT | DT_SINGLELINE;
            break;
        default:
            break;
    }
    // DT_VCENTER works only together with DT_SINGLELINE, so wrapping has to go: SS_CENTER ends as
    // DT_CENTER | DT_SINGLELINE | DT_VCENTER.
    if (style & SS_CENTERIMAGE) {
        format = (format & ~DT_WORDBREAK) | DT_SINGLELINE | DT_VCENTER;
    }
    if (style & SS_NOPREFIX) {
        format |= DT_NOPREFIX;
    }
    return format;
}

// Takes the window text as the name of the icon resource in the creating module. cs must be the
// lParam of WM_CREATE. Without text, or when the icon is not found, the control keeps the size it
// was created with.
void LoadIconOf(HWND hwnd, const CREATESTRUCTA* cs) {
    Window* w = FindRecord(hwnd);
    StaticState* state = StateOf(hwnd);
    if (!w || !state || w->text.empty()) {
        return;
    }
    state->icon = LoadIconA(cs->hInstance, w->text.c_str());
    // SetWindowPos wants the outer size, so the edges are added to the image: 32 pixels with an
    // edge of 2 on either side make 36.
    const IconImage* image = FindIcon(state->icon);
    if (image && !(w->style & SS_CENTERIMAGE)) {
        // The control takes the icon's size, keeping its top-left corner.
        SetWindowPos(hwnd, nullptr, 0, 0, image->width + w->nonClient.left + w->nonClient.right,
                     image->height + w->nonClient.top + w->nonClient.bottom,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

// Draws in client coordinates. The rectangles, frames and etched lines return from the switch, so
// StaticBrush is asked only for icons, text and kinds not listed.
void PaintContents(HWND hwnd, HDC dc) {
    Window* w = FindRecord(hwnd);
    if (!w) {
        return;
    }
    Win95Painter paint(dc);
    const RECT client{0, 0, w->Width(), w->Height()};
    const DWORD kind = Kind(w->style);
    const bool transparent = (w->exStyle & WS_EX_TRANSPARENT) != 0;
    switch (kind) {
        case SS_BLACKRECT:
            paint.Fill(client, COLOR_3DDKSHADOW);
            return;
        case SS_GRAYRECT:
            paint.Fill(client, COLOR_BTNSHADOW);
            return;
        case SS_WHITERECT:
            paint.Fill(client, COLOR_BTNHIGHLIGHT);
            return;
        case SS_BLACKFRAME:
            paint.Frame(client, COLOR_3DDKSHADOW);
            return;
        case SS_GRAYFRAME:
            paint.Frame(client, COLOR_BTNSHADOW);
            return;
        case SS_WHITEFRAME:
            paint.Frame(client, COLOR_BTNHIGHLIGHT);
            return;
        case SS_ETCHEDFRAME:
            paint.EtchedFrame(client);
            return;
        case SS_ETCHEDHORZ:
            paint.EtchedLine(client.left, client.right, client.top);
            return;
        case SS_ETCHEDVERT:
            // A vertical etched line is two columns, shadow at x 0 and highlight at x 1, whatever
            // the control's width.
            paint.Fill(RECT{0, 0, 1, client.bottom}, COLOR_BTNSHADOW);
            paint.Fill(RECT{1, 0, 2, client.bottom}, COLOR_BTNHIGHLIGHT);
            return;
        default:
            break;
    }
    // Needed for a transparent static too: the call also leaves on the DC the text colour that the
    // text below is drawn with.
    HBRUSH brush = StaticBrush(hwnd, dc);
    if (!transparent) {
        FillRect(dc, &client, brush);
    }
    if (kind == SS_ICON) {
        StaticState* state = StateOf(hwnd);
        const IconImage* image = state ? FindIcon(state->icon) : nullptr;
        if (image) {
            // Centred, a 32-pixel icon in a client 64 wide starts at (64 - 32) / 2 = 16; otherwise
            // it starts at the top-left corner.
            const bool centre = (w->style & SS_CENTERIMAGE) != 0;
            DrawIcon(dc, centre ? (client.right - image->width) / 2 : 0,
                     centre ? (client.bottom - image->height) / 2 : 0, state->icon);
        }
        return;
    }
    if (!IsTextKind(kind) || w->text.empty()) {
        return;
    }
    RECT r = client;
    // Disabled text takes the two colours of GrayText in place of the one StaticBrush left on the
    // DC.
    if (w->style & WS_DISABLED) {
        paint.GrayText(w->text, r, TextFormat(w->style));
        return;
    }
    SetBkMode(dc, TRANSPARENT);  // the text colour is the one StaticBrush left on the DC
    DrawTextA(dc, w->text.c_str(), static_cast<int>(w->text.size()), &r, TextFormat(w->style));
}

// After a change: a transparent static is repainted with what lies behind it.
void Redraw(HWND hwnd) {
    Window* w = FindRecord(hwnd);
    if (!w) {
        return;
    }
    // A transparent static never clears its own background, so new text would land on top of the
    // old. Invalidating its frame in the parent restores what lies behind first; the frame is
    // passed on unconverted and so has to be in the parent's client coordinates.
    if ((w->exStyle & WS_EX_TRANSPARENT) && w->parent) {
        InvalidateRect(w->parent, &w->frame, TRUE);
    } else {
        InvalidateRect(hwnd, nullptr, TRUE);
    }
}

LRESULT CALLBACK StaticProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    Window* w = FindRecord(hwnd);
    if (!w) {
        return 0;
    }
    switch (msg) {
        case WM_NCCREATE:
            // Attached in the window's first step, so that StateOf finds it in WM_CREATE.
            w->extension = std::make_unique<StaticState>();
            return DefWindowProcA(hwnd, msg, wParam, lParam);
        case WM_CREATE:
            // Keep this ahead of LoadIconOf, which adds the record's non-client margins to the
            // icon's size.
            ApplyEdges(hwnd, true);
            if (Kind(w->style) == SS_ICON) {
                LoadIconOf(hwnd, reinterpret_cast<const CREATESTRUCTA*>(lParam));
            }
            return 0;
        case WM_NCPAINT:
            PaintEdges(hwnd, true);
            return 0;
        case WM_ERASEBKGND:
            return 1;  // the background is painted with the contents
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(hwnd, &ps);
            PaintEdges(hwnd, true);
            PaintContents(hwnd, dc);
            EndPaint(hwnd, &ps);
            return 0;
        }
        case WM_SETTEXT: {
            // The default handler stores the text that PaintContents reads; its result is kept so
            // that it can be returned after the redraw.
            LRESULT r = DefWindowProcA(hwnd, msg, wParam, lParam);
            Redraw(hwnd);
            return r;
        }
        case WM_ENABLE:
            Redraw(hwnd);
            return 0;
        case WM_GETDLGCODE:
            return DLGC_STATIC;
        default:
            break;
    }
    if (IsMouseMessage(msg)) {
        // With SS_NOTIFY the mouse messages stop here: the release of the left button is reported
        // to the parent and the others are consumed.
        if (!(w->style & SS_NOTIFY)) {
            return PassMouseThrough(hwnd, msg, wParam, lParam);
        }
        if (msg == WM_LBUTTONUP) {
            NotifyParent(hwnd, kStnClicked);
        }
        return 0;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

}  // namespace

void RegisterStaticClass() {
    WNDCLASSA wc{};
    wc.lpfnWndProc = StaticProc;
    wc.lpszClassName = "STATIC";
    RegisterSystemClass(wc);
}

}  // namespace hosted::user32
