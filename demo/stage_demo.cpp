// A small program that shows the engine at work on the real path: a stage in a window, the
// four animations of edition V as image sprites (their codecs decode straight into the stage,
// key colour transparent, frames stepped at the animations' own delays) bouncing over a
// background whose colour is palette-animated, one entry of the stage's palette changed every
// frame. It runs in an SDL2 window until the window is closed or Escape is pressed, or headless
// for a number of frames with --headless --frames N (what its test does).
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/director/director.h"
#include "engine/flic/image_flic.h"
#include "engine/object/engine_modules.h"
#include "engine/renderer/render_solid.h"
#include "engine/sprite/sprite_image.h"
#include "headless/headless.h"
#include "platform/mmsystem.h"
#include "platform/windows.h"
#include "saver/animation_resource.h"
#include "sdl2/sdl2.h"
#include "user32/hosted_user32.h"

namespace {

constexpr int kWidth = 480;
constexpr int kHeight = 320;
constexpr DWORD kFramePeriod = 30;    // ms
constexpr LONG kBackdropEntry = 245;  // black and unused by the art: free to animate
constexpr WORD kAnimations[] = {116, 118, 122, 124};

struct Options {
    bool headless = false;
    long frames = -1;                  // -1: until the window closes
    const char* screenshot = nullptr;  // a PNG of the window after the last frame
};

bool ParseOptions(int argc, char** argv, Options* options) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--headless") == 0) {
            options->headless = true;
        } else if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc) {
            options->frames = std::strtol(argv[++i], nullptr, 10);
        } else if (std::strcmp(argv[i], "--screenshot") == 0 && i + 1 < argc) {
            options->screenshot = argv[++i];
        } else {
            std::fprintf(stderr, "usage: %s [--headless] [--frames N] [--screenshot F.png]\n",
                         argv[0]);
            return false;
        }
    }
    if (options->headless && options->frames < 0) {
        options->frames = 100;
    }
    return true;
}

// An image sprite that moves by (dx, dy) pixels each frame and bounces off the stage's edges
// (its position is the centre of its frame).
struct Mover {
    mSpriteImage* sprite;
    LONG dx;
    LONG dy;

    void Step(LONG width, LONG height) {
        const LONG halfW = sprite->image->frameInfo->width / 2;
        const LONG halfH = sprite->image->frameInfo->height / 2;
        if (sprite->x + dx < halfW || sprite->x + dx > width - halfW) {
            dx = -dx;
        }
        if (sprite->y + dy < halfH || sprite->y + dy > height - halfH) {
            dy = -dy;
        }
        sprite->MoveTo(sprite->x + dx, sprite->y + dy, sprite->depth);
    }
};

mDirector* gStage = nullptr;

LRESULT CALLBACK DemoProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_PAINT: {
            PAINTSTRUCT ps;
            BeginPaint(hwnd, &ps);
            if (gStage) {
                gStage->Invalidate(&ps.rcPaint, 1);
                gStage->Repaint();
                gStage->Present();
            }
            EndPaint(hwnd, &ps);
            return 0;
        }
        case WM_KEYDOWN:
            if (wParam == VK_ESCAPE) {
                DestroyWindow(hwnd);
            }
            return 0;
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

// The backdrop's colour at frame n: a slow glow from midnight blue to deep teal and back.
RGBQUAD Backdrop(long n) {
    const double t = 0.5 - 0.5 * std::cos(n * 0.02);
    return RGBQUAD{BYTE(80 + 40 * t), BYTE(20 + 60 * t), BYTE(10 + 10 * t), 0};
}

