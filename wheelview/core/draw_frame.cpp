// DrawFrame: every screen column of the wheel is its near-side column image, shaded, with the
// far-side column image, shaded darker, showing where the near side is transparent, stored
// straight into video memory, by the SSE2 kernel where there is SSE2, else the portable one.
#include "wheelview/core/wheel.h"

#if defined(__SSE2__) && !defined(WHEELVIEW_PORTABLE_FRAMES)
#define WHEELVIEW_SSE2_FRAMES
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
    // Where each screen column's near and far images start in a band block.
    int offset = RotationOffset(wheel);
    ptrdiff_t front[kWheelWidth], back[kWheelWidth];
    uint8_t shown[kWheelWidth];  // rows the near side's runs reach
    for (int k = 0; k < kWheelWidth; ++k) {
        int nearColumn = wheel.frontColumn[k] + offset;
        int farColumn = wheel.backColumn[k] + offset;
        nearColumn -= nearColumn > kPictureColumns - 1 ? kPictureColumns : 0;
        farColumn -= farColumn > kPictureColumns - 1 ? kPictureColumns : 0;
        front[k] = ptrdiff_t(nearColumn) * kColumnBytes;
        shown[k] = wheel.shownRows[nearColumn];
        back[k] = ptrdiff_t(farColumn) * kColumnBytes;
    }
    static_assert(kBands == 2, "the bands drawn below");
#if defined(WHEELVIEW_SSE2_FRAMES)
    ColumnShades shades;
    FillColumnShades(shades);
    DrawBandBlocks<0>(wheel, screen, front, back, shades);
    DrawBandBlocks<1>(wheel, screen, front, back, shades);
#else
    DrawBandColumns<0>(wheel, screen, front, back);
    DrawBandColumns<1>(wheel, screen, front, back);
#endif
    for (int k = 0; k < kWheelWidth; ++k) {
        if (shown[k] < kScreenHeight) {
            BlackenBelow(screen + kWheelLeft + k, shown[k]);
        }
    }
    AdvanceAngle(wheel);
}
