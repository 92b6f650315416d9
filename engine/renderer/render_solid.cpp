// mRenderSolid: fills its part of the stage with the stage colour nearest to its own.
#include "engine/renderer/render_solid.h"

#include "engine/director/director.h"

// Keeps a wanted colour beside the stage index nearest to it. On a stage, SetColour and
// OnPaletteChange redo that match and invalidate the area; Draw then fills with the stored index
// and does no matching itself.
mRenderSolid::mRenderSolid(const RECT* rect) {
    if (rect) {
        bounds = *rect;
        collisionRect = *rect;
    }
}

mRenderSolid::~mRenderSolid() = default;

void mRenderSolid::Draw(const RECT* rects, LONG count) {
    if (director) {
        director->FillRects(index, rects, count);
    }
}

void mRenderSolid::OnPaletteChange() {
    if (!director) {
        return;
    }
    index = static_cast<DWORD>(director->NearestColor(&colour));
    director->Invalidate(&bounds, 1);
}

void mRenderSolid::SetColour(const RGBQUAD* entry) {
    if (!entry) {
        return;
    }
    colour = *entry;
    // Off stage there are no colours to match against, so index keeps its old value until
    // OnPaletteChange runs.
    if (director) {
        index = static_cast<DWORD>(director->NearestColor(&colour));
        director->Invalidate(&bounds, 1);
    }
}
