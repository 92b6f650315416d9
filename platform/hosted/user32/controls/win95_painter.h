// Drawing in the Windows 95 manner on one device context (a window's client DC or its frame
// DC): fills in the system colours, the bevels of buttons, edges and frames drawn line by
// line, dotted focus rectangles, the dithered scroll-bar track, arrow glyphs and text. The
// colours follow SetSysColors. Every bevel is two rings of single lines, outer then inner; a
// ring's top and left lines stop one pixel short so that the top-right and bottom-left corners
// belong to its bottom-right colour, as the classic edges have it.
#pragma once

#include <string>

#include "windows.h"

namespace hosted::user32 {

class Win95Painter {
public:
    enum class Arrow { Up, Down, Left, Right };

    explicit Win95Painter(HDC dc) : dc_(dc) {}

    HDC Dc() const { return dc_; }

    void Fill(const RECT& r, int sysColor);
    void FillColor(const RECT& r, COLORREF color);
    // A ring of single lines just inside `r`.
    void Ring(const RECT& r, int topLeft, int bottomRight);
    void Frame(const RECT& r, int sysColor) { Ring(r, sysColor, sysColor); }

    // The edges; each returns the rectangle inside it.
    // Push button: outer highlight / dark shadow, inner light / shadow.
    RECT ButtonEdge(const RECT& r);
    // Scroll arrows and thumbs, up-down buttons, pop-up menus: outer light / dark shadow,
    // inner highlight / shadow.
    RECT RaisedEdge(const RECT& r);
    // A client edge (edits, preview areas): outer shadow / highlight, inner dark shadow / light.
    RECT SunkenEdge(const RECT& r);
    // A static edge: one ring, shadow / highlight.
    RECT StaticEdge(const RECT& r);
    // The menu bar item that is open: one ring, shadow / highlight.
    RECT HalfSunkenEdge(const RECT& r) { return StaticEdge(r); }
    // A pressed push button or arrow: one ring in shadow all round.
    RECT PushedEdge(const RECT& r);
    // An etched frame (group boxes, SS_ETCHEDFRAME): a shadow ring with a highlight ring one
    // pixel inside and below it.
    void EtchedFrame(const RECT& r);
    // An etched line (menu separators, SS_ETCHEDHORZ): shadow above highlight.
    void EtchedLine(int left, int right, int y);

    // The dotted focus rectangle: every other pixel of its outline inverted.
    void FocusRect(const RECT& r);
    // A checkerboard of two system colours, aligned to the window's own pixel grid.
    void Dither(const RECT& r, int colorA, int colorB);
    // A filled triangle pointing in `direction`, centred in `box`; a disabled one is grey with
    // a highlight shadow.
    void ArrowGlyph(const RECT& box, Arrow direction, bool enabled);

    // Text with a transparent background (DrawTextA formats).
    void Text(const std::string& text, RECT r, UINT format, int sysColor);
    // Unavailable text: highlight one pixel down and right, grey on top.
    void GrayText(const std::string& text, RECT r, UINT format);
    // The size of a single line of text (with "&" marks unless DT_NOPREFIX is given).
    SIZE Measure(const std::string& text, UINT format = 0);

private:
    HDC dc_;
};

}  // namespace hosted::user32
