// The cost of one wheel frame, drawn unthrottled into the emulated mode-13h frame buffer, next
// to its floor: the frame's 36,200 pixel stores alone, one byte at a time down the columns.
#include <benchmark/benchmark.h>

#include <vector>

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
// The wheel's columns filled with one byte per store, as many stores as a frame has pixels.
__attribute__((noinline)) void StoreColumns(uint8_t* screen, uint8_t colour) {
    for (int x = kWheelLeft; x <= kWheelRight; ++x) {
        uint8_t* pixel = screen + x;
        for (int y = 0; y < kScreenHeight; ++y) {
            pixel[y * kScreenWidth] = colour;
        }
        benchmark::ClobberMemory();  // keeps each column's stores separate bytes
    }
}

void BM_ColumnStores(benchmark::State& state) {
    std::vector<uint8_t> screen(kScreenBytes);
    uint8_t colour = 0;
    for (auto _ : state) {
        StoreColumns(screen.data(), ++colour);
        benchmark::ClobberMemory();
    }
    state.counters["frames_per_second"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

// Ours and the floor interleaved; then exactly one full turn of each, for counting
// instructions per frame (instructions_per_frame.sh).
BENCHMARK(BM_DrawFrame);
BENCHMARK(BM_ColumnStores);
BENCHMARK(BM_DrawFrame)->Iterations(360);
BENCHMARK(BM_ColumnStores)->Iterations(360);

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
