// FLIC fixtures for tests and benchmarks, written at run time with the FLC writer of
// tools/flc: deterministic palettes and pictures, whole animations, hand-spelled files of one
// chunk, and the picture a codec's work bitmap holds. Header-only, so that only the programs
// that link velmora_flc (tests, benchmarks) compile it.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <optional>
#include <span>
#include <vector>

#include "engine/bitmap/surface_info.h"
#include "tools/flc/animation_encoder.h"
#include "tools/flc/byte_buffer.h"
#include "tools/flc/chunk_encoder.h"
#include "tools/flc/flc_writer.h"

namespace flcfix {

// A palette whose entries all differ: entry i is (i, 255 - i, 7 i mod 256).
inline flc::Palette TestPalette() {
    flc::Palette palette;
    for (int i = 0; i < 256; ++i) {
        palette[i] = flc::Rgb{uint8_t(i), uint8_t(255 - i), uint8_t((7 * i) & 0xFF)};
    }
    return palette;
}

// Frame `t` of a moving scene: a fixed textured background, a band (1/bandPart of the height)
// whose colours roll every frame, and `discs` discs drifting on Lissajous paths. Consecutive
// frames share most pixels, as in a typical animation.
inline flc::IndexedImage SceneFrame(int width, int height, int t, int bandPart = 8, int discs = 6) {
    flc::IndexedImage image(width, height);
    const int band = height / bandPart;
    for (int y = 0; y < height; ++y) {
        uint8_t* row = image.Row(y);
        for (int x = 0; x < width; ++x) {
            if (y >= height / 2 && y < height / 2 + band) {
                row[x] = uint8_t(160 + ((x / 4 + t * 3) & 31));
            } else {
                row[x] = uint8_t(((x >> 3) + (y >> 3)) & 1 ? 20 + (x * 3 + y) % 40
                                                           : 100 + ((x ^ y) & 15));
            }
        }
    }
    const int radius = std::max(2, height / 10);
    for (int k = 0; k < discs; ++k) {
        const double a = 0.07 * t * (1 + k % 3) + k;
        const int cx = int(width / 2 + (width / 2 - radius) * std::sin(a * 1.3 + k));
        const int cy = int(height / 2 + (height / 2 - radius) * std::cos(a * 0.9 + 2 * k));
        for (int y = std::max(0, cy - radius); y < std::min(height, cy + radius); ++y) {
            for (int x = std::max(0, cx - radius); x < std::min(width, cx + radius); ++x) {
                if ((x - cx) * (x - cx) + (y - cy) * (y - cy) < radius * radius) {
                    image.At(x, y) = uint8_t(200 + 8 * k + ((x + y) & 7));
                }
            }
        }
    }
    return image;
}

// Frame `t` of `frames` of a five-pointed shape on a background of index 0, shaded by angle
// and distance, turning `turns` times over the frames: at one turn most pixels of the shape
// change from frame to frame.
inline flc::IndexedImage SpriteFrame(int size, int t, int frames, double turns = 1) {
    flc::IndexedImage image(size, size, 0);
    const double turn = 2 * std::numbers::pi * turns * t / frames;
    const double c = (size - 1) / 2.0;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const double dx = x - c, dy = y - c;
            const double r = std::sqrt(dx * dx + dy * dy) / c;
            const double a = std::atan2(dy, dx) - turn;
            const double edge = 0.65 + 0.3 * std::cos(5 * a);
            if (r < edge) {
                image.At(x, y) = uint8_t(1 + int(127 * (1 + std::sin(3 * a + r * 6))) % 250);
            }
        }
    }
    return image;
}

inline std::vector<flc::IndexedImage> SceneFrames(int width, int height, int count,
                                                  int bandPart = 8, int discs = 6) {
    std::vector<flc::IndexedImage> frames;
    for (int t = 0; t < count; ++t) {
        frames.push_back(SceneFrame(width, height, t, bandPart, discs));
    }
    return frames;
}

inline std::vector<flc::IndexedImage> SpriteFrames(int size, int count, double turns = 1) {
    std::vector<flc::IndexedImage> frames;
    for (int t = 0; t < count; ++t) {
        frames.push_back(SpriteFrame(size, t, count, turns));
    }
    return frames;
}

// An FLC of the frames: COLOR_256 + BYTE_RUN, DELTA_FLC frames and the ring frame.
inline std::vector<uint8_t> Animation(std::span<const flc::IndexedImage> frames,
                                      uint32_t delayMs = 40,
                                      const flc::AnimationOptions& options = {}) {
    return flc::EncodeAnimation(frames, TestPalette(), delayMs, options);
}

// A chunk to place in a frame: its type and payload (and a forced size field when wanted).
struct Chunk {
    uint16_t type;
    std::vector<uint8_t> payload;
    std::optional<uint32_t> sizeField = std::nullopt;
};

// A file of the given frames, each a list of chunks, after the header (an FLC unless the
// header says otherwise); no ring frame.
inline std::vector<uint8_t> FileOf(const flc::FlcHeader& header,
                                   const std::vector<std::vector<Chunk>>& frames) {
    flc::FlcWriter writer(header);
    for (const std::vector<Chunk>& frame : frames) {
        writer.BeginFrame();
        for (const Chunk& chunk : frame) {
            writer.AddChunk(chunk.type, chunk.payload, chunk.sizeField);
        }
        writer.EndFrame();
    }
    return writer.Finish();
}

// Frame 0 of a picture filled with `fill`, as BYTE_RUN with the test palette.
inline std::vector<Chunk> FullFrame(int width, int height, uint8_t fill = 0) {
    return {Chunk{flc::kColor256, flc::EncodeColor256(TestPalette())},
            Chunk{flc::kByteRun, flc::EncodeByteRun(flc::IndexedImage(width, height, fill))}};
}

// The displayed picture of a surface (row 0 at the top), to compare with IndexedImage.
inline flc::IndexedImage PictureOf(const SurfaceInfo& surface) {
    flc::IndexedImage image(surface.width, surface.height);
    for (int y = 0; y < surface.height; ++y) {
        const BYTE* row = surface.topRow + ptrdiff_t(y) * surface.pitch;
        std::copy(row, row + surface.width, image.Row(y));
    }
    return image;
}

}  // namespace flcfix
