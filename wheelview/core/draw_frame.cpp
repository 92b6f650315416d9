// DrawFrame: every screen column of the wheel is its near-side column image, shaded, with the
// far-side column image, shaded darker, showing where the near side is transparent, stored
// straight into video memory, by the SSE2 kernel where there is SSE2, else the portable one.
#include "wheelview/core/wheel.h"

#if defined(__SSE2__) && !defined(WHEELVIEW_PORTABLE_FRAMES)
#include "wheelview/core/draw_blocks_sse2.h"
#else
#include "wheelview/core/draw_words.h"
#endif

namespace {

// Rows the near side's runs do not reach are black (only hand-made run lists end so early).
void BlackenBelow(uint8_t DOS_FAR* column, int top) {
    for (int row = top; row < kScreenHeight; ++row) {
        VideoPoke(column + row * kScreenWidth, 0);
    }
}

}  // namespace

void DrawFrame(Wheel& wheel, uint8_t DOS_FAR* screen) {
    if (!wheel.bands[0]) {
        for (int x = kWheelLeft; x <= kWheelRight; ++x) {
            BlackenBelow(screen + x, 0);  // no picture loaded
        }
        AdvanceAngle(wheel);
        return;
    }
    int offset = RotationOffset(wheel);
    DrawWheel(wheel, screen, offset);
    if (wheel.fewestShownRows < kScreenHeight) {
        for (int k = 0; k < kWheelWidth; ++k) {
            int top = wheel.shownRows[RotatedColumn(wheel.frontColumn[k], offset)];
            if (top < kScreenHeight) {
                BlackenBelow(screen + kWheelLeft + k, top);
            }
        }
    }
    AdvanceAngle(wheel);
}
