// Throughput of the stage's copy and fill routines, in pixels per second, next to the plain
// loops and the library blits they are measured against in the same run: memcpy and memset of
// the same rows, a byte-table lookup loop for the remapped copies, and SDL2's own blits between
// 8-bit surfaces (colour key, palette conversion, both). Two sizes: a whole 1920x1080 stage, and
// a 130x130 sprite-sized rectangle placed at a different spot of such a stage in each iteration
// (so that the stage rows are not always in the cache). Run the cases interleaved:
//   velmora_blit_bench --benchmark_enable_random_interleaving=true --benchmark_repetitions=5
#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <vector>

#include "engine/bitmap/bitmap.h"
#include "headless/headless.h"
#include "sdl2/peer/sdl2_peer.h"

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
        // Sprites land at spots spread over the stage, at odd and even addresses; the whole
        // stage starts at its left edge.
        for (int i = 0; i < kPlaces; ++i) {
            const LONG left = w == kStageWidth ? 0 : LONG(rng() % (kStageWidth - w));
            const LONG top = h == kStageHeight ? 0 : LONG(rng() % (kStageHeight - h));
            places[i] = {left, top, left + w, top + h};
        }
        rect = places[0];
    }

    // The spot of the next iteration.
    const RECT& Next() {
        rect = places[++turn % kPlaces];
        return rect;
    }

    template <typename Row>
    void ForEachRow(Row row) {
        Next();
        const SurfaceInfo& s = *source.info;
        const SurfaceInfo& d = *stage.info;
        const size_t width = size_t(rect.right - rect.left);
        for (LONG y = 0; y < rect.bottom - rect.top; ++y) {
            row(d.topRow + (rect.top + y) * d.pitch + rect.left, s.topRow + y * s.pitch, width);
        }
    }

    int64_t Pixels() const { return int64_t(rect.right - rect.left) * (rect.bottom - rect.top); }

    static constexpr int kPlaces = 61;
    mBitmap source;
    mBitmap stage;
    RECT places[kPlaces];
    RECT rect;
    unsigned turn = 0;
};

// The same picture and stage as SDL surfaces, for SDL's blits.
struct PeerScene {
    explicit PeerScene(Scene& scene, bool keyed) : scene(scene) {
        uint32_t sourceRgb[256], stageRgb[256];
        for (int i = 0; i < 256; ++i) {
            const RGBQUAD s = scene.source.info->colors[i], d = scene.stage.info->colors[i];
            sourceRgb[i] = uint32_t(s.rgbRed) << 16 | uint32_t(s.rgbGreen) << 8 | s.rgbBlue;
            stageRgb[i] = uint32_t(d.rgbRed) << 16 | uint32_t(d.rgbGreen) << 8 | d.rgbBlue;
        }
        const LONG w = scene.source.info->width, h = scene.source.info->height;
        source = sdl2::peer::Create8(w, h, sourceRgb);
        stage = sdl2::peer::Create8(kStageWidth, kStageHeight, remap ? stageRgb : sourceRgb);
        int pitch = 0;
        uint8_t* pixels = sdl2::peer::Pixels(source, &pitch);
        for (LONG y = 0; y < h; ++y) {
            std::memcpy(pixels + y * pitch,
                        scene.source.info->topRow + y * scene.source.info->pitch, size_t(w));
        }
        sdl2::peer::SetKey(source, keyed ? kKey : -1);
    }
    ~PeerScene() {
        sdl2::peer::Destroy(source);
        sdl2::peer::Destroy(stage);
    }
    void Blit() {
        const RECT& r = scene.Next();
        sdl2::peer::Blit(source, 0, 0, r.right - r.left, r.bottom - r.top, stage, r.left, r.top);
    }

    static inline bool remap = false;
    Scene& scene;
    sdl2::peer::Surface* source = nullptr;
    sdl2::peer::Surface* stage = nullptr;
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
        scene.source.BlitOpaque(&scene.stage, &scene.Next(), 0, 0);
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
        scene.stage.FillRects(0x42, &scene.Next(), 1);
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
        scene.source.BlitTransparent(&scene.stage, &scene.Next(), 0, 0);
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
        scene.source.BlitRemapped(&scene.stage, &scene.Next(), 0, 0);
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
        scene.source.BlitTransparentRemapped(&scene.stage, &scene.Next(), 0, 0);
        benchmark::ClobberMemory();
    }
    Finish(state, scene);
}

// SDL's blits of the same picture to the same spots: key (same palettes), conversion
// (different palettes: SDL translates through its own map) and both.
void RunPeer(benchmark::State& state, Pattern pattern, bool keyed, bool remap) {
    Scene scene(Side(state), Rows(state), pattern);
    PeerScene::remap = remap;
    PeerScene peer(scene, keyed);
    if (!peer.source || !peer.stage) {
        state.SkipWithError("no SDL surfaces");
        return;
    }
    for (auto _ : state) {
        peer.Blit();
        benchmark::ClobberMemory();
    }
    Finish(state, scene);
}

void BM_PeerSdlKeyBlit(benchmark::State& state) {
    RunPeer(state, Pattern::HalfKeyRuns, true, false);
}
void BM_PeerSdlConvertBlit(benchmark::State& state) {
    RunPeer(state, Pattern::Noise, false, true);
}
void BM_PeerSdlKeyConvertBlit(benchmark::State& state) {
    RunPeer(state, Pattern::HalfKeyRuns, true, true);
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
BENCHMARK(BM_PeerSdlKeyBlit) VELMORA_SIZES;
BENCHMARK(BM_PeerSdlConvertBlit) VELMORA_SIZES;
BENCHMARK(BM_PeerSdlKeyConvertBlit) VELMORA_SIZES;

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
