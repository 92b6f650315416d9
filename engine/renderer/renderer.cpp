// mRenderer: construction, removal from the stage on destruction, depth and thickness.
#include "engine/renderer/renderer.h"

#include <cstdint>

#include "engine/director/director.h"

mRenderer::mRenderer() {
    ApplyThickness(thickness);
}

mRenderer::~mRenderer() {
    if (director) {
        director->Remove(this);
    }
}

void mRenderer::SetDepth(LONG newDepth) {
    depth = newDepth;
    if (director) {
        director->Resort(this);
        director->Invalidate(&bounds, 1);
    }
}

LONG mRenderer::SetThickness(LONG newThickness) {
    return ApplyThickness(newThickness);
}

// The span is computed with 32-bit wrap-around; a result on the wrong side of depth (a
// negative half or an overflow) is replaced by the limit of that side.
LONG mRenderer::ApplyThickness(LONG newThickness) {
    thickness = newThickness;
    const LONG half = newThickness / 2;
    const uint32_t d = static_cast<uint32_t>(depth);
    const uint32_t h = static_cast<uint32_t>(half);
    zMax = static_cast<LONG>(d + h);
    if (zMax < depth) {
        zMax = 32767;
    }
    zMin = static_cast<LONG>(d - h);
    if (zMin > depth) {
        zMin = 0;
    }
    return half;
}
