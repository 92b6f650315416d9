// velmora-play: shows pictures, animations and sprite files as sprites on a stage in a window,
// at their own timing and with their sounds. Space pauses, the arrow keys step frames, Escape
// quits. Without a display: --headless --frames N [--screenshot F.png] plays N stage frames
// and saves the last picture.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/object/engine_modules.h"
#include "headless/headless.h"
#include "platform/windows.h"
#include "player.h"
#include "sdl2/sdl2.h"
#include "user32/window_store.h"

namespace {

constexpr char kClassName[] = "VelmoraPlay";
constexpr UINT kFramePeriod = 10;  // ms between stage frames
// Identifies the timer within the window; SetTimer and KillTimer must use the same value.
constexpr UINT_PTR kFrameTimer = 1;
constexpr SIZE kMinimumStage = {320, 240};

struct Options {
    bool headless = false;
    long frames = -1;  // stage frames to play; -1 until the window closes
    std::string screenshot;
    std::vector<std::string> files;
};

void Usage(const char* program) {
    std::fprintf(stderr,
                 "usage: %s [--headless] [--frames N] [--screenshot FILE.png] FILE...\n"
                 "  FILE: a BMP, AVI, FLI, FLC, PCX or DCX file, or a sprite file with its\n"
                 "  script and descriptor; each becomes one sprite on the stage.\n"
                 "  --frames N: stop after N stage frames (%u ms each); headless default 100.\n"
                 "  Keys: space pauses, left and right arrows step frames, Escape quits.\n",
                 program, kFramePeriod);
}

// Takes options and files in any order. An option that lacks its value falls through to the
// double-dash test and is refused, while an argument with a single dash counts as a file. At least
// one file is required.
bool ParseOptions(int argc, char** argv, Options* options) {
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (std::strcmp(arg, "--headless") == 0) {
            options->headless = true;
        } else if (std::strcmp(arg, "--frames") == 0 && i + 1 < argc) {
            options->frames = std::strtol(argv[++i], nullptr, 10);
        } else if (std::strcmp(arg, "--screenshot") == 0 && i + 1 < argc) {
            options->screenshot = argv[++i];
        } else if (arg[0] == '-' && arg[1] == '-') {
            return false;
        } else {
            options->files.push_back(arg);
        }
    }
    // Without a display nobody can close the window, so a run needs a limit: 100 frames at 10 ms
    // are about one second.
    if (options->headless && options->frames < 0) {
        options->frames = 100;
    }
    return !options->files.empty();
}

// Links Play with the window procedure, which receives no pointer to the player. The pointer is
// set only while the message loop and the steps right after it run, so the procedure must test it
// before use.
struct Session {
    velmoraplay::Player* player = nullptr;
    long frames = 0;
    long limit = -1;
};
Session gSession;

LRESULT CALLBACK PlayProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_PAINT: {
            PAINTSTRUCT ps;
            BeginPaint(hwnd, &ps);
            // A visible window can be asked to paint before the player exists. BeginPaint and
            // EndPaint still run then, because an update region left unvalidated would bring
            // WM_PAINT back again and again.
            if (gSession.player) {
                gSession.player->Repaint(ps.rcPaint);
            }
            EndPaint(hwnd, &ps);
            return 0;
        }
        case WM_TIMER:
            if (gSession.player) {
                gSession.player->Frame();
                gSession.frames += 1;
                // Checked after the frame is drawn and counted, so with a limit of 100 the
                // hundredth tick ends the loop. The window is left standing, which lets Play save
                // the last picture from it. A negative limit never ends the run.
                if (gSession.limit >= 0 && gSession.frames >= gSession.limit) {
                    KillTimer(hwnd, kFrameTimer);
                    PostQuitMessage(0);
                }
            }
            return 0;
        case WM_KEYDOWN:
            if (wParam == VK_ESCAPE) {
                // Sends WM_DESTROY before it returns, and that case posts the quit message; the
                // player itself lives on until Play leaves its scope.
                DestroyWindow(hwnd);
            } else if (gSession.player) {
                gSession.player->Key(wParam);
            }
            return 0;
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

