// Writing plain colours into window pixel stores (fills, text, copies of non-indexed pixels),
// in the store's terms: an RGB colour on a true-colour display, the nearest hardware entry on
// a palette display. Every write is clipped to the DC's clip and presented.
#pragma once

#include <cstdint>

#include "gdi32/device_context.h"
#include "windows.h"

namespace hosted::gdi32 {

struct StoreColor {
    uint32_t rgb = 0;   // 0x00RRGGBB as shown
    uint8_t index = 0;  // hardware index on a palette display
};

// What a COLORREF means in a DC: PALETTEINDEX and PALETTERGB go through the DC's palette.
StoreColor ResolveColor(const DeviceContext* dc, COLORREF color);
// An RGB colour as the display can show it.
StoreColor ColorForRgb(uint32_t rgb);

// Fills `area` (store coordinates) and presents it.
void FillStore(DrawTarget* target, const RECT& area, StoreColor color);

// Writes a block of RGB pixels with its top-left corner at (x, y) in store coordinates.
void WriteRgbBlock(DrawTarget* target, int x, int y, const uint32_t* rgb, int pitch, int width,
                   int height);

// Blends `color` over the store by a coverage mask (text), with its top-left at (x, y).
void BlendMask(DrawTarget* target, int x, int y, const uint8_t* mask, int pitch, int width,
               int height, StoreColor color);

// Reads one pixel of a DC (a memory DC's bitmap or a window's client area) as 0x00RRGGBB;
// false outside it or for the screen DC.
bool ReadPixel(DeviceContext* dc, int x, int y, uint32_t* rgb);

// Marks a rectangle of a true-colour store as plain colour (no palette link).
void Unlink(PixelStore* store, const RECT& area);

}  // namespace hosted::gdi32
