// SdlPresenter: SDL2 window, its surface and keyboard for the emulated PC.
#include "wheelview/host/sdl_presenter.h"

#include <SDL.h>

#include <cstdio>

#include "wheelview/host/dos_keys.h"
#include "wheelview/host/machine.h"

namespace {

constexpr int kFramesPerSecond = 70;  // a VGA's refresh in mode 13h
constexpr int kWindowWidth = 960;     // 4:3, three times the screen's width
constexpr int kWindowHeight = 720;
constexpr int kIdleWaitMs = 1000;  // waiting for a key: any event ends the wait sooner

// The keyboard-buffer key of an SDL key press; false for keys that put nothing there (shift,
// control and the other modifiers on their own).
bool TranslateKey(const SDL_Keysym& keysym, DosKey& key) {
    struct Extended {
        SDL_Keycode sym;
        uint8_t scan;
    };
    static const Extended kExtended[] = {
        {SDLK_UP, kScanUp},         {SDLK_DOWN, kScanDown},         {SDLK_LEFT, kScanLeft},
        {SDLK_RIGHT, kScanRight},   {SDLK_HOME, kScanHome},         {SDLK_END, kScanEnd},
        {SDLK_PAGEUP, kScanPageUp}, {SDLK_PAGEDOWN, kScanPageDown}, {SDLK_INSERT, kScanInsert},
        {SDLK_DELETE, kScanDelete}, {SDLK_F11, kScanF11},           {SDLK_F12, kScanF12},
    };
    SDL_Keycode sym = keysym.sym;
    for (const Extended& extended : kExtended) {
        if (sym == extended.sym) {
            key = {0, extended.scan};
            return true;
        }
    }
    if (sym >= SDLK_F1 && sym <= SDLK_F10) {
        key = {0, uint8_t(kScanF1 + (sym - SDLK_F1))};
        return true;
    }
    if (sym == SDLK_KP_ENTER) {
        sym = SDLK_RETURN;
    } else if (sym >= SDLK_KP_1 && sym <= SDLK_KP_9) {
        sym = SDLK_1 + (sym - SDLK_KP_1);
    } else if (sym == SDLK_KP_0) {
        sym = SDLK_0;
    }
    if (sym <= 0 || sym >= 127) {
        return false;  // modifiers, locks and keys without a character
    }
    uint8_t ascii = uint8_t(sym);
    if (ascii >= 'a' && ascii <= 'z') {
        if (keysym.mod & KMOD_CTRL) {
            ascii = uint8_t(ascii - 'a' + 1);
        } else if (((keysym.mod & KMOD_SHIFT) != 0) != ((keysym.mod & KMOD_CAPS) != 0)) {
            ascii = uint8_t(ascii - 'a' + 'A');
        }
    }
    key = {ascii, uint8_t(keysym.scancode)};
    return true;
}

}  // namespace

SdlPresenter::SdlPresenter(bool unthrottled) : unthrottled_(unthrottled) {}

SdlPresenter::~SdlPresenter() {
    CloseWindow();
    if (videoStarted_) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        SDL_Quit();
    }
}

bool SdlPresenter::Open(std::string& error) {
    // A window surface backed by X11's own images, not by a texture of a (software) GL
    // renderer, which costs far more than the surface update it stands in for.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // Without a display SDL would probe every driver, and some of them talk on the terminal
    // (Wayland without XDG_RUNTIME_DIR) before the program can say what is wrong.
    if (!SDL_getenv("SDL_VIDEODRIVER") && !SDL_getenv("DISPLAY") &&
        !SDL_getenv("WAYLAND_DISPLAY")) {
        error = "DISPLAY and WAYLAND_DISPLAY are not set";
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = SDL_GetError();
        return false;
    }
    videoStarted_ = true;
    // Without a display SDL falls back to drivers that show nothing; they count only when
    // asked for by name.
    const char* driver = SDL_GetCurrentVideoDriver();
    bool invisible =
        driver && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0);
    if (invisible && !SDL_getenv("SDL_VIDEODRIVER")) {
        error = "SDL found only its \"" + std::string(driver) + "\" video driver";
        return false;
    }
    return true;
}

bool SdlPresenter::OpenWindow() {
    if (window_) {
        return true;
    }
    window_ = SDL_CreateWindow("wheelview", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               kWindowWidth, kWindowHeight, SDL_WINDOW_RESIZABLE);
    if (!window_ || !SDL_GetWindowSurface(window_)) {
        std::fprintf(stderr, "wheelview: the window could not be opened: %s\n", SDL_GetError());
        CloseWindow();
        return false;
    }
    resized_ = true;
    nextFrame_ = SDL_GetPerformanceCounter();
    return true;
}

