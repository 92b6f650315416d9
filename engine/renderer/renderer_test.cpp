// Tests of mRenderer's depth span and of the solid renderer on a stage.
#include "engine/renderer/renderer.h"

#include <gtest/gtest.h>

#include <climits>

#include "engine/director/director.h"
#include "engine/director/test_window.h"
#include "engine/renderer/render_solid.h"

namespace {

// The constructor derives the span from the default thickness: 32767 / 2 truncates to 16383 on
// either side of depth 0. A collisionClass of 0 shares no bit with any mask.
TEST(RendererTest, NewRendererCollidesWithNothingAndSpansHalfItsThickness) {
    mRenderer r;
    EXPECT_EQ(r.director, nullptr);
    EXPECT_EQ(r.thickness, 32767);
    EXPECT_EQ(r.zMax, 16383);
    EXPECT_EQ(r.zMin, -16383);
    EXPECT_EQ(r.collisionClass, 0u);
    EXPECT_EQ(r.collisionMask, 0xFFFFFFFFu);
    EXPECT_EQ(r.period, 0u);
}

TEST(RendererTest, SetThicknessSpansAroundTheDepth) {
    struct Case {
        LONG depth, thickness, half, zMin, zMax;
    };
    // Halves truncate toward zero, so thickness 20 and 21 give the same span. With -4 at depth 10
    // the half is -2: zMax would be 8, below the depth, and becomes 32767; zMin would be 12, above
    // the depth, and becomes 0.
    const Case cases[] = {
        {10, 20, 10, 0, 20},
        {10, 21, 10, 0, 20},
        {10, -4, -2, 0, 32767},
        {0, 100, 50, -50, 50},
        {INT_MAX - 10, 100, 50, INT_MAX - 60, 32767},  // the top end wraps
        {INT_MIN + 10, 100, 50, 0, INT_MIN + 60},      // the bottom end wraps
        {5, INT_MIN, INT_MIN / 2, 0, 32767},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.depth << " " << c.thickness);
        mRenderer r;
        // The depth has to be in place before SetThickness, which computes the span from the depth
        // at that moment.
        r.depth = c.depth;
        EXPECT_EQ(r.SetThickness(c.thickness), c.half);
        EXPECT_EQ(r.thickness, c.thickness);
        EXPECT_EQ(r.zMin, c.zMin);
        EXPECT_EQ(r.zMax, c.zMax);
    }
}

TEST(RendererTest, SetDepthOffStageKeepsTheOldSpan) {
    mRenderer r;
    r.SetThickness(10);
    // SetDepth stores the depth without deriving the span again, so -5 to 5 still lies around the
    // old depth 0.
    r.SetDepth(100);
    EXPECT_EQ(r.depth, 100);
    EXPECT_EQ(r.zMin, -5);
    EXPECT_EQ(r.zMax, 5);
}

TEST(RenderSolidTest, SetColourTakesTheFirstMatchingStageEntry) {
    TestWindow window(16, 16);
    mDirector stage(window.hwnd(), kDefaultDirtyCapacity);
    std::vector<RGBQUAD> colors(256);
    for (int i = 0; i < 256; ++i) {
        colors[i] = {BYTE(i), BYTE(i), 100, 0};  // neighbours lie 2 apart
    }
    stage.SetPalette(colors.data(), 0, 256);
    const RECT area = {0, 0, 16, 16};
    mRenderSolid solid(&area);
    solid.SetColour(&colors[245]);
    EXPECT_EQ(solid.index, 0u);  // off stage: only the colour is kept
    stage.Add(&solid);
    EXPECT_EQ(solid.index, 245u);
    // Entries 17 and 245 are now equal, so both match the kept colour exactly and the lower index
    // has to win.
    colors[17] = colors[245];
    stage.SetPalette(colors.data(), 0, 256);
    EXPECT_EQ(solid.index, 17u);  // OnPaletteChange matched again
    solid.SetColour(&colors[99]);
    EXPECT_EQ(solid.index, 99u);
    stage.RenderFrame();
    EXPECT_EQ(window.ShownPixel(15, 15), Rgb32(colors[99]));
}

TEST(RenderSolidTest, DeletingARendererOnAStageRepaintsWhatLayBeneath) {
    TestWindow window(16, 16);
    mDirector stage(window.hwnd(), kDefaultDirtyCapacity);
    const RGBQUAD white = {255, 255, 255, 0};
    const RECT area = {4, 4, 8, 8};
    // On the heap so that it can be deleted while listed; the mRenderer destructor then takes it
    // off the stage.
    auto* solid = new mRenderSolid(&area);
    solid->SetColour(&white);
    stage.Add(solid);
    stage.RenderFrame();
    EXPECT_EQ(window.ShownPixel(5, 5), 0xFFFFFFu);
    delete solid;
    EXPECT_EQ(stage.renderers, stage.background);
    stage.RenderFrame();
    EXPECT_EQ(window.ShownPixel(5, 5), 0u);
    EXPECT_TRUE(headless::Current()->MessageBoxes().empty());
}

}  // namespace
