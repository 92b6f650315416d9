// Installing the SDL2 backend and shutting it down.
#include <csignal>

#include "hosted_reset.h"
#include "png_writer.h"
#include "sdl2/sdl2.h"
#include "sdl2/sdl2_backend.h"
#include "sdl2/x11_window_check.h"

namespace sdl2 {
namespace {

Sdl2Backend* installed = nullptr;
volatile sig_atomic_t quitSignalled = 0;

void NoteQuitSignal(int) {
    quitSignalled = 1;
}

}  // namespace

void QuitOnSignals() {
    struct sigaction action {};
    action.sa_handler = NoteQuitSignal;
    sigemptyset(&action.sa_mask);
    // Once only: a second signal ends a program that no longer answers at once.
    action.sa_flags = SA_RESETHAND;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
    signal(SIGUSR1, SIG_IGN);
}

bool TakeQuitSignal() {
    if (!quitSignalled) {
        return false;
    }
    quitSignalled = 0;
    return true;
}

bool Install(host::DisplayProfile profile) {
    // A screen saver must not keep the session's own saver from running.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    // Termination signals end the program as usual (a session stops its saver that way)
    // instead of becoming a quit event that a modal box would leave unanswered.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // Window surfaces stay plain memory: with framebuffer acceleration every surface update
    // re-presents the whole window through the renderer (in software on most X servers).
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    CatchGoneX11WindowErrors();
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        SDL_Log("cannot open the display: %s", SDL_GetError());
        return false;
    }
    hosted::ResetAll();
    Sdl2Backend* previous = installed;
    installed = new Sdl2Backend(profile);
    host::Install(installed);
    delete previous;
    return true;
}

void Shutdown() {
    if (!installed) {
        return;
    }
    hosted::ResetAll();
    host::Install(nullptr);
    delete installed;
    installed = nullptr;
    SDL_Quit();
}

bool SavePng(host::NativeId id, const std::string& path) {
    std::vector<uint32_t> pixels;
    int width = 0;
    int height = 0;
    if (!installed || !installed->ReadWindow(id, &pixels, &width, &height)) {
        return false;
    }
    return hosted::SavePng(path, pixels.data(), width, height, width);
}

}  // namespace sdl2
