// Throughput of the stage's copy and fill routines, in pixels per second, next to the plain
// loops they are measured against in the same run: memcpy and memset of the same rows, and a
// byte-table lookup loop for the remapped copies. Two sizes: a whole 1920x1080 stage and a
// 130x130 sprite-sized rectangle placed inside such a stage.
#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <vector>

#include "engine/bitmap/bitmap.h"
#include "headless/headless.h"

namespace {

constexpr LONG kStageWidth = 1920;
constexpr LONG kStageHeight = 1080;
constexpr BYTE kKey = 0;

enum class Pattern { Noise, HalfKeyRuns };

// A source of w x h pixels. HalfKeyRuns alternates runs of key and other pixels of random
// lengths (4 to 64), about half of each.
struct Scene {
    Scene(LONG w, LONG h, Pattern pattern) : source(w, h, 8), stage(kStageWidth, kStageHeight, 8) {
        std::mt19937 rng(11);
        for (LONG y = 0; y < h; ++y) {
            BYTE* row = source.info->topRow + y * source.info->pitch;
            bool key = false;
            for (LONG x = 0; x < w;) {
                for (LONG run = 4 + LONG(rng() % 61); run > 0 && x < w; --run, ++x) {
                    const bool isKey = pattern == Pattern::HalfKeyRuns && key;
                    row[x] = isKey ? kKey : BYTE(1 + rng() % 255);
                }
                key = !key;
            }
        }
        source.SetKeyColor(kKey);
        // Different colours for the source, so that remapping is a real translation.
        std::vector<RGBQUAD> colors(256);
        for (int i = 0; i < 256; ++i) {
            colors[i] = {BYTE(i * 3), BYTE(255 - i), BYTE(i / 2 + 7), 0};
        }
        source.SetColors(colors.data(), 0, 256);
        std::memset(stage.info->pixels, 0x11, size_t(kStageHeight) * stage.info->stride);
        // A sprite lands at an odd address; the whole stage starts at its left edge.
        const LONG left = w == kStageWidth ? 0 : ((kStageWidth - w) / 2) | 1;
        const LONG top = (kStageHeight - h) / 2;
        rect = {left, top, left + w, top + h};
    }

    template <typename Row>
    void ForEachRow(Row row) {
        const SurfaceInfo& s = *source.info;
        const SurfaceInfo& d = *stage.info;
        const size_t width = size_t(rect.right - rect.left);
        for (LONG y = 0; y < rect.bottom - rect.top; ++y) {
            row(d.topRow + (rect.top + y) * d.pitch + rect.left, s.topRow + y * s.pitch, width);
        }
    }

    int64_t Pixels() const { return int64_t(rect.right - rect.left) * (rect.bottom - rect.top); }

