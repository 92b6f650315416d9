// The system colours (the classic Windows 95 scheme): GetSysColor and SetSysColors.
#include <array>

#include "hosted_reset.h"
#include "user32/window_manager.h"

namespace hosted::user32 {
namespace {

constexpr int kColorCount = 31;

constexpr std::array<COLORREF, kColorCount> kClassic = {
    RGB(192, 192, 192),  // COLOR_SCROLLBAR
    RGB(0, 128, 128),    // COLOR_BACKGROUND
    RGB(0, 0, 128),      // COLOR_ACTIVECAPTION
    RGB(128, 128, 128),  // COLOR_INACTIVECAPTION
    RGB(192, 192, 192),  // COLOR_MENU
    RGB(255, 255, 255),  // COLOR_WINDOW
    RGB(0, 0, 0),        // COLOR_WINDOWFRAME
    RGB(0, 0, 0),        // COLOR_MENUTEXT
    RGB(0, 0, 0),        // COLOR_WINDOWTEXT
    RGB(255, 255, 255),  // COLOR_CAPTIONTEXT
    RGB(192, 192, 192),  // COLOR_ACTIVEBORDER
    RGB(192, 192, 192),  // COLOR_INACTIVEBORDER
    RGB(128, 128, 128),  // COLOR_APPWORKSPACE
    RGB(0, 0, 128),      // COLOR_HIGHLIGHT
    RGB(255, 255, 255),  // COLOR_HIGHLIGHTTEXT
    RGB(192, 192, 192),  // COLOR_BTNFACE
    RGB(128, 128, 128),  // COLOR_BTNSHADOW
    RGB(128, 128, 128),  // COLOR_GRAYTEXT
    RGB(0, 0, 0),        // COLOR_BTNTEXT
    RGB(192, 192, 192),  // COLOR_INACTIVECAPTIONTEXT
    RGB(255, 255, 255),  // COLOR_BTNHIGHLIGHT
    RGB(0, 0, 0),        // COLOR_3DDKSHADOW
    RGB(192, 192, 192),  // COLOR_3DLIGHT
    RGB(0, 0, 0),        // COLOR_INFOTEXT
    RGB(255, 255, 225),  // COLOR_INFOBK
    RGB(192, 192, 192),  // (unused)
    RGB(0, 0, 128),      // COLOR_HOTLIGHT
    RGB(16, 132, 208),   // COLOR_GRADIENTACTIVECAPTION
    RGB(181, 181, 181),  // COLOR_GRADIENTINACTIVECAPTION
    RGB(0, 0, 128),      // COLOR_MENUHILIGHT
    RGB(192, 192, 192),  // COLOR_MENUBAR
};

std::array<COLORREF, kColorCount>& Colors() {
    static auto* colors = new std::array<COLORREF, kColorCount>(kClassic);  // never destroyed
    return *colors;
}

void ResetColors() {
    Colors() = kClassic;
}

ResetRegistrar registrar(&ResetColors);

}  // namespace
}  // namespace hosted::user32

using namespace hosted::user32;

DWORD WINAPI GetSysColor(int index) {
    return index >= 0 && index < kColorCount ? Colors()[index] : 0;
}

BOOL WINAPI SetSysColors(int count, const int* elements, const COLORREF* values) {
    if (count < 0 || (count > 0 && (!elements || !values))) {
        return FALSE;
    }
    for (int i = 0; i < count; ++i) {
        if (elements[i] >= 0 && elements[i] < kColorCount) {
            Colors()[elements[i]] = values[i] & 0xFFFFFF;
        }
    }
    // Every window hears of it and is repainted in the new colours.
    for (HWND h : TopLevelWindows()) {
        Send(h, WM_SYSCOLORCHANGE, 0, 0);
    }
    for (HWND h : AllWindowsPreOrder()) {
        Window* w = FindRecord(h);
        w->ncPaint = true;
        InvalidateArea(w, nullptr, true);
    }
    return TRUE;
}
