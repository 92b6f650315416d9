// SDL2's own software blits, for the benchmarks that measure the engine's copies and the
// presenting path beside them in the same run. A plain interface, so that the benchmarks need
// no SDL headers: 8-bit surfaces with a palette, colour-key and palette-converting blits, and a
// window surface that 8-bit surfaces can be blitted into (converted to its pixel format).
#pragma once

#include <cstdint>

namespace sdl2::peer {

class Surface;

// An 8-bit surface of w x h with the colours `rgb` (256 entries 0x00RRGGBB); null on failure.
Surface* Create8(int width, int height, const uint32_t* rgb);
// A window of w x h on the display and its surface; null without a display.
Surface* CreateWindowSurface(int width, int height);
void Destroy(Surface* surface);

uint8_t* Pixels(Surface* surface, int* pitch);
// Blits of `source` skip pixels of this index from now on (key < 0: none).
void SetKey(Surface* source, int key);
// SDL_BlitSurface of the w x h area at (sx, sy) of `source` to (dx, dy) of `target`. Between
// 8-bit surfaces with different colours SDL translates each index to the nearest colour of the
// target's palette; into a window surface it converts to the window's format.
bool Blit(Surface* source, int sx, int sy, int width, int height, Surface* target, int dx, int dy);
// Shows a window surface's whole picture on the window.
void Show(Surface* window);

}  // namespace sdl2::peer
