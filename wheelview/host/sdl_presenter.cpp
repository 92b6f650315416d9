// SdlPresenter: SDL2 window, renderer and keyboard for the emulated PC.
#include "wheelview/host/sdl_presenter.h"

#include <SDL.h>

#include <cstdio>

#include "wheelview/host/dos_keys.h"
#include "wheelview/host/machine.h"

namespace {

constexpr int kFramesPerSecond = 70;  // a VGA's refresh in mode 13h
constexpr int kWindowWidth = 960;     // 4:3, three times the screen's width
constexpr int kWindowHeight = 720;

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
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    window_ = SDL_CreateWindow("wheelview", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               kWindowWidth, kWindowHeight, SDL_WINDOW_RESIZABLE);
    renderer_ = window_ ? SDL_CreateRenderer(window_, -1, 0) : nullptr;
    texture_ = renderer_
                   ? SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                       SDL_TEXTUREACCESS_STREAMING, kScreenWidth, kScreenHeight)
                   : nullptr;
    if (!texture_) {
        std::fprintf(stderr, "wheelview: the window could not be opened: %s\n", SDL_GetError());
        CloseWindow();
        return false;
    }
    // A 4:3 area, letterboxed in whatever size the window is given.
    SDL_RenderSetLogicalSize(renderer_, kWindowWidth, kWindowHeight);
    nextFrame_ = SDL_GetPerformanceCounter();
    return true;
}

void SdlPresenter::CloseWindow() {
    if (texture_) {
        SDL_DestroyTexture(texture_);
    }
    if (renderer_) {
        SDL_DestroyRenderer(renderer_);
    }
    if (window_) {
        SDL_DestroyWindow(window_);
    }
    texture_ = nullptr;
    renderer_ = nullptr;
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
    uint32_t colours[256];
    const uint8_t* dac = machine.dac();
    for (int i = 0; i < 256; ++i) {
        auto widen = [](uint8_t level) { return uint32_t(level << 2 | level >> 4); };
        colours[i] = 0xFF000000u | widen(dac[i * 3]) << 16 | widen(dac[i * 3 + 1]) << 8 |
                     widen(dac[i * 3 + 2]);
    }
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture_, nullptr, &pixels, &pitch) != 0) {
        return;
    }
    const uint8_t* frame = machine.frame();
    for (int y = 0; y < kScreenHeight; ++y) {
        uint32_t* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(pixels) + y * pitch);
        const uint8_t* source = frame + y * kScreenWidth;
        for (int x = 0; x < kScreenWidth; ++x) {
            row[x] = colours[source[x]];
        }
    }
    SDL_UnlockTexture(texture_);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
}

void SdlPresenter::Pace() {
    const uint64_t period = SDL_GetPerformanceFrequency() / kFramesPerSecond;
    uint64_t now = SDL_GetPerformanceCounter();
    if (now < nextFrame_) {
        SDL_Delay(uint32_t((nextFrame_ - now) * 1000 / SDL_GetPerformanceFrequency()));
        while (SDL_GetPerformanceCounter() < nextFrame_) {
        }
        nextFrame_ += period;
    } else {
        // Behind by more than a frame (a slow machine, a dragged window): start afresh.
        nextFrame_ = now - nextFrame_ > period ? now + period : nextFrame_ + period;
    }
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
            Pace();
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
    while (!PumpEvents(machine, 1000 / kFramesPerSecond)) {
        Present(machine);
    }
}
