// A small program that exercises the stage on the real path: a window, a stage with a palette,
// and two solid renderers bouncing across it, one of them over the other. It runs in an SDL2
// window until the window is closed or Escape is pressed, or headless for a number of frames
// with --headless --frames N (what its test does).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/director/director.h"
#include "engine/object/engine_modules.h"
#include "engine/renderer/render_solid.h"
#include "headless/headless.h"
#include "platform/mmsystem.h"
#include "platform/windows.h"
#include "sdl2/sdl2.h"

namespace {

constexpr int kWidth = 480;
constexpr int kHeight = 320;
constexpr DWORD kFramePeriod = 30;  // ms

struct Options {
    bool headless = false;
    long frames = -1;  // -1: until the window closes
};

bool ParseOptions(int argc, char** argv, Options* options) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--headless") == 0) {
            options->headless = true;
        } else if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc) {
            options->frames = std::strtol(argv[++i], nullptr, 10);
        } else {
            std::fprintf(stderr, "usage: %s [--headless] [--frames N]\n", argv[0]);
            return false;
        }
    }
    if (options->headless && options->frames < 0) {
        options->frames = 100;
    }
    return true;
}

// A solid rectangle that moves by (dx, dy) each frame and bounces off the stage's edges.
struct Mover {
    mRenderSolid* solid;
    LONG dx;
    LONG dy;

    void Step(LONG width, LONG height) {
        RECT next = solid->bounds;
        if (next.left + dx < 0 || next.right + dx > width) {
            dx = -dx;
        }
        if (next.top + dy < 0 || next.bottom + dy > height) {
            dy = -dy;
        }
        OffsetBy(&next, dx, dy);
        const RECT old = solid->bounds;
        solid->bounds = next;
        solid->collisionRect = next;
        solid->director->Invalidate(&next, 1);
        solid->director->Invalidate(&old, 1);
    }

    static void OffsetBy(RECT* r, LONG x, LONG y) {
        r->left += x, r->right += x, r->top += y, r->bottom += y;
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

// A palette of soft ramps: entry i blends from deep blue through teal to warm yellow.
std::vector<RGBQUAD> DemoColors() {
    std::vector<RGBQUAD> colors(256);
    for (int i = 0; i < 256; ++i) {
        colors[i] = {BYTE(255 - i), BYTE(64 + i / 2), BYTE(i), 0};
    }
    return colors;
}

// Runs the frame loop; returns the number of frames rendered.
long Run(HWND window, const Options& options) {
    mDirector stage(window, kDefaultDirtyCapacity);
    gStage = &stage;
    const std::vector<RGBQUAD> colors = DemoColors();
    stage.SetPalette(colors.data(), 0, 256);
    const RGBQUAD backdrop = colors[30];
    stage.background->SetColour(&backdrop);

    const RECT first = {20, 30, 140, 110};
    const RECT second = {200, 120, 280, 240};
    mRenderSolid a(&first);
    mRenderSolid b(&second);
    a.SetColour(&colors[200]);
    b.SetColour(&colors[120]);
    b.depth = 1;  // drawn over a
    stage.Add(&a);
    stage.Add(&b);
    Mover movers[] = {{&a, 3, 2}, {&b, -2, 3}};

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
        for (Mover& m : movers) {
            m.Step(stage.info->width, stage.info->height);
        }
        stage.RenderFrame();
        ++frames;
    }
    stage.Remove(&a);
    stage.Remove(&b);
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
    const long frames = Run(window, options);
    int status = 0;
    if (options.headless) {
        const unsigned long long presents = headless::Current()->PresentCount();
        std::printf("stage demo: %ld frames, %llu rectangles presented\n", frames, presents);
        status = frames == options.frames && presents > 0 ? 0 : 1;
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
