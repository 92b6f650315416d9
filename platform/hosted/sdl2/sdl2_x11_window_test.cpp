// The X window id behind an SDL window, for the test that wraps a foreign window. The X headers
// that SDL_syswm.h pulls in define words such as None and TrueColor, so they stay in this file.
#include <SDL.h>
#include <SDL_syswm.h>

#include <cstdint>

uint64_t X11WindowOf(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) {
        return 0;
    }
    return static_cast<uint64_t>(info.info.x11.window);
}
