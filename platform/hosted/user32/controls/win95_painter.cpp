// The Windows 95 drawing primitives of the standard controls.
#include "user32/controls/win95_painter.h"

#include <algorithm>
#include <vector>

#include "gdi32/device_context.h"
#include "gdi32/gdi_objects.h"
#include "gdi32/pixel_store.h"
#include "gdi32/store_paint.h"

namespace hosted::user32 {
namespace {

// Draws bevels, etched lines, focus outlines, dithered tracks, arrows and text on one device
// context. Bevels are built from one-pixel rings of system colours, and the edge methods return
// the rectangle left inside, so that a caller can go on drawing there. Solid shapes and text go
// through GDI calls, while FocusRect and Dither work on pixels: StorePixels copies them out, the
// method changes the copy, and WriteBack stores it at the same area. Right and bottom are
// exclusive throughout.
RECT Inset(const RECT& r, int by) {
    return RECT{r.left + by, r.top + by, r.right - by, r.bottom - by};
}

// The store pixels behind a rectangle of the DC (store coordinates in `area`); false when the
// DC draws nowhere.
bool StorePixels(HDC dc, const RECT& r, gdi32::DrawTarget* target, RECT* area,
                 std::vector<uint32_t>* pixels) {
    if (!gdi32::ResolveTarget(gdi32::FindDC(dc), target)) {
        return false;
    }
    // Moves the rectangle from DC to store coordinates and clips it to the store, so the copy
    // below cannot read outside it. With an origin of 100, a left edge of 10 becomes 110.
    gdi32::PixelStore* store = target->store;
    *area = Intersect(Offset(r, target->origin.x, target->origin.y),
                      RECT{0, 0, store->Width(), store->Height()});
    // Nothing is visible. target and area have been written by now, but pixels has not, so callers
    // must go by the return value.
    if (IsEmpty(*area)) {
        return false;
    }
    const int w = area->right - area->left;
    // The copy is packed, with rows exactly w apart, while rows in the store are Pitch() apart.
    pixels->resize(static_cast<size_t>(w) * (area->bottom - area->top));
    for (LONG y = area->top; y < area->bottom; ++y) {
        const uint32_t* row = store->Rgb() + static_cast<size_t>(y) * store->Pitch();
        std::copy(row + area->left, row + area->right,
                  pixels->begin() + static_cast<size_t>(y - area->top) * w);
    }
    return true;
}

// area and px must be the pair StorePixels gave, changed in colour only. The width is passed twice
// because packed rows are as far apart as they are wide.
void WriteBack(gdi32::DrawTarget* target, const RECT& area, const std::vector<uint32_t>& px) {
    gdi32::WriteRgbBlock(target, area.left, area.top, px.data(), area.right - area.left,
                         area.right - area.left, area.bottom - area.top);
}

}  // namespace

// The brush belongs to the system and is not deleted, unlike the one in FillColor. Empty
// rectangles are skipped, which Ring relies on when a side has no length.
void Win95Painter::Fill(const RECT& r, int sysColor) {
    if (!IsEmpty(r)) {
        FillRect(dc_, &r, GetSysColorBrush(sysColor));
    }
}

// For colours outside the system set: the brush is made for this one call and has to be deleted
// again.
void Win95Painter::FillColor(const RECT& r, COLORREF color) {
    if (IsEmpty(r)) {
        return;
    }
    HBRUSH brush = CreateSolidBrush(color);
    FillRect(dc_, &r, brush);
    DeleteObject(brush);
}

void Win95Painter::Ring(const RECT& r, int topLeft, int bottomRight) {
    if (IsEmpty(r)) {
        return;
    }
    // Top and left stop short of the far corners, which go to the bottom and right lines.
    Fill(RECT{r.left, r.top, r.right - 1, r.top + 1}, topLeft);
    Fill(RECT{r.left, r.top, r.left + 1, r.bottom - 1}, topLeft);
    Fill(RECT{r.left, r.bottom - 1, r.right, r.bottom}, bottomRight);
    Fill(RECT{r.right - 1, r.top, r.right, r.bottom}, bottomRight);
}

// Two rings, so the interior is 2 pixels in on each side: 60 x 24 leaves 56 x 20.
RECT Win95Painter::ButtonEdge(const RECT& r) {
    Ring(r, COLOR_BTNHIGHLIGHT, COLOR_3DDKSHADOW);      // outer: highlight, dark shadow
    Ring(Inset(r, 1), COLOR_3DLIGHT, COLOR_BTNSHADOW);  // inner: light, shadow
    return Inset(r, 2);
}

// Differs from ButtonEdge only at the top and left, where light is outside and highlight inside.
RECT Win95Painter::RaisedEdge(const RECT& r) {
    Ring(r, COLOR_3DLIGHT, COLOR_3DDKSHADOW);                // outer: light, dark shadow
    Ring(Inset(r, 1), COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW);  // inner: highlight, shadow
    return Inset(r, 2);
}

// Dark at the top and left, bright at the bottom and right, which makes the inside look lower than
// its surroundings.
RECT Win95Painter::SunkenEdge(const RECT& r) {
    Ring(r, COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT);        // outer: shadow, highlight
    Ring(Inset(r, 1), COLOR_3DDKSHADOW, COLOR_3DLIGHT);  // inner: dark shadow, light
    return Inset(r, 2);
}

// A single ring, so the interior is just 1 pixel in.
RECT Win95Painter::StaticEdge(const RECT& r) {
    Ring(r, COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT);  // shadow, highlight
    return Inset(r, 1);
}

RECT Win95Painter::PushedEdge(const RECT& r) {
    Frame(r, COLOR_BTNSHADOW);  // flat shadow all round
    return Inset(r, 1);
}

void Win95Painter::EtchedFrame(const RECT& r) {
    // The two rings lie one pixel apart, so they need at least 2 pixels each way.
    if (r.right - r.left < 2 || r.bottom - r.top < 2) {
        return;
    }
    // The highlight ring one pixel down and right, the shadow ring over it.
    Frame(RECT{r.left + 1, r.top + 1, r.right, r.bottom}, COLOR_BTNHIGHLIGHT);
    Frame(RECT{r.left, r.top, r.right - 1, r.bottom - 1}, COLOR_BTNSHADOW);
}

// Covers two rows, y and y + 1; right itself is not drawn.
void Win95Painter::EtchedLine(int left, int right, int y) {
    Fill(RECT{left, y, right, y + 1}, COLOR_BTNSHADOW);
    Fill(RECT{left, y + 1, right, y + 2}, COLOR_BTNHIGHLIGHT);
}

// Inverts every other pixel of the outline, so the same call a second time restores what was
// there. In rectangles at least two pixels wide and high the corners belong to the top and bottom
// sides alone; inverted twice, they would vanish.
void Win95Painter::FocusRect(const RECT& r) {
    if (r.right - r.left < 1 || r.bottom - r.top < 1) {
        return;
    }
    // Each side on its own, so that only the outline is written.
    const RECT sides[] = {
        {r.left, r.top, r.right, r.top + 1},
        {r.left, r.bottom - 1, r.right, r.bottom},
        {r.left, r.top + 1, r.left + 1, r.bottom - 1},
        {r.right - 1, r.top + 1, r.right, r.bottom - 1},
    };
    for (const RECT& side : sides) {
        gdi32::DrawTarget target;
        RECT area;
        std::vector<uint32_t> px;
        // A side that is clipped away is skipped by itself; the others are still drawn.
        if (IsEmpty(side) || !StorePixels(dc_, side, &target, &area, &px)) {
            continue;
        }
        const int w = area.right - area.left;
        // Taken from the rectangle and not from the clipped area, so the dots keep their places
        // when part of a side is cut off. A second call under other clipping then still matches
        // the first.
        const POINT corner{r.left + target.origin.x, r.top + target.origin.y};
        for (LONG y = area.top; y < area.bottom; ++y) {
            for (LONG x = area.left; x < area.right; ++x) {
                // Every other pixel, counted from the rectangle's own corner.
                if ((((x - corner.x) + (y - corner.y)) & 1) == 0) {
                    uint32_t& p = px[static_cast<size_t>(y - area.top) * w + (x - area.left)];
                    // The mask keeps the byte above the colour zero: C0C0C0 becomes 3F3F3F, and
                    // back again the next time.
                    p = ~p & 0xFFFFFF;
                }
            }
        }
        WriteBack(&target, area, px);
    }
}

// Fills with a one-pixel checkerboard of two system colours. Each pixel of the copy is
// overwritten, so nothing of the old content shows through.
void Win95Painter::Dither(const RECT& r, int colorA, int colorB) {
    gdi32::DrawTarget target;
    RECT area;
    std::vector<uint32_t> px;
    if (IsEmpty(r) || !StorePixels(dc_, r, &target, &area, &px)) {
        return;
    }
    const uint32_t a = gdi32::ToRgb(GetSysColor(colorA));
    const uint32_t b = gdi32::ToRgb(GetSysColor(colorB));
    // The pattern counts from the DC's origin and not from r, so areas filled separately join
    // without a seam. With the origin at (100, 50), store pixel (103, 50) has the odd sum 3 and
    // takes colorB.
    const POINT window = target.origin;
    const int w = area.right - area.left;
    for (LONG y = area.top; y < area.bottom; ++y) {
        for (LONG x = area.left; x < area.right; ++x) {
            px[static_cast<size_t>(y - area.top) * w + (x - area.left)] =
                (((x - window.x) + (y - window.y)) & 1) == 0 ? a : b;
        }
    }
    WriteBack(&target, area, px);
}

// Draws a solid triangle centred in the box, as a stack of one-pixel lines that grow from the tip.
void Win95Painter::ArrowGlyph(const RECT& box, Arrow direction, bool enabled) {
    const int w = box.right - box.left;
    const int h = box.bottom - box.top;
    const bool vertical = direction == Arrow::Up || direction == Arrow::Down;
    // The triangle's height; its base is twice that less one (7 x 4 in a 16-pixel button).
    const int size = std::clamp((std::min(w, h) + 1) / 3, 1, 4);
    // Centres the glyph, rounding down. In a 16-pixel box an up arrow of 7 x 4 starts at (16 - 7)
    // / 2 = 4 across and (16 - 4) / 2 = 6 down.
    const int cx = box.left + (w - (vertical ? 2 * size - 1 : size)) / 2;
    const int cy = box.top + (h - (vertical ? size : 2 * size - 1)) / 2;
    auto draw = [&](int dx, int dy, int color) {
        for (int i = 0; i < size; ++i) {
            // Row (or column) i from the tip: 2 i + 1 pixels long.
            const int tip = direction == Arrow::Up || direction == Arrow::Left ? i : size - 1 - i;
            const int span = 2 * i + 1;
            const int offset = size - 1 - i;
            RECT line = vertical ? RECT{cx + dx + offset, cy + dy + tip, cx + dx + offset + span,
                                        cy + dy + tip + 1}
                                 : RECT{cx + dx + tip, cy + dy + offset, cx + dx + tip + 1,
                                        cy + dy + offset + span};
            Fill(line, color);
        }
    };
    if (enabled) {
        draw(0, 0, COLOR_BTNTEXT);
    } else {
        // The highlight copy, one pixel down and right, goes first, so that the grey arrow covers
        // it where they overlap.
        draw(1, 1, COLOR_BTNHIGHLIGHT);
        draw(0, 0, COLOR_GRAYTEXT);
    }
}

// Leaves the transparent background mode and the text colour set on the DC. r is a copy, so the
// caller's rectangle stays as it was.
void Win95Painter::Text(const std::string& text, RECT r, UINT format, int sysColor) {
    if (text.empty()) {
        return;
    }
    SetBkMode(dc_, TRANSPARENT);
    SetTextColor(dc_, GetSysColor(sysColor));
    DrawTextA(dc_, text.c_str(), static_cast<int>(text.size()), &r, format);
}

void Win95Painter::GrayText(const std::string& text, RECT r, UINT format) {
    // Highlight first, shifted by one pixel, then grey on top; in the other order the highlight
    // would cut into the letters.
    Text(text, Offset(r, 1, 1), format, COLOR_BTNHIGHLIGHT);
    Text(text, r, format, COLOR_GRAYTEXT);
}

// Measures without drawing, in the font now selected on the DC, and always as one line. Of format
// only DT_NOPREFIX matters, because it decides whether an "&" counts as a character.
SIZE Win95Painter::Measure(const std::string& text, UINT format) {
    RECT r{0, 0, 0, 0};
    DrawTextA(dc_, text.c_str(), static_cast<int>(text.size()), &r,
              DT_CALCRECT | DT_SINGLELINE | (format & DT_NOPREFIX));
    return SIZE{r.right - r.left, r.bottom - r.top};
}

}  // namespace hosted::user32
