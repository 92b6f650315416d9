// WindowPainter: the scaled, letterboxed picture, and repainting only what changed.
#include "wheelview/host/window_painter.h"

#include <gtest/gtest.h>

#include <vector>

#include "wheelview/dos/dos.h"

namespace {

// The palette built below ends at 0x010100FE, so neither constant can be mistaken for a painted
// colour: a pixel shows whether it came from the frame, from the bars or was left untouched.
constexpr uint32_t kBackground = 0xFF000000u;
constexpr uint32_t kUnpainted = 0x12345678u;

struct Window {
    // Each row has three spare pixels, so code that took the width for the pitch would slant the
    // picture, and a write past the row's end can be seen.
    Window(int w, int h) : width(w), height(h), pixels(size_t(w + 3) * h, kUnpainted) {}
    int pitch() const { return (width + 3) * 4; }  // rows longer than the window
    // x may equal width: that reads the first spare pixel of the row.
    uint32_t at(int x, int y) const { return pixels[size_t(y) * (width + 3) + x]; }
    int width, height;
    std::vector<uint32_t> pixels;
};

struct Colours {
    // Every entry is different, so a wrong palette index cannot pass for the right one.
    Colours() {
        for (int i = 0; i < 256; ++i) {
            table[i] = 0x00010203u * uint32_t(i) + 1;
        }
    }
    uint32_t table[256];
};

std::vector<uint8_t> PatternFrame() {
    std::vector<uint8_t> frame(kScreenBytes);
    for (int i = 0; i < kScreenBytes; ++i) {
        // Neighbours in a row differ by 7 or 8 and neighbours in a column by 193 (320 * 7 + 1,
        // modulo 256), so a sample one pixel off in either direction gives another colour.
        frame[i] = uint8_t(i * 7 + i / kScreenWidth);
    }
    return frame;
}

// Every window pixel is the nearest screen pixel inside the 4:3 area, the background outside.
void ExpectPicture(const Window& window, const PaintArea& picture, const uint8_t* frame,
                   const Colours& colours) {
    for (int y = 0; y < window.height; ++y) {
        for (int x = 0; x < window.width; ++x) {
            int px = x - picture.x, py = y - picture.y;
            uint32_t expected = kBackground;
            if (px >= 0 && px < picture.width && py >= 0 && py < picture.height) {
                // Worked out by division for each pixel, without the painter's lookup tables, so
                // an error in those tables shows as a mismatch.
                int sx = int(int64_t(px) * kScreenWidth / picture.width);
                int sy = int(int64_t(py) * kScreenHeight / picture.height);
                expected = colours.table[frame[sy * kScreenWidth + sx]];
            }
            ASSERT_EQ(window.at(x, y), expected) << "x " << x << " y " << y;
        }
    }
}

// The odd sizes pin down the rounding: for 321 x 199, 199 * 4 / 3 is 265 and (321 - 265) / 2 is
// 28. That window also shows fewer pixels than the screen has, so some columns and one row are
// skipped.
TEST(WindowPainterTest, ScalesToTheLargest43AreaWithBarsAround) {
    struct Case {
        int width, height;
        PaintArea picture;
    } cases[] = {
        {960, 720, {0, 0, 960, 720}},    {320, 240, {0, 0, 320, 240}},
        {1000, 600, {100, 0, 800, 600}},  // bars left and right
        {500, 801, {0, 213, 500, 375}},   // bars above and below
        {321, 199, {28, 0, 265, 199}},    // smaller than the screen
    };
    std::vector<uint8_t> frame = PatternFrame();
    Colours colours;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        Window window(c.width, c.height);
        WindowPainter painter;
        painter.Resize(c.width, c.height);
        PaintArea picture = painter.picture();
        EXPECT_EQ(picture.x, c.picture.x);
        EXPECT_EQ(picture.y, c.picture.y);
        EXPECT_EQ(picture.width, c.picture.width);
        EXPECT_EQ(picture.height, c.picture.height);
        PaintArea area = painter.Paint(frame.data(), colours.table, kBackground,
                                       window.pixels.data(), window.pitch());
        // A first paint reports the whole window, bars included, not just the picture.
        EXPECT_EQ(area.width, c.width);
        EXPECT_EQ(area.height, c.height);
        ExpectPicture(window, picture, frame.data(), colours);
        for (int y = 0; y < c.height; ++y) {
            ASSERT_EQ(window.at(c.width, y), kUnpainted);  // nothing past the row's end
        }
    }
}

TEST(WindowPainterTest, RepaintsOnlyWhatChanged) {
    std::vector<uint8_t> frame = PatternFrame();
    Colours colours;
    Window window(960, 720);
    WindowPainter painter;
    painter.Resize(960, 720);
    painter.Paint(frame.data(), colours.table, kBackground, window.pixels.data(), window.pitch());

    // The same frame again: nothing to show, nothing touched.
    std::fill(window.pixels.begin(), window.pixels.end(), kUnpainted);
    // The painter compares frames and colours, not the target, so it does not notice that the
    // pixels were wiped; they stay wiped only if it writes nothing.
    EXPECT_TRUE(
        painter
            .Paint(frame.data(), colours.table, kBackground, window.pixels.data(), window.pitch())
            .empty());
    EXPECT_EQ(window.at(480, 360), kUnpainted);

    // Two changed pixels: the rectangle around their scaled pixels (screen columns 90 to 100
    // are window columns 270 to 302, screen rows 10 to 20 window rows 36 to 75).
    frame[10 * kScreenWidth + 100] ^= 0xFF;
    // Flipping every bit guarantees a different register number.
    frame[20 * kScreenWidth + 90] ^= 0xFF;
    PaintArea area = painter.Paint(frame.data(), colours.table, kBackground, window.pixels.data(),
                                   window.pitch());
    EXPECT_EQ(area.x, 270);
    EXPECT_EQ(area.y, 36);
    // One past the last: 303 - 270 = 33 columns and 76 - 36 = 40 rows. Row 75 still shows screen
    // row 20 (75 * 200 / 720 = 20.8), while row 76 shows 21.
    EXPECT_EQ(area.width, 33);
    EXPECT_EQ(area.height, 40);
    EXPECT_EQ(window.at(302, 36), colours.table[frame[10 * kScreenWidth + 100]]);
    EXPECT_EQ(window.at(270, 75), colours.table[frame[20 * kScreenWidth + 90]]);
    // Column 280 / 3 = 93 and row 50 * 200 / 720 = 13: this pixel did not change itself but lies
    // within the rectangle, so it is repainted as well.
    EXPECT_EQ(window.at(280, 50), colours.table[frame[13 * kScreenWidth + 93]]);
    // One pixel beyond each side of the rectangle, still wiped.
    EXPECT_EQ(window.at(269, 36), kUnpainted);
    EXPECT_EQ(window.at(303, 36), kUnpainted);
    EXPECT_EQ(window.at(270, 35), kUnpainted);
    EXPECT_EQ(window.at(270, 76), kUnpainted);

    // New colours: everything again.
    colours.table[0] ^= 1;
    // One differing palette entry is enough for a full repaint, which also restores all the pixels
    // wiped above.
    area = painter.Paint(frame.data(), colours.table, kBackground, window.pixels.data(),
                         window.pitch());
    EXPECT_EQ(area.width, 960);
    EXPECT_EQ(area.height, 720);
    ExpectPicture(window, painter.picture(), frame.data(), colours);
}

}  // namespace