    mBitmap source;
    mBitmap stage;
    RECT rect;
};

// Items are pixels: items_per_second is the pixel rate.
void Finish(benchmark::State& state, const Scene& scene) {
    state.SetItemsProcessed(state.iterations() * scene.Pixels());
}

LONG Side(const benchmark::State& state) {
    return LONG(state.range(0));
}
LONG Rows(const benchmark::State& state) {
    return Side(state) == 130 ? 130 : kStageHeight;
}

void BM_MemcpyRows(benchmark::State& state) {
    Scene scene(Side(state), Rows(state), Pattern::Noise);
    for (auto _ : state) {
        scene.ForEachRow([](BYTE* d, const BYTE* s, size_t n) { std::memcpy(d, s, n); });
        benchmark::ClobberMemory();
    }
    Finish(state, scene);
}

void BM_BlitOpaque(benchmark::State& state) {
    Scene scene(Side(state), Rows(state), Pattern::Noise);
    for (auto _ : state) {
        scene.source.BlitOpaque(&scene.stage, &scene.rect, 0, 0);
        benchmark::ClobberMemory();
    }
    Finish(state, scene);
}

void BM_MemsetRows(benchmark::State& state) {
    Scene scene(Side(state), Rows(state), Pattern::Noise);
    for (auto _ : state) {
        scene.ForEachRow([](BYTE* d, const BYTE*, size_t n) { std::memset(d, 0x42, n); });
        benchmark::ClobberMemory();
    }
    Finish(state, scene);
}

void BM_FillRects(benchmark::State& state) {
    Scene scene(Side(state), Rows(state), Pattern::Noise);
    for (auto _ : state) {
        scene.stage.FillRects(0x42, &scene.rect, 1);
        benchmark::ClobberMemory();
    }
    Finish(state, scene);
}

void BM_MemcpyRowsHalfKey(benchmark::State& state) {
    Scene scene(Side(state), Rows(state), Pattern::HalfKeyRuns);
    for (auto _ : state) {
        scene.ForEachRow([](BYTE* d, const BYTE* s, size_t n) { std::memcpy(d, s, n); });
        benchmark::ClobberMemory();
    }
    Finish(state, scene);
}

void BM_BlitTransparent(benchmark::State& state) {
    Scene scene(Side(state), Rows(state), Pattern::HalfKeyRuns);
    for (auto _ : state) {
        scene.source.BlitTransparent(&scene.stage, &scene.rect, 0, 0);
        benchmark::ClobberMemory();
    }
    Finish(state, scene);
}

// The plain loop a remapped copy is measured against: one table lookup per pixel.
void BM_LookupLoop(benchmark::State& state) {
    Scene scene(Side(state), Rows(state), Pattern::Noise);
    scene.source.PrepareRemap(&scene.stage);
    const BYTE* table = scene.source.info->remapTable;
    for (auto _ : state) {
        scene.ForEachRow([table](BYTE* d, const BYTE* s, size_t n) {
            for (size_t i = 0; i < n; ++i) {
                d[i] = table[s[i]];
            }
        });
        benchmark::ClobberMemory();
    }
    Finish(state, scene);
}

void BM_BlitRemapped(benchmark::State& state) {
    Scene scene(Side(state), Rows(state), Pattern::Noise);
    for (auto _ : state) {
        scene.source.BlitRemapped(&scene.stage, &scene.rect, 0, 0);
        benchmark::ClobberMemory();
    }
    Finish(state, scene);
}

// The plain loop for the transparent remapped copy: a key test and a lookup per pixel.
void BM_KeyedLookupLoop(benchmark::State& state) {
    Scene scene(Side(state), Rows(state), Pattern::HalfKeyRuns);
    scene.source.PrepareRemap(&scene.stage);
    const BYTE* table = scene.source.info->remapTable;
    for (auto _ : state) {
        scene.ForEachRow([table](BYTE* d, const BYTE* s, size_t n) {
            for (size_t i = 0; i < n; ++i) {
                if (s[i] != kKey) {
                    d[i] = table[s[i]];
                }
            }
        });
        benchmark::ClobberMemory();
    }
    Finish(state, scene);
}

void BM_BlitTransparentRemapped(benchmark::State& state) {
    Scene scene(Side(state), Rows(state), Pattern::HalfKeyRuns);
    for (auto _ : state) {
        scene.source.BlitTransparentRemapped(&scene.stage, &scene.rect, 0, 0);
        benchmark::ClobberMemory();
    }
    Finish(state, scene);
}

// Argument: the width of the area, 1920 for the whole stage or 130 for a sprite rectangle.
#define VELMORA_SIZES ->Arg(kStageWidth)->Arg(130)
BENCHMARK(BM_MemcpyRows) VELMORA_SIZES;
BENCHMARK(BM_BlitOpaque) VELMORA_SIZES;
BENCHMARK(BM_MemsetRows) VELMORA_SIZES;
BENCHMARK(BM_FillRects) VELMORA_SIZES;
BENCHMARK(BM_MemcpyRowsHalfKey) VELMORA_SIZES;
BENCHMARK(BM_BlitTransparent) VELMORA_SIZES;
BENCHMARK(BM_LookupLoop) VELMORA_SIZES;
BENCHMARK(BM_BlitRemapped) VELMORA_SIZES;
BENCHMARK(BM_KeyedLookupLoop) VELMORA_SIZES;
BENCHMARK(BM_BlitTransparentRemapped) VELMORA_SIZES;

}  // namespace

int main(int argc, char** argv) {
    headless::Install();  // reports and global memory go through the hosted platform
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
