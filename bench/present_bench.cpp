// Presenting the stage: BitBlt of an 8-bit 1920 x 1080 DIB section to a true-colour window,
// through the stage's palette (RGB plane, index plane and palette links written) and through
// the default palette, with and without the headless backend's own copy of what is presented.
//
// With a display (DISPLAY set, for example Xvfb), the same BitBlt on the real SDL2 path: into
// a window's surface, and with the update pushed to the X server as a frame does; beside it in
// the same run SDL's own 8-bit to XRGB conversion (SDL_BlitSurface from a paletted surface into
// the window surface), with and without the update. Run the cases interleaved:
//   velmora_present_bench --benchmark_enable_random_interleaving=true --benchmark_repetitions=5
#include <benchmark/benchmark.h>

#include <cstdlib>

#include <cstring>
#include <random>
#include <vector>

#include "headless/headless.h"
#include "sdl2/peer/sdl2_peer.h"
#include "sdl2/sdl2.h"
#include "windows.h"

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

// The headless backend without its record of presented pixels: what remains is GDI's work.
class NoCopyBackend : public headless::HeadlessBackend {
public:
    using HeadlessBackend::HeadlessBackend;
    void Present(host::NativeId, const uint32_t*, int, int, int, int, int) override {}
};

struct Stage {
    HWND window = nullptr;
    HDC memory = nullptr;
    HBITMAP section = nullptr;
    HPALETTE palette = nullptr;
    HDC windowDC = nullptr;

    Stage(bool withPalette) {
        WNDCLASSA wc{};
        wc.lpfnWndProc = DefWindowProcA;
        wc.lpszClassName = "bench";
        RegisterClassA(&wc);
        window = CreateWindowExA(0, "bench", "", WS_POPUP | WS_VISIBLE, 0, 0, kWidth, kHeight,
                                 nullptr, nullptr, nullptr, nullptr);
        struct {
            BITMAPINFOHEADER header;
            RGBQUAD colors[256];
        } info{};
        info.header.biSize = sizeof(BITMAPINFOHEADER);
        info.header.biWidth = kWidth;
        info.header.biHeight = kHeight;
        info.header.biPlanes = 1;
        info.header.biBitCount = 8;
        struct {
            WORD version = 0x300;
            WORD count = 256;
            PALETTEENTRY entries[256];
        } logical;
        for (int i = 0; i < 256; ++i) {
            info.colors[i] = RGBQUAD{static_cast<BYTE>(i), static_cast<BYTE>(255 - i),
                                     static_cast<BYTE>(i * 7), 0};
            logical.entries[i] = PALETTEENTRY{static_cast<BYTE>(i * 7), static_cast<BYTE>(255 - i),
                                              static_cast<BYTE>(i), PC_RESERVED};
        }
        memory = CreateCompatibleDC(nullptr);
        void* bits = nullptr;
        section = CreateDIBSection(memory, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS,
                                   &bits, nullptr, 0);
        SelectObject(memory, section);
        std::mt19937 random(7);
        auto* p = static_cast<uint8_t*>(bits);
        for (size_t i = 0; i < size_t{kWidth} * kHeight; ++i) {
            p[i] = static_cast<uint8_t>(random());
        }
        windowDC = GetDC(window);
        if (withPalette) {
            palette = CreatePalette(reinterpret_cast<LOGPALETTE*>(&logical));
            SelectPalette(windowDC, palette, FALSE);
            RealizePalette(windowDC);
        }
    }
    ~Stage() {
        ReleaseDC(window, windowDC);
        DeleteDC(memory);
        DeleteObject(section);
        if (palette) {
            DeleteObject(palette);
        }
        DestroyWindow(window);
    }
};

