// Device contexts: the screen DC, window DCs (GetDC, BeginPaint) and memory DCs, with what is
// selected into them and their text settings. A window DC resolves its window's place in the
// pixel store at every drawing call, so a DC kept across a move still draws in the right place.
#pragma once

#include <vector>

#include "user32/rect_ops.h"
#include "windows.h"

namespace hosted::user32 {
struct Window;
}

namespace hosted::gdi32 {

class PixelStore;

enum class DcKind { Screen, Window, Memory };

struct DeviceContext {
    HDC handle = nullptr;
    DcKind kind = DcKind::Screen;
    HWND hwnd = nullptr;         // a window DC's window
    HBITMAP bitmap = nullptr;    // a memory DC's bitmap (the stock 1 x 1 bitmap at first)
    HPALETTE palette = nullptr;  // the stock palette at first
    HBRUSH brush = nullptr;      // the stock white brush at first
    bool paletteBackground = false;
    COLORREF textColor = 0x000000;
    COLORREF bkColor = 0xFFFFFF;
    int bkMode = OPAQUE;
    int textPointSize = 8;  // the controls' font: 8 points, regular
    bool textBold = false;
    bool frame = false;         // GetFrameDC: (0, 0) is the frame's corner, not the client's
    bool hasPaintClip = false;  // BeginPaint: drawing limited to `paintClip` (client coords)
    RECT paintClip{};
};

// A DC for a window's whole frame, to paint its non-client area (a menu bar); release it
// with ReleaseDC.
HDC GetFrameDC(HWND hwnd);

HDC NewDC(DcKind kind, HWND hwnd);
DeviceContext* FindDC(HDC hdc);
void FreeDC(HDC hdc);
std::vector<DeviceContext*> AllDCs();

// Where drawing through a window DC lands: the top-level store, the client origin in it and
// the clip (store coordinates). False for a DC that draws nowhere (a destroyed window).
struct DrawTarget {
    PixelStore* store = nullptr;
    user32::Window* window = nullptr;
    POINT origin{0, 0};
    user32::RectList clip;
};
bool ResolveTarget(const DeviceContext* dc, DrawTarget* target);

// Presents the part of `area` (store coordinates) that the clip covers.
void PresentClipped(DrawTarget* target, const RECT& area);

}  // namespace hosted::gdi32
