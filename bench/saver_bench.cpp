// The saver's frame at 1920 x 1080 with edition V's largest scene (5 sprites of kind 1 and 9
// of kind 2, 14 in all): CPU time of one frame of the engine, that is moving every sprite,
// rendering (timers, animation steps, repainting the dirty rectangles) and presenting the
// dirty rectangles to the window, on the headless display (which keeps a copy of what is
// presented, as a real display's upload would).
#include <benchmark/benchmark.h>

#include <cstdio>

#include "headless/headless.h"
#include "saver/edition_table.h"
#include "saver/saver_art.h"
#include "saver/saver_settings.h"
#include "saver/saver_shell.h"
#include "saver/scene.h"
#include "winmm/clock.h"

const EditionTable& ProgramEdition() {
    return kEditionV;
}

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

LRESULT CALLBACK BenchProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

void SaverFrame(benchmark::State& state) {
    headless::HeadlessBackend& backend = headless::Install(host::ScreenInfo{kWidth, kHeight});
    if (!InstallEditionArt(kEditionV)) {
        state.SkipWithError("the art of edition V is missing");
        return;
    }
    WNDCLASSA wc{};
    wc.lpfnWndProc = BenchProc;
    wc.lpszClassName = "saver bench";
    RegisterClassA(&wc);
    HWND window = CreateWindowExA(0, wc.lpszClassName, "", WS_POPUP | WS_VISIBLE, 0, 0, kWidth,
                                  kHeight, nullptr, nullptr, nullptr, nullptr);
    ResetShell();
    Settings().sprite1Count = kEditionV.sprite1Max;
    Settings().sprite2Count = kEditionV.countCap - kEditionV.sprite1Max;
    BuildScene(window, nullptr);
    SetSpeed(state.range(0));
    Shell().stopped = FALSE;
    for (int i = 0; i < 50; ++i) {  // past the first full paint
        hosted::clock::Advance(kEditionV.framePeriod);
        AdvanceScene();
    }
    long frames = 0;
    for (auto _ : state) {
        hosted::clock::Advance(kEditionV.framePeriod);
        AdvanceScene();
        if (++frames % 256 == 0) {
            backend.ClearPresents();  // the record of presented rectangles only grows
        }
    }
    state.SetItemsProcessed(frames);
    state.counters["sprites"] = double(Settings().sprite1Count + Settings().sprite2Count);
    TearDownScene();
    DestroyWindow(window);
}
BENCHMARK(SaverFrame)->Arg(60)->Arg(100)->ArgName("speed")->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
