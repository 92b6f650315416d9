// Property test of the whole stage: after random moves, depth changes, colour changes and
// removals of solid and sprite-like renderers, what the window shows after RenderFrame equals a
// fresh back-to-front composition of every renderer on the stage.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

#include "engine/director/director.h"
#include "engine/director/probe_renderer.h"
#include "engine/director/test_window.h"

namespace {

constexpr int kWidth = 61;  // not a multiple of 4: dirty rectangles reach the row padding
constexpr int kHeight = 47;
constexpr BYTE kKey = 3;

// Red is the index itself, so all 256 colours differ and a pixel drawn with a wrong index cannot
// pass as the right one.
RGBQUAD StageColor(int i) {
    return RGBQUAD{BYTE((i * 91) & 255), BYTE((i * 37) & 255), BYTE(i), 0};
}
// 7 is odd, so this is a one-to-one map of 0..255: 0 gives 3, 1 gives 10, 37 gives 262 & 255 = 6.
// It has no fixed point, so a sprite's own table differs from the stage's at every index.
int Permuted(int i) {
    return (i * 7 + 3) & 255;
}

// x and y are the new top left corner, not an offset. On a stage both rectangles are marked dirty:
// the new one so that the renderer appears, the old one so that what lay beneath is drawn again.
// Off the stage only the rectangles change.
void MoveBy(mRenderer* r, LONG x, LONG y, LONG w, LONG h) {
    const RECT old = r->bounds;
    r->bounds = {x, y, x + w, y + h};
    r->collisionRect = r->bounds;
    if (r->director) {
        r->director->Invalidate(&r->bounds, 1);
        r->director->Invalidate(&old, 1);
    }
}

// A frame drawn the way the codecs draw: clipped to the rectangle asked for, then copied by
// the routine that the frame's draw flags select.
class FrameSprite : public mRenderer {
public:
    // Three residues out of seven become key pixels; the others get 20..219, which cannot equal
    // kKey. With seed 0, pixel (0, 0) is a hole and (1, 0) holds 20 + 11 = 31.
    FrameSprite(LONG w, LONG h, DWORD flags, int seed) : frame(w, -h, 8) {
        for (LONG y = 0; y < h; ++y) {
            for (LONG x = 0; x < w; ++x) {
                const bool hole = ((x * 3 + y * 5 + seed) % 7) < 3;
                frame.info->topRow[y * frame.info->pitch + x] =
                    hole ? kKey : BYTE(20 + (x * 11 + y * 13 + seed) % 200);
            }
        }
        frame.info->keyColor = kKey;
        frame.info->drawFlags = flags;
    }

    void Draw(const RECT* rects, LONG count) override {
        for (LONG i = 0; i < count; ++i) {
            RECT clip;
            if (!mDirector::IntersectRects(&rects[i], &bounds, &clip)) {
                continue;
            }
            // Offset of the clipped corner inside the frame: with bounds.left at -5 and clip.left
            // at 0, drawing starts at frame column 5.
            const LONG sx = clip.left - bounds.left, sy = clip.top - bounds.top;
            // 1 skips key pixels, 2 goes through the frame's own colours and 3 does both. ColourAt
            // must follow the same rules, or the comparison fails for that sprite.
            switch (frame.info->drawFlags) {
                case 0:
                    frame.BlitOpaque(director, &clip, sx, sy);
                    break;
                case 1:
                    frame.BlitTransparent(director, &clip, sx, sy);
                    break;
                case 2:
                    frame.BlitRemapped(director, &clip, sx, sy);
                    break;
                case 3:
                    frame.BlitTransparentRemapped(director, &clip, sx, sy);
                    break;
            }
        }
    }