// Makes the sprites of the four animations, spread over the stage; empty when an animation
// resource is missing.
std::vector<std::unique_ptr<mSpriteImage>> MakeSprites(mDirector& stage, HINSTANCE instance) {
    std::vector<std::unique_ptr<mSpriteImage>> sprites;
    LONG depth = 0;
    for (WORD id : kAnimations) {
        mImageFlic* image = OpenAnimationResource(instance, id);
        if (image == nullptr) {
            return {};
        }
        auto sprite = std::make_unique<mSpriteImage>();
        sprite->AttachImage(image);
        image->SetRemap(0);        // the animations' own colours become the stage's
        image->SetTransparent(1);  // and their key colour is not drawn
        const FrameInfo* frame = image->frameInfo;
        sprite->SetOrigin(frame->width / 2, frame->height / 2);
        const LONG x = kWidth / 5 * (depth + 1);
        const LONG y = depth % 2 == 0 ? kHeight / 3 : kHeight * 2 / 3;
        sprite->MoveTo(x, y, depth++);
        stage.Add(sprite.get());
        sprites.push_back(std::move(sprite));
    }
    return sprites;
}

// Runs the frame loop; returns the number of frames rendered (-1 without the art).
long Run(HWND window, HINSTANCE instance, const Options& options) {
    mDirector stage(window, kDefaultDirtyCapacity);
    gStage = &stage;
    std::vector<std::unique_ptr<mSpriteImage>> sprites = MakeSprites(stage, instance);
    if (sprites.empty()) {
        gStage = nullptr;
        return -1;
    }
    const LONG steps[][2] = {{3, 2}, {-2, 3}, {2, -3}, {-3, -2}};
    std::vector<Mover> movers;
    for (size_t i = 0; i < sprites.size(); ++i) {
        movers.push_back(Mover{sprites[i].get(), steps[i % 4][0], steps[i % 4][1]});
    }

    long frames = 0;
    DWORD nextFrame = GetTickCount();
    MSG msg;
    for (bool running = true; running && (options.frames < 0 || frames < options.frames);) {
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                running = false;
                break;
            }
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        if (!running || !IsWindow(window)) {
            break;
        }
        if (LONG(GetTickCount() - nextFrame) < 0) {
            continue;  // an empty PeekMessageA waits (or moves the simulated clock)
        }
        nextFrame += kFramePeriod;
        const RGBQUAD backdrop = Backdrop(frames);
        stage.SetPalette(&backdrop, kBackdropEntry, 1);
        stage.background->SetColour(&backdrop);
        for (Mover& m : movers) {
            m.Step(stage.info->width, stage.info->height);
        }
        stage.RenderFrame();
        ++frames;
    }
    for (auto& sprite : sprites) {
        stage.Remove(sprite.get());
    }
    sprites.clear();
    gStage = nullptr;
    return frames;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ParseOptions(argc, argv, &options)) {
        return 2;
    }
    if (options.headless) {
        headless::Install();
    } else if (!sdl2::Install()) {
        return 1;
    }
    HINSTANCE instance = GetModuleHandleA(nullptr);
    SetEngineResourceModule(instance);
    SetEngineWindowModule(instance);

    WNDCLASSA wc = {};
    wc.lpfnWndProc = DemoProc;
    wc.hInstance = instance;
    wc.lpszClassName = "VelmoraStageDemo";
    RegisterClassA(&wc);
    HWND window = CreateWindowExA(0, "VelmoraStageDemo", "Velmora stage demo",
                                  WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, kWidth, kHeight,
                                  nullptr, nullptr, instance, nullptr);
    if (!window) {
        std::fprintf(stderr, "stage demo: no window\n");
        return 1;
    }
    const long frames = Run(window, instance, options);
    int status = frames < 0 ? 1 : 0;
    if (frames < 0) {
        std::fprintf(stderr, "stage demo: the animations are missing\n");
    } else if (options.headless) {
        std::printf("stage demo: %ld frames\n", frames);
        status = frames == options.frames ? 0 : 1;
    }
    if (frames >= 0 && options.screenshot != nullptr && IsWindow(window)) {
        const uint32_t native = hosted::user32::NativeWindowOf(window);
        const bool saved = options.headless ? headless::SavePng(native, options.screenshot)
                                            : sdl2::SavePng(native, options.screenshot);
        if (!saved) {
            std::fprintf(stderr, "stage demo: cannot write %s\n", options.screenshot);
            status = 1;
        }
    }
    if (IsWindow(window)) {
        DestroyWindow(window);
    }
    UnregisterClassA("VelmoraStageDemo", instance);
    if (!options.headless) {
        sdl2::Shutdown();
    }
    return status;
}
