// Edges, notifications, static colours and click pass-through for the standard controls.
#include "user32/controls/control_support.h"

#include "gdi32/device_context.h"
#include "user32/controls/win95_painter.h"
#include "user32/window_manager.h"

namespace hosted::user32 {

// Reads a control's edges from its style bits, reserves them as insets and paints them in the
// frame; it also passes messages from a control to its parent or to a window below. EdgesOf feeds
// both ApplyEdges and PaintEdges, so the reserved width and the drawn lines agree while the styles
// stay the same. SS_SUNKEN counts just for statics, because other classes use that bit
// differently.
ControlEdges EdgesOf(HWND control, bool isStatic) {
    ControlEdges e;
    Window* w = FindRecord(control);
    if (!w) {
        return e;
    }
    e.border = (w->style & WS_BORDER) != 0;
    e.staticEdge = (w->exStyle & WS_EX_STATICEDGE) != 0 || (isStatic && (w->style & SS_SUNKEN));
    e.clientEdge = (w->exStyle & WS_EX_CLIENTEDGE) != 0;
    return e;
}

void ApplyEdges(HWND control, bool isStatic) {
    const int width = EdgesOf(control, isStatic).Width();
    if (width > 0) {
        SetNonClientInsets(control, RECT{width, width, width, width});
    }
}

void PaintEdges(HWND control, bool isStatic) {
    const ControlEdges e = EdgesOf(control, isStatic);
    Window* w = FindRecord(control);
    if (!w || e.Width() == 0) {
        return;
    }
    HDC dc = gdi32::GetFrameDC(control);
    Win95Painter paint(dc);
    RECT r{0, 0, w->FrameWidth(), w->FrameHeight()};
    if (e.border) {
        paint.Frame(r, COLOR_WINDOWFRAME);
        // Each edge leaves a smaller rectangle for the next: a 100 by 20 frame continues as (1, 1)
        // to (99, 19) after the border.
        r = RECT{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
    }
    if (e.staticEdge) {
        r = paint.StaticEdge(r);
    }
    if (e.clientEdge) {
        paint.SunkenEdge(r);
    }
    ReleaseDC(control, dc);
}

void NotifyParent(HWND control, WORD code) {
    HWND parent = GetParent(control);
    // GetParent can also return a popup's owner on Windows, so the record's own parent must be set
    // too.
    if (parent && FindRecord(control) && FindRecord(control)->parent) {
        SendMessageA(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(control), code),
                     reinterpret_cast<LPARAM>(control));
    }
}

HBRUSH StaticBrush(HWND control, HDC dc) {
    // Set before the message goes out, so the parent's handler can replace either colour.
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
    HWND parent = GetParent(control);
    HBRUSH brush = nullptr;
    if (parent) {
        brush = reinterpret_cast<HBRUSH>(SendMessageA(parent, WM_CTLCOLORSTATIC,
                                                      reinterpret_cast<WPARAM>(dc),
                                                      reinterpret_cast<LPARAM>(control)));
    }
    return brush ? brush : GetSysColorBrush(COLOR_BTNFACE);
}

bool IsMouseMessage(UINT message) {
    return message >= WM_MOUSEFIRST && message <= WM_MOUSELAST;
}

LRESULT PassMouseThrough(HWND control, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* self = FindRecord(control);
    Window* parent = self ? FindRecord(self->parent) : nullptr;
    if (!parent) {
        return 0;
    }
    // The point in the parent's client coordinates.
    POINT p = MousePoint(lParam);
    // With the control's frame at x 10 and no inset, client x 5 becomes 15; a sibling framed at 12
    // then sees 3.
    p.x += self->frame.left + self->nonClient.left;
    p.y += self->frame.top + self->nonClient.top;
    Window* target = nullptr;
    bool below = false;
    // Siblings listed before the control lie above it and are skipped. The point leaves the
    // parent's coordinates just on a hit, so the fallback to the parent can use it unchanged.
    for (HWND h : parent->children) {
        if (h == control) {
            below = true;
            continue;
        }
        Window* s = FindRecord(h);
        if (below && s && (s->style & WS_VISIBLE) && Contains(s->frame, p.x, p.y)) {
            p.x -= s->frame.left + s->nonClient.left;
            p.y -= s->frame.top + s->nonClient.top;
            target = ChildAtPoint(s, &p);
            break;
        }
    }
    if (!target) {
        target = parent;
    }
    if (target->style & WS_DISABLED) {
        return 0;
    }
    return Send(target->handle, message, wParam, MAKELPARAM(p.x, p.y));
}

}  // namespace hosted::user32