void Measure(benchmark::State& state, Stage& stage, int w, int h, bool flush) {
    for (auto _ : state) {
        BitBlt(stage.windowDC, 0, 0, w, h, stage.memory, 0, 0, SRCCOPY);
        if (flush) {
            host::Current().WaitEvent(0);  // shows the frame's rectangles, as the next poll does
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * int64_t{w} * h);
    state.counters["Mpixels/s"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * w * h / 1e6, benchmark::Counter::kIsRate);
}

void Run(benchmark::State& state, bool withPalette, bool hostCopies, int w, int h) {
    host::ScreenInfo screen;
    screen.width = kWidth;
    screen.height = kHeight;
    headless::Install(screen);
    NoCopyBackend noCopy(screen);
    if (!hostCopies) {
        host::Install(&noCopy);
    }
    {
        Stage stage(withPalette);
        Measure(state, stage, w, h, false);
    }
    headless::Install(screen);  // the no-copy backend goes out of scope
}

bool HaveDisplay() {
    const char* display = std::getenv("DISPLAY");
    return display != nullptr && *display != '\0';
}

// The real SDL2 path: a full-screen-sized window on the display.
void RunSdl(benchmark::State& state, bool flush) {
    if (!HaveDisplay() || !sdl2::Install()) {
        state.SkipWithError("needs a display (DISPLAY)");
        return;
    }
    {
        Stage stage(true);
        Measure(state, stage, kWidth, kHeight, flush);
    }
    sdl2::Shutdown();
}

// SDL's own conversion of the same picture into a window surface.
void RunSdlPeer(benchmark::State& state, bool flush) {
    if (!HaveDisplay()) {
        state.SkipWithError("needs a display (DISPLAY)");
        return;
    }
    uint32_t rgb[256];
    for (uint32_t i = 0; i < 256; ++i) {
        rgb[i] = (i * 7 & 0xFF) << 16 | (255 - i) << 8 | i;
    }
    sdl2::peer::Surface* window = sdl2::peer::CreateWindowSurface(kWidth, kHeight);
    sdl2::peer::Surface* picture = sdl2::peer::Create8(kWidth, kHeight, rgb);
    if (window && picture) {
        int pitch = 0;
        uint8_t* pixels = sdl2::peer::Pixels(picture, &pitch);
        std::mt19937 random(7);
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                pixels[y * pitch + x] = static_cast<uint8_t>(random());
            }
        }
        for (auto _ : state) {
            sdl2::peer::Blit(picture, 0, 0, kWidth, kHeight, window, 0, 0);
            if (flush) {
                sdl2::peer::Show(window);
            }
            benchmark::ClobberMemory();
        }
        state.SetItemsProcessed(state.iterations() * int64_t{kWidth} * kHeight);
        state.counters["Mpixels/s"] =
            benchmark::Counter(static_cast<double>(state.iterations()) * kWidth * kHeight / 1e6,
                               benchmark::Counter::kIsRate);
    } else {
        state.SkipWithError("no window surface");
    }
    sdl2::peer::Destroy(picture);
    sdl2::peer::Destroy(window);
}

void BM_PresentSdlWindow(benchmark::State& state) {
    RunSdl(state, false);
}
void BM_PresentSdlWindowShown(benchmark::State& state) {
    RunSdl(state, true);
}
void BM_PeerSdlBlit8To32(benchmark::State& state) {
    RunSdlPeer(state, false);
}
void BM_PeerSdlBlit8To32Shown(benchmark::State& state) {
    RunSdlPeer(state, true);
}

void BM_PresentStage(benchmark::State& state) {
    Run(state, true, false, kWidth, kHeight);
}
void BM_PresentStageDefaultPalette(benchmark::State& state) {
    Run(state, false, false, kWidth, kHeight);
}
void BM_PresentStageWithHostCopy(benchmark::State& state) {
    Run(state, true, true, kWidth, kHeight);
}
void BM_PresentSpriteRect(benchmark::State& state) {
    Run(state, true, false, 130, 130);
}

// For comparison in the same run: copying the same number of 32-bit pixels row by row.
void BM_ReferenceRowCopy(benchmark::State& state) {
    std::vector<uint32_t> from(size_t{kWidth} * kHeight, 1);
    std::vector<uint32_t> to(from.size());
    for (auto _ : state) {
        for (int y = 0; y < kHeight; ++y) {
            std::memcpy(&to[static_cast<size_t>(y) * kWidth],
                        &from[static_cast<size_t>(kHeight - 1 - y) * kWidth],
                        kWidth * sizeof(uint32_t));
        }
        benchmark::ClobberMemory();
    }
    state.counters["Mpixels/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kWidth * kHeight / 1e6,
                           benchmark::Counter::kIsRate);
}

}  // namespace

BENCHMARK(BM_ReferenceRowCopy)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PresentStage)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PresentStageDefaultPalette)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PresentStageWithHostCopy)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PresentSpriteRect)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PresentSdlWindow)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PeerSdlBlit8To32)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PresentSdlWindowShown)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PeerSdlBlit8To32Shown)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
