// What GDI shows, for tests: the pixels of every window (as RGB and, on a palette display, as
// hardware indices), the rectangles presented, the hardware palette, and the logical palettes
// realised and animated. Windows are read from their pixel stores, so a child window (a control,
// a preview area) can be read on its own.
#pragma once

#include <cstdint>
#include <vector>

#include "windows.h"

namespace hosted::gdi32 {

// A window's client area as the screen shows it, 0x00RRGGBB, top row first; false for an
// invalid window. Parts of a child outside its parent read as they are in the store.
bool WindowPixels(HWND hwnd, std::vector<uint32_t>* rgb, int* width, int* height);
// The same area as hardware palette indices; false on a true-colour display.
bool WindowIndices(HWND hwnd, std::vector<uint8_t>* indices, int* width, int* height);
// One pixel of a window's client area, 0x00RRGGBB; false outside it.
bool WindowPixel(HWND hwnd, int x, int y, uint32_t* rgb);

struct PresentRecord {
    HWND window;  // the top-level window whose store was presented
    RECT rect;    // store coordinates (the top-level window's client coordinates)
};
// The most recent presents (at most kRecordLimit of them), oldest first.
const std::vector<PresentRecord>& PresentedRects();
void ClearPresentedRects();

struct PaletteRecord {
    enum Kind { Realized, Animated } kind;
    HPALETTE palette;
    bool background;  // Realized: realised as a background palette
    UINT first;       // Animated: the range asked for
    UINT count;
    std::vector<PALETTEENTRY> entries;  // the palette's entries after the call
};
// The most recent realisations and animations (at most kPaletteRecordLimit), oldest first.
const std::vector<PaletteRecord>& PaletteRecords();
void ClearPaletteRecords();

// The hardware palette as it is now (the default layout on a true-colour display).
std::vector<PALETTEENTRY> HardwarePalette();

constexpr size_t kRecordLimit = 4096;
// Palette records carry a whole palette each: fewer of them are kept.
constexpr size_t kPaletteRecordLimit = 256;

}  // namespace hosted::gdi32
