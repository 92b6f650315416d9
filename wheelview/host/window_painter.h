// WindowPainter: the mode-13h screen painted into a window's 32-bit pixels, scaled to the
// largest 4:3 area the window holds (nearest pixel, black bars around it). It remembers what
// it painted, so that a frame that has not changed costs a comparison and nothing more, and a
// frame that has changed repaints only the rectangle around its changed pixels.
#pragma once

#include <stdint.h>

#include <vector>

struct PaintArea {
    int x = 0, y = 0, width = 0, height = 0;
    bool empty() const { return width <= 0 || height <= 0; }
};

class WindowPainter {
public:
    // The window's size in pixels; the next Paint repaints all of it.
    void Resize(int width, int height);

    // Paints the frame (320 x 200 palette registers) with the registers' colours, given in the
    // target's pixel format, into target (rows of pitchBytes). background colours the bars.
    // Returns the part of the window that changed; empty when nothing did.
    PaintArea Paint(const uint8_t* frame, const uint32_t (&colours)[256], uint32_t background,
                    uint32_t* target, int pitchBytes);

    // The 4:3 area the screen is shown in.
    PaintArea picture() const { return picture_; }

private:
    void PaintRows(const uint8_t* frame, const uint32_t (&colours)[256], uint32_t* target,
                   int pitchBytes, PaintArea area) const;
    void FillBars(uint32_t background, uint32_t* target, int pitchBytes) const;

    int width_ = 0, height_ = 0;
    PaintArea picture_;
    std::vector<int> sourceColumn_;  // for each column of the picture area
    std::vector<int> sourceRow_;     // for each row of the picture area
    std::vector<int> firstColumn_;   // for each screen column and one more: its first window column
    std::vector<int> firstRow_;      // the same for rows
    bool painted_ = false;
    std::vector<uint8_t> lastFrame_;
    uint32_t lastColours_[256] = {};
};
