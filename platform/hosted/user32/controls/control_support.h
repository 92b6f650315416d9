// What the standard controls share: their edges as a non-client area, notifications to the
// parent, the parent's colours for statics, and clicks that pass through group boxes and
// static texts to the control below them.
#pragma once

#include "windows.h"

namespace hosted::user32 {

// The edge a control draws round its client area, from its styles: WS_BORDER one black line,
// WS_EX_STATICEDGE (and SS_SUNKEN on statics) a half-sunken line, WS_EX_CLIENTEDGE the
// two-line sunken edge, outside in.
struct ControlEdges {
    bool border = false;
    bool staticEdge = false;
    bool clientEdge = false;
    int Width() const { return (border ? 1 : 0) + (staticEdge ? 1 : 0) + (clientEdge ? 2 : 0); }
};
ControlEdges EdgesOf(HWND control, bool isStatic);

// Makes the edges the control's non-client area (call from WM_CREATE).
void ApplyEdges(HWND control, bool isStatic);
// Draws the edges through the control's frame DC (WM_NCPAINT, and at every WM_PAINT: the
// parent's painting covers them too).
void PaintEdges(HWND control, bool isStatic);

// WM_COMMAND with the control's id and `code` to its parent.
void NotifyParent(HWND control, WORD code);

// The brush the parent gives for a static's background (WM_CTLCOLORSTATIC, with the text
// colour set on `dc`); the dialog face when the parent gives none.
HBRUSH StaticBrush(HWND control, HDC dc);

// A mouse message for a control that lets clicks through (a group box, a static without
// SS_NOTIFY): delivered to the window below it at that point (a sibling further down the
// z-order, or the parent).
LRESULT PassMouseThrough(HWND control, UINT message, WPARAM wParam, LPARAM lParam);
bool IsMouseMessage(UINT message);

// The client point of a mouse message.
inline POINT MousePoint(LPARAM lParam) {
    return POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
}

// Registers "STATIC", "BUTTON", "EDIT" and "SCROLLBAR" as system classes.
void RegisterControlClasses();

}  // namespace hosted::user32