    // The colour the sprite shows at a frame pixel, or false for a key pixel it skips.
    bool ColourAt(LONG x, LONG y, const mDirector& stage, uint32_t* rgb) const {
        // x and y must lie inside the frame; Expected keeps to this by walking the bounds, which
        // have the frame's size. The key is compared with the raw index, before any remapping.
        const BYTE s = frame.info->topRow[y * frame.info->pitch + x];
        if ((frame.info->drawFlags & kDrawTransparent) && s == kKey) {
            return false;
        }
        *rgb = Rgb32(frame.info->drawFlags & kDrawRemap ? frame.info->colors[s]
                                                        : stage.info->colors[s]);
        return true;
    }

    mBitmap frame;
};

// The pointers do not own; renderer is the same object as whichever of solid and sprite is set.
struct Placed {
    mRenderer* renderer;
    mRenderSolid* solid;  // one of the two is set
    FrameSprite* sprite;
    long order;  // when it was last placed or re-sorted
};

// The stage under test together with a plain record of what was put on it. Expected works from
// that record and the renderers' public state, not from the stage's list or dirty region.
class Composition {
public:
    explicit Composition(TestWindow& window) : stage(window.hwnd(), kDefaultDirtyCapacity) {
        std::vector<RGBQUAD> colors(256);
        for (int i = 0; i < 256; ++i) {
            colors[i] = StageColor(i);
        }
        // The mDirector constructor has already set a black palette, so this is a later call: on a
        // palette display the static entries at both ends keep their colours. The test therefore
        // picks colours from stage.info->colors, not from StageColor.
        stage.SetPalette(colors.data(), 0, 256);
        // The background takes slot 0 and order 0; clock starts at 1, so at equal depth it sorts
        // before everything else.
        placed.push_back({stage.background, stage.background, nullptr, 0});
    }

    // Expected colours: every renderer in depth order, equal depths in placing order.
    std::vector<uint32_t> Expected() const {
        std::vector<Placed> order;
        for (const Placed& p : placed) {
            // Renderers that are off the stage at the moment stay in placed but add nothing to the
            // picture.
            if (p.renderer->director == &stage) {
                order.push_back(p);
            }
        }
        std::stable_sort(order.begin(), order.end(), [](const Placed& a, const Placed& b) {
            return a.renderer->depth != b.renderer->depth ? a.renderer->depth < b.renderer->depth
                                                          : a.order < b.order;
        });
        std::vector<uint32_t> out(kWidth * kHeight, 0);
        for (const Placed& p : order) {
            const RECT& b = p.renderer->bounds;
            // Bounds may hang over any edge of the stage or lie wholly outside it; only the
            // visible part is composed.
            for (LONG y = std::max<LONG>(b.top, 0); y < std::min<LONG>(b.bottom, kHeight); ++y) {
                for (LONG x = std::max<LONG>(b.left, 0); x < std::min<LONG>(b.right, kWidth); ++x) {
                    uint32_t rgb = 0;
                    if (p.solid) {
                        out[y * kWidth + x] = Rgb32(p.solid->colour);
                    } else if (p.sprite->ColourAt(x - b.left, y - b.top, stage, &rgb)) {
                        out[y * kWidth + x] = rgb;
                    }
                }
            }
        }
        return out;
    }

