// The "STATIC" control class: text (SS_LEFT, SS_CENTER, SS_RIGHT, SS_SIMPLE,
// SS_LEFTNOWORDWRAP), filled and framed rectangles (SS_BLACKRECT and its grey and white
// kinds), etched frames and lines, and icons (SS_ICON: the text names the icon resource, and
// the control takes the icon's size unless SS_CENTERIMAGE centres it). The background is the
// brush the parent answers to WM_CTLCOLORSTATIC (the dialog face by default); with
// WS_EX_TRANSPARENT the control paints no background at all, so whatever is behind it shows.
// Edges (WS_EX_CLIENTEDGE, WS_EX_STATICEDGE, SS_SUNKEN, WS_BORDER) are its non-client area.
// Clicks pass through to the control below, unless SS_NOTIFY asks for STN_CLICKED.
#pragma once

#include "windows.h"

namespace hosted::user32 {

void RegisterStaticClass();

}  // namespace hosted::user32
