// The cost of one wheel frame, drawn unthrottled into the emulated mode-13h frame buffer.
#include <benchmark/benchmark.h>

#include "wheelview/core/wheel.h"
#include "wheelview/host/machine.h"
#include "wheelview/picture/wheel_art.h"
#include "wheelview/picture/wheel_picture.h"

namespace {

void BM_DrawFrame(benchmark::State& state) {
    Machine machine;
    WheelPicture picture;
    PaintWheelArt(picture);
    machine.AddFile(kPictureName, picture.Encode());
    Wheel wheel{};
    if (LoadWheel(wheel, kPictureName) != kLoadDone) {
        state.SkipWithError("the picture did not load");
        return;
    }
    StartRotation(wheel);
    BuildColumnMap(wheel);
    VideoSetMode(kVideoMode13h);
    BuildPalette();
    uint8_t* screen = VideoMemory();
    for (auto _ : state) {
        DrawFrame(wheel, screen);
        benchmark::ClobberMemory();
    }
    state.counters["frames_per_second"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    FreeWheel(wheel);
}
BENCHMARK(BM_DrawFrame);
// Exactly one full turn, for counting instructions per frame (instructions_per_frame.sh).
BENCHMARK(BM_DrawFrame)->Iterations(360);

// Reading the picture file: done once per run, shown for scale.
void BM_LoadWheel(benchmark::State& state) {
    Machine machine;
    WheelPicture picture;
    PaintWheelArt(picture);
    machine.AddFile(kPictureName, picture.Encode());
    for (auto _ : state) {
        Wheel wheel{};
        benchmark::DoNotOptimize(LoadWheel(wheel, kPictureName));
        FreeWheel(wheel);
    }
}
BENCHMARK(BM_LoadWheel);

}  // namespace

BENCHMARK_MAIN();
