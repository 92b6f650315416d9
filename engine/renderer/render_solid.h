// mRenderSolid: a rectangle of one colour; every stage uses one as its background.
#pragma once

#include "engine/renderer/renderer.h"

class mRenderSolid : public mRenderer {
public:
    // Covers the rectangle (bounds and collisionRect), black.
    explicit mRenderSolid(const RECT* rect);
    ~mRenderSolid() override;

    // Fills each rectangle of the stage's bitmap with the fill index.
    void Draw(const RECT* rects, LONG count) override;
    // Matches the colour in the stage's new colours and repaints the whole area.
    void OnPaletteChange() override;

    // Takes the colour (blue, green, red, unused); on a stage the fill index follows at once
    // and the area is repainted, off stage the index follows when the renderer is added.
    void SetColour(const RGBQUAD* entry);

    RGBQUAD colour = {0, 0, 0, 0};  // the wanted colour
    DWORD index = 0;                // stage colour index used for filling (low 8 bits)
};