bool SaveScreenshot(HWND window, const std::string& path) {
    hosted::user32::Window* record = hosted::user32::FindRecord(window);
    hosted::user32::Window* top = record ? hosted::user32::TopLevelOf(record) : nullptr;
    if (!top || top->native == 0) {
        return false;
    }
    // The native handle belongs to whichever host main installed, so the picture must be saved
    // through that same host.
    return headless::Current() ? headless::SavePng(top->native, path)
                               : sdl2::SavePng(top->native, path);
}

HWND MakeWindow(HINSTANCE instance, SIZE size, const std::string& title) {
    WNDCLASSA wc = {};
    wc.lpfnWndProc = PlayProc;
    wc.hInstance = instance;
    wc.lpszClassName = kClassName;
    RegisterClassA(&wc);
    return CreateWindowExA(0, kClassName, title.c_str(), WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100,
                           size.cx, size.cy, nullptr, nullptr, instance, nullptr);
}

// Plays until the frame limit, Escape or the window's end. Returns the exit status.
int Play(const Options& options, std::vector<mSpriteImage*> sprites) {
    HINSTANCE instance = GetModuleHandleA(nullptr);
    // Measured while the sprites are still here: the window needs its size first, and the player
    // takes the list later.
    const SIZE size = velmoraplay::StageSizeFor(sprites, kMinimumStage);
    HWND window = MakeWindow(instance, size, "velmora-play: " + options.files.front());
    if (!window) {
        std::fprintf(stderr, "velmora-play: no window\n");
        // No player owns the sprites yet, so they are deleted here; once the list has been moved,
        // the player's destructor does it.
        for (mSpriteImage* sprite : sprites) {
            delete sprite;
        }
        return 1;
    }
    int status = 0;
    {
        velmoraplay::Player player(window, std::move(sprites));
        // Set before the timer starts, so that the first tick already finds the player and its
        // limit.
        gSession = Session{&player, 0, options.frames};
        SetTimer(window, kFrameTimer, kFramePeriod, nullptr);
        MSG msg;
        // GetMessageA gives 0 for the quit message and -1 for an error; both end the loop.
        while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        // After Escape the window is gone, so the screenshot is skipped without an error; after
        // the frame limit it still exists.
        if (!options.screenshot.empty() && IsWindow(window) &&
            !SaveScreenshot(window, options.screenshot)) {
            std::fprintf(stderr, "velmora-play: cannot save %s\n", options.screenshot.c_str());
            status = 1;
        }
        if (options.headless) {
            std::printf("velmora-play: %ld frames, %zu reports\n", gSession.frames,
                        headless::Current()->MessageBoxes().size());
        }
        // Cleared before the player is destroyed at the end of this scope, so messages sent by the
        // DestroyWindow below cannot reach a dead player.
        gSession = Session{};
    }
    if (IsWindow(window)) {
        DestroyWindow(window);
    }
    // Windows refuses to unregister a class that still has a window, hence the order.
    UnregisterClassA(kClassName, instance);
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ParseOptions(argc, argv, &options)) {
        Usage(argv[0]);
        return 2;
    }
    // The host comes first, since the module, file and window calls below run on it.
    if (options.headless) {
        headless::Install();
    } else if (!sdl2::Install()) {
        return 1;
    }
    HINSTANCE instance = GetModuleHandleA(nullptr);
    SetEngineResourceModule(instance);
    SetEngineWindowModule(instance);

    std::vector<mSpriteImage*> sprites;
    bool complete = true;
    for (const std::string& file : options.files) {
        mSpriteImage* sprite = velmoraplay::LoadSprite(file);
        // A file that fails to load is dropped, while one that loads with no frames still joins
        // the stage. Either way the rest play on and the exit status becomes 1.
        if (!sprite || sprite->image->imageInfo->frameCount <= 0) {
            std::fprintf(stderr, "velmora-play: %s: nothing to show\n", file.c_str());
            complete = false;
        }
        if (sprite) {
            sprites.push_back(sprite);
        }
    }
    // With no sprite at all, no window is opened. Otherwise Play takes ownership of the whole
    // list.
    int status = sprites.empty() ? 1 : Play(options, std::move(sprites));
    if (!options.headless) {
        sdl2::Shutdown();
    }
    return complete ? status : 1;
}
