// Text for controls without fonts: every character is a box of a fixed cell size, so that the
// layout of headless runs never depends on the fonts of the machine.
#include <algorithm>
#include <cstring>

#include "headless/headless.h"

namespace headless {
namespace {

int Scaled(int size, int pointSize) {
    return std::max(1, (size * pointSize + 4) / 8);
}

// Characters of a UTF-8 string that take a cell (control characters take none).
int CountCells(const std::string& text) {
    int cells = 0;
    for (unsigned char c : text) {
        if ((c & 0xC0) != 0x80 && c >= 0x20) {
            ++cells;
        }
    }
    return cells;
}

void DrawBox(uint8_t* mask, int pitch, int x0, int cellWidth, int cellHeight, int thickness) {
    int left = x0 + 1;
    int right = x0 + cellWidth - 2;  // inclusive
    int top = std::max(1, cellHeight / 5);
    int bottom = cellHeight - std::max(1, cellHeight / 5) - 1;
    if (right < left || bottom < top) {
        return;
    }
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) {
            bool edge = x - left < thickness || right - x < thickness || y - top < thickness ||
                        bottom - y < thickness;
            if (edge) {
                mask[static_cast<ptrdiff_t>(y) * pitch + x] = 255;
            }
        }
    }
}

}  // namespace

bool HeadlessBackend::RenderText(const std::string& text, int pointSize, bool bold, uint8_t* mask,
                                 int maskPitch, int* width, int* height) {
    if (pointSize <= 0) {
        pointSize = 8;
    }
    const int cellWidth = Scaled(kCellWidth, pointSize);
    const int cellHeight = Scaled(kCellHeight, pointSize);
    const int cells = CountCells(text);
    if (width) {
        *width = cells * cellWidth;
    }
    if (height) {
        *height = cellHeight;
    }
    if (!mask) {
        return true;
    }
    if (maskPitch < cells * cellWidth) {
        return false;
    }
    for (int y = 0; y < cellHeight; ++y) {
        std::memset(mask + static_cast<ptrdiff_t>(y) * maskPitch, 0,
                    static_cast<size_t>(cells) * cellWidth);
    }
    int cell = 0;
    for (unsigned char c : text) {
        if ((c & 0xC0) == 0x80 || c < 0x20) {
            continue;
        }
        if (c != ' ') {
            DrawBox(mask, maskPitch, cell * cellWidth, cellWidth, cellHeight, bold ? 2 : 1);
        }
        ++cell;
    }
    return true;
}

}  // namespace headless
