// Helpers of the still-picture codec tests: a codec opened on bytes held in memory, the message
// boxes shown, sentinel-filled 8-bit targets, and the check that a drawing put exactly the
// visible part of a picture in place and left every other pixel alone.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/bitmap/bitmap.h"
#include "engine/image/image_bitmap.h"
#include "headless/headless.h"

namespace fixtures {

// Index rows of a picture, top row first.
using Rows = std::vector<std::vector<uint8_t>>;

constexpr uint8_t kSentinel = 0xEE;

// A codec on a memory block that lives as long as it does.
template <class Codec>
struct CodecOn {
    explicit CodecOn(std::vector<uint8_t> data) : bytes(std::move(data)) {
        codec.OpenMemory(bytes.data(), LONG(bytes.size()));
    }
    std::vector<uint8_t> bytes;
    Codec codec;
};

// "title: text" of every message box shown so far.
inline std::vector<std::string> Boxes() {
    std::vector<std::string> boxes;
    for (const headless::MessageBoxRecord& box : headless::Current()->MessageBoxes()) {
        boxes.push_back(box.title + ": " + box.text);
    }
    return boxes;
}

inline void ClearBoxes() {
    headless::Current()->ClearMessageBoxes();
}

// Fills every pixel of an 8-bit bitmap.
inline void Fill(mBitmap& bitmap, uint8_t value) {
    const RECT all{0, 0, bitmap.info->width, bitmap.info->height};
    bitmap.FillRects(value, &all, 1);
}

inline uint8_t PixelAt(const mBitmap& bitmap, LONG x, LONG y) {
    return bitmap.info->topRow[ptrdiff_t(y) * bitmap.info->pitch + x];
}

// The displayed rows of an 8-bit bitmap, top row first.
inline Rows RowsOf(const mBitmap& bitmap) {
    Rows rows;
    for (LONG y = 0; y < bitmap.info->height; ++y) {
        const BYTE* row = bitmap.info->topRow + ptrdiff_t(y) * bitmap.info->pitch;
        rows.emplace_back(row, row + bitmap.info->width);
    }
    return rows;
}

// A picture whose pixel (x, y) is (3x + 17y + 1) mod 256, never the sentinel in small sizes.
inline Rows TestPicture(int width, int height) {
    Rows rows(size_t(height), std::vector<uint8_t>(size_t(width), 0));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            rows[size_t(y)][size_t(x)] = uint8_t((3 * x + 17 * y + 1) % 256);
        }
    }
    return rows;
}

// What a sentinel-filled target holds after `picture` was drawn at (x, y) through `clip`.
inline Rows ExpectedDrawing(const Rows& picture, LONG targetWidth, LONG targetHeight, LONG x,
                            LONG y, const RECT* clip) {
    Rows rows(size_t(targetHeight), std::vector<uint8_t>(size_t(targetWidth), kSentinel));
    const RECT area = clip ? *clip : RECT{0, 0, targetWidth, targetHeight};
    for (LONG ty = std::max<LONG>(area.top, 0); ty < std::min(area.bottom, targetHeight); ++ty) {
        for (LONG tx = std::max<LONG>(area.left, 0); tx < std::min(area.right, targetWidth); ++tx) {
            const LONG px = tx - x, py = ty - y;
            if (py >= 0 && py < LONG(picture.size()) && px >= 0 && px < LONG(picture[0].size())) {
                rows[size_t(ty)][size_t(tx)] = picture[size_t(py)][size_t(px)];
            }
        }
    }
    return rows;
}

// A sentinel-filled 8-bit stage whose colours make the nearest-colour search plain: 0 black,
// 1 red, 2 green, 3 blue, every other entry mid grey.
struct ColourStage {
    explicit ColourStage(LONG width = 24, LONG height = 16) : bitmap(width, height, 8) {
        std::vector<RGBQUAD> colors(256, RGBQUAD{128, 128, 128, 0});
        colors[0] = RGBQUAD{0, 0, 0, 0};
        colors[1] = RGBQUAD{0, 0, 255, 0};
        colors[2] = RGBQUAD{0, 255, 0, 0};
        colors[3] = RGBQUAD{255, 0, 0, 0};
        bitmap.SetColors(colors.data(), 0, 256);
        Fill(bitmap, kSentinel);
    }
    Rows Pixels() const { return RowsOf(bitmap); }
    mBitmap bitmap;
};

// Placements of a 20 x 12 picture on a 24 x 16 target that codec tests draw.
struct Placement {
    const char* name;
    LONG x, y;
    bool clipped;
    RECT clip;
};

inline std::vector<Placement> TestPlacements() {
    return {
        {"whole at the origin", 0, 0, false, {}},
        {"moved up and left", -10, -5, false, {}},
        {"clipped", 0, 0, true, {5, 3, 15, 9}},
        {"over the right and bottom edges", 10, 8, false, {}},
        {"clip larger than the target", 2, 1, true, {-50, -50, 500, 500}},
        {"clip not meeting the picture", 0, 0, true, {21, 0, 24, 16}},
        {"wholly outside", 30, 0, false, {}},
        {"far outside, no wrap-around", INT32_MAX - 5, INT32_MAX - 5, false, {}},
    };
}

// Draws the codec's picture (20 x 12, whose pixels are `picture`) at every test placement into
// a fresh stage, expecting result 0, exactly the visible part drawn, and no report.
inline void ExpectPlacements(mImageBitmap& codec, const Rows& picture) {
    for (const Placement& p : TestPlacements()) {
        SCOPED_TRACE(p.name);
        ColourStage stage;
        codec.SetTarget(&stage.bitmap);
        const RECT* clip = p.clipped ? &p.clip : nullptr;
        EXPECT_EQ(codec.ReadFrame(p.x, p.y, clip), 0);
        EXPECT_EQ(stage.Pixels(), ExpectedDrawing(picture, 24, 16, p.x, p.y, clip));
        codec.SetTarget(nullptr);
    }
    EXPECT_TRUE(Boxes().empty());
}

}  // namespace fixtures
