// SDL2's own blits for the benchmarks (see sdl2_peer.h).
#include "sdl2/peer/sdl2_peer.h"

#include <SDL.h>

namespace sdl2::peer {

// Each handle pairs an SDL surface with the window owning it, if any; that window pointer decides
// how Destroy releases the surface and whether Show does anything. Blits into a window surface
// reach the screen only through Show.
class Surface {
public:
    SDL_Surface* surface = nullptr;
    SDL_Window* window = nullptr;  // a window surface: the window it belongs to
};

Surface* Create8(int width, int height, const uint32_t* rgb) {
    SDL_Surface* made = SDL_CreateRGBSurfaceWithFormat(0, width, height, 8, SDL_PIXELFORMAT_INDEX8);
    if (made == nullptr) {
        return nullptr;
    }
    SDL_Color colors[256];
    for (int i = 0; i < 256; ++i) {
        // The casts keep the low byte after each shift: 0x00123456 gives red 0x12, green 0x34,
        // blue 0x56.
        colors[i] = SDL_Color{static_cast<Uint8>(rgb[i] >> 16), static_cast<Uint8>(rgb[i] >> 8),
                              static_cast<Uint8>(rgb[i]), 255};
    }
    SDL_SetPaletteColors(made->format->palette, colors, 0, 256);
    return new Surface{made, nullptr};
}

Surface* CreateWindowSurface(int width, int height) {
    if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        return nullptr;
    }
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_Window* window = SDL_CreateWindow("peer", 0, 0, width, height, SDL_WINDOW_BORDERLESS);
    SDL_Surface* surface = window ? SDL_GetWindowSurface(window) : nullptr;
    // Also reached with a window but no surface; no handle would own that window, so it is
    // destroyed here.
    if (surface == nullptr) {
        if (window) {
            SDL_DestroyWindow(window);
        }
        return nullptr;
    }
    return new Surface{surface, window};
}

void Destroy(Surface* surface) {
    if (surface == nullptr) {
        return;
    }
    if (surface->window) {
        SDL_DestroyWindow(surface->window);  // frees the window surface too
    } else {
        SDL_FreeSurface(surface->surface);
    }
    delete surface;
}

// The pitch is in bytes and can exceed the width, as SDL pads rows: step between rows by it.
uint8_t* Pixels(Surface* surface, int* pitch) {
    *pitch = surface->surface->pitch;
    return static_cast<uint8_t*>(surface->surface->pixels);
}

void SetKey(Surface* source, int key) {
    // A negative key cast to Uint32 would lie outside the palette, so 0 is passed when turning the
    // key off.
    SDL_SetColorKey(source->surface, key >= 0 ? SDL_TRUE : SDL_FALSE,
                    static_cast<Uint32>(key < 0 ? 0 : key));
}

bool Blit(Surface* source, int sx, int sy, int width, int height, Surface* target, int dx, int dy) {
    SDL_Rect from{sx, sy, width, height};
    SDL_Rect to{dx, dy, width, height};
    // SDL writes the clipped rectangle back into `to`; a blit clipped away entirely still counts
    // as success.
    return SDL_BlitSurface(source->surface, &from, target->surface, &to) == 0;
}

void Show(Surface* window) {
    if (window->window) {
        SDL_UpdateWindowSurface(window->window);
    }
}

}  // namespace sdl2::peer