void SdlPresenter::CloseWindow() {
    if (shadow_) {
        SDL_FreeSurface(shadow_);
    }
    if (window_) {
        SDL_DestroyWindow(window_);
    }
    shadow_ = nullptr;
    window_ = nullptr;
}

void SdlPresenter::ModeChanged(Machine& machine) {
    if (machine.mode() == kVideoMode13h) {
        if (!OpenWindow()) {
            failed_ = true;
            machine.PressKey(kAsciiEscape);  // nothing would show: let the program end
        }
    } else {
        CloseWindow();
    }
}

void SdlPresenter::Present(const Machine& machine) {
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (!surface) {
        return;
    }
    if (resized_) {
        if (shadow_) {
            SDL_FreeSurface(shadow_);
            shadow_ = nullptr;
        }
        if (surface->format->BytesPerPixel != 4) {
            shadow_ = SDL_CreateRGBSurfaceWithFormat(0, surface->w, surface->h, 32,
                                                     SDL_PIXELFORMAT_RGB888);
        }
        painter_.Resize(surface->w, surface->h);
        resized_ = false;
    }
    SDL_Surface* target = shadow_ ? shadow_ : surface;
    uint32_t colours[256];
    const uint8_t* dac = machine.dac();
    for (int i = 0; i < 256; ++i) {
        auto widen = [](uint8_t level) { return uint8_t(level << 2 | level >> 4); };
        colours[i] = SDL_MapRGB(target->format, widen(dac[i * 3]), widen(dac[i * 3 + 1]),
                                widen(dac[i * 3 + 2]));
    }
    if (SDL_MUSTLOCK(target) && SDL_LockSurface(target) != 0) {
        return;
    }
    PaintArea area = painter_.Paint(machine.frame(), colours, SDL_MapRGB(target->format, 0, 0, 0),
                                    static_cast<uint32_t*>(target->pixels), target->pitch);
    if (SDL_MUSTLOCK(target)) {
        SDL_UnlockSurface(target);
    }
    if (exposed_) {
        area = {0, 0, surface->w, surface->h};
        exposed_ = false;
    }
    if (area.empty()) {
        return;  // nothing changed: nothing to show
    }
    SDL_Rect rect = {area.x, area.y, area.width, area.height};
    if (shadow_) {
        SDL_BlitSurface(shadow_, &rect, surface, &rect);
    }
    SDL_UpdateWindowSurfaceRects(window_, &rect, 1);
}

void SdlPresenter::Pace(Machine& machine) {
    const uint64_t frequency = SDL_GetPerformanceFrequency();
    const uint64_t period = frequency / kFramesPerSecond;
    for (;;) {
        uint64_t now = SDL_GetPerformanceCounter();
        int waitMs = now < nextFrame_ ? int((nextFrame_ - now) * 1000 / frequency) : 0;
        if (waitMs <= 0) {
            break;  // due, or due within the millisecond
        }
        if (PumpEvents(machine, waitMs)) {
            break;  // a key: the program sees it at once
        }
    }
    uint64_t now = SDL_GetPerformanceCounter();
    // Behind by more than a frame (a slow machine, a dragged window): start afresh.
    nextFrame_ = now > nextFrame_ && now - nextFrame_ > period ? now + period : nextFrame_ + period;
}

bool SdlPresenter::PumpEvents(Machine& machine, int waitMs) {
    bool pressed = false;
    SDL_Event event;
    bool have = waitMs > 0 ? SDL_WaitEventTimeout(&event, waitMs) != 0 : SDL_PollEvent(&event);
    while (have) {
        DosKey key;
        if (event.type == SDL_KEYDOWN && TranslateKey(event.key.keysym, key)) {
            uint8_t bytes[2];
            int count = DosKeyBytes(key, bytes);
            for (int i = 0; i < count; ++i) {
                machine.PressKey(bytes[i]);
            }
            pressed = true;
        } else if (event.type == SDL_WINDOWEVENT &&
                   event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            resized_ = true;
        } else if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_EXPOSED) {
            exposed_ = true;
        } else if (event.type == SDL_QUIT ||
                   (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE)) {
            machine.PressKey(kAsciiEscape);  // closing the window is a key press that ends it
            pressed = true;
        }
        have = SDL_PollEvent(&event);
    }
    return pressed;
}

void SdlPresenter::KeyboardPolled(Machine& machine) {
    if (window_) {
        Present(machine);
        if (!unthrottled_) {
            Pace(machine);
        }
    }
    PumpEvents(machine, 0);
}

void SdlPresenter::WaitForKey(Machine& machine) {
    if (!window_) {
        // In text mode the keyboard is the terminal's.
        int c = std::getchar();
        machine.PressKey(c == EOF ? kAsciiEscape : uint8_t(c));
        return;
    }
    while (!PumpEvents(machine, kIdleWaitMs)) {
        Present(machine);
    }
}