    mDirector stage;
    std::vector<Placed> placed;
    long clock = 1;
};

TEST(CompositionTest, WindowShowsTheBackToFrontCompositionAfterEveryFrame) {
    for (host::DisplayProfile profile :
         {host::DisplayProfile::TrueColor, host::DisplayProfile::Palette}) {
        SCOPED_TRACE(static_cast<int>(profile));
        // The display comes first because building the stage's palette asks it for its
        // capabilities.
        headless::Install(host::ScreenInfo{640, 480, profile});
        TestWindow window(kWidth, kHeight);
        Composition scene(window);
        mDirector& stage = scene.stage;
        // A fresh generator with a fixed seed gives both profiles the same series of changes.
        std::mt19937 rng(2024);

        // The stage and scene.placed hold raw pointers; unique_ptr keeps each renderer at its
        // address while the vectors grow.
        std::vector<std::unique_ptr<mRenderSolid>> solids;
        std::vector<std::unique_ptr<FrameSprite>> sprites;
        for (int i = 0; i < 4; ++i) {
            // Each solid overlaps the next by 5 x 3 pixels: the first spans 0..14 by 0..10, the
            // second 9..23 by 7..17.
            const RECT r = {LONG(i * 9), LONG(i * 7), LONG(i * 9 + 14), LONG(i * 7 + 10)};
            solids.push_back(std::make_unique<mRenderSolid>(&r));
            const RGBQUAD c = stage.info->colors[40 + i * 30];
            solids.back()->SetColour(&c);
            // Depth is set before Add, which places by it. Depths run 0, 1, 2, 0, so the first and
            // last solids tie and their order of placing decides.
            solids.back()->depth = i % 3;
            stage.Add(solids.back().get());
            scene.placed.push_back(
                {solids.back().get(), solids.back().get(), nullptr, scene.clock++});
        }
        // One sprite for each of the four draw modes, from 13 x 9 up to 22 x 12 pixels.
        for (DWORD flags = 0; flags < 4; ++flags) {
            sprites.push_back(
                std::make_unique<FrameSprite>(13 + flags * 3, 9 + flags, flags, int(flags)));
            FrameSprite* s = sprites.back().get();
            std::vector<RGBQUAD> own(256);
            for (int i = 0; i < 256; ++i) {
                // A reordering of the stage's own colours, so each remapped colour has an exact
                // entry in the stage's table.
                own[i] = stage.info->colors[Permuted(i)];
            }
            s->frame.SetColors(own.data(), 0, 256);
            MoveBy(s, LONG(flags * 12), LONG(flags * 8), 13 + flags * 3, 9 + flags);
            s->depth = LONG(flags % 3);
            stage.Add(s);
            scene.placed.push_back({s, nullptr, s, scene.clock++});
        }

        for (int step = 0; step < 150; ++step) {
            SCOPED_TRACE(step);
            // One to three changes a frame: a draw of 2 runs the loop for 2, 1 and 0.
            for (int change = int(rng() % 3); change >= 0; --change) {
                // Index 0 is skipped, so the background is never moved, removed or recoloured. The
                // reference stays valid because placed no longer grows here.
                Placed& p = scene.placed[1 + rng() % (scene.placed.size() - 1)];
                mRenderer* r = p.renderer;
                const LONG w = r->bounds.right - r->bounds.left;
                const LONG h = r->bounds.bottom - r->bounds.top;
                switch (rng() % 8) {
                    case 0:
                        // A re-sorted renderer goes after others of equal depth, hence the new
                        // order number, taken even if the depth drawn equals the old one. Off the
                        // stage the number waits until Add.
                        r->SetDepth(LONG(rng() % 4));
                        if (r->director) {
                            p.order = scene.clock++;
                        }
                        break;
                    case 1:
                        if (r->director) {
                            stage.Remove(r);
                        } else {
                            stage.Add(r);
                            p.order = scene.clock++;
                        }
                        break;
                    case 2:
                        if (p.solid) {
                            const RGBQUAD c = stage.info->colors[rng() % 256];
                            p.solid->SetColour(&c);
                        }
                        break;
                    default:
                        // x runs from -15 to 65 and y from -12 to 50, so a renderer can leave the
                        // stage completely on any side.
                        MoveBy(r, LONG(rng() % (kWidth + 20)) - 15,
                               LONG(rng() % (kHeight + 16)) - 12, w, h);
                        break;
                }
            }
            stage.RenderFrame();
            const std::vector<uint32_t> expected = scene.Expected();
            const headless::WindowRecord* shown = window.Shown();
            ASSERT_NE(shown, nullptr);
            ASSERT_EQ(shown->width, kWidth);
            ASSERT_EQ(shown->height, kHeight);
            // Every pixel is compared, not just those changed in this step, so a place that was
            // not marked dirty shows up as a stale colour.
            for (int i = 0; i < kWidth * kHeight; ++i) {
                ASSERT_EQ(shown->pixels[i], expected[i])
                    << "at " << i % kWidth << "," << i / kWidth;
            }
        }
    }
}

}  // namespace
