// Rendered check of image sprites: sprites of a looping 48-frame animation that move across a
// stage (stopping now and then, changing depth, hiding, sharing a codec in and out of step,
// one at half speed with a codec of its own) leave in the window exactly what a fresh
// back-to-front composition of the stage shows, frame after frame, while only the dirty
// rectangles are presented.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/sprite/sprite_image.h"
#include "engine/sprite/sprite_test_support.h"

namespace {

constexpr int kWidth = 157;  // not a multiple of 4: dirty rectangles reach the row padding
constexpr int kHeight = 101;
constexpr int kSize = 32;
constexpr int kFrames = 48;
constexpr DWORD kFramePeriod = 50;

struct Flight {
    std::unique_ptr<mSpriteImage> sprite;
    LONG vx, vy;
};

// What the window should show: the background, then every sprite on the stage in list order
// with its current frame at its position, key pixels (index 0) leaving what lies beneath.
std::vector<uint32_t> Composed(const mDirector& stage,
                               const std::vector<flc::IndexedImage>& frames) {
    const RGBQUAD* colors = stage.info->colors;
    std::vector<uint32_t> out(kWidth * kHeight, Rgb32(colors[stage.background->index]));
    const mRenderer* r = stage.renderers;
    do {
        const auto* s = dynamic_cast<const mSpriteImage*>(r);
        if (s && !(s->state & kSpriteHidden)) {
            const flc::IndexedImage& picture = frames[s->frame];
            const LONG left = s->x - s->originX, top = s->y - s->originY;
            for (int y = 0; y < kSize; ++y) {
                for (int x = 0; x < kSize; ++x) {
                    const LONG sx = left + x, sy = top + y;
                    const BYTE p = picture.At(x, y);
                    if (p != 0 && sx >= 0 && sy >= 0 && sx < kWidth && sy < kHeight) {
                        out[sy * kWidth + sx] = Rgb32(colors[p]);
                    }
                }
            }
        }
        r = r->next;
    } while (r != stage.renderers);
    return out;
}

// Moves a sprite one step, bouncing it off the edges with up to half of it outside, standing
// still on some steps and taking another depth on others.
void Fly(Flight& f, int step, int index) {
    mSpriteImage& s = *f.sprite;
    if ((step / 9 + index) % 4 == 0) {
        s.MoveTo(s.x, s.y, 0);  // stands still: only the frame's changes are repainted
        return;
    }
    if (s.x + f.vx < 0 || s.x + f.vx > kWidth) {
        f.vx = -f.vx;
    }
    if (s.y + f.vy < 0 || s.y + f.vy > kHeight) {
        f.vy = -f.vy;
    }
    const LONG depth = step % 23 == index ? 1 + (step + index) % 3 : 0;
    s.MoveTo(s.x + f.vx, s.y + f.vy, depth);
}

TEST(SpriteRenderTest, MovingSpritesShowTheFreshCompositionAndPresentOnlyDirtyRectangles) {
    const std::vector<flc::IndexedImage> frames = flcfix::SpriteFrames(kSize, kFrames);
    const std::vector<uint8_t> file = flcfix::Animation(frames, kFramePeriod);
    TestWindow window(kWidth, kHeight);
    mDirector stage(window.hwnd(), kDefaultDirtyCapacity);
    headless::HeadlessBackend& host = *headless::Current();

    std::vector<Flight> flights;
    auto launch = [&](mSpriteImage* s, LONG x, LONG y, LONG vx, LONG vy, LONG depth) {
        s->SetOrigin(kSize / 2, kSize / 2);
        stage.Add(s);
        s->image->SetTransparent(1);  // the key colour is frame 0's top-left pixel, 0
        s->MoveTo(x, y, depth);
        flights.push_back({std::unique_ptr<mSpriteImage>(s), vx, vy});
    };
    auto* lead = new mSpriteImage();
    lead->AttachImage(spritetest::OpenFlic(file));
    launch(lead, 20, 20, 3, 2, 1);
    for (LONG i = 1; i <= 2; ++i) {  // clones sharing the lead's codec
        auto* clone = new mSpriteImage();
        clone->CopyFrom(lead);
        launch(clone, 40 + 30 * i, 30 + 10 * i, -2 * i, i + 1, 1 + i);
    }
    auto* slow = new mSpriteImage();  // a codec of its own, at half speed
    slow->SetSpeedPercent(50);
    slow->AttachImage(spritetest::OpenFlic(file));
    launch(slow, 120, 70, -1, -3, 2);
    stage.RenderFrame();  // the first picture, with the animation's colours: the whole window

    for (int step = 0; step < 2 * kFrames + 10; ++step) {
        SCOPED_TRACE(step);
        if (step == 17) {  // a clone out of step with the others on the shared codec
            auto* late = new mSpriteImage();
            late->CopyFrom(lead);
            late->frame = 30;
            launch(late, 80, 50, 1, -1, 3);
        }
        if (step == 30 || step == 31) {
            flights[1].sprite->Hide();
        } else if (step == 40 || step == 45) {
            flights[1].sprite->Show();
        }
        for (size_t i = 0; i < flights.size(); ++i) {
            Fly(flights[i], step, int(i));
        }

        hosted::clock::Advance(kFramePeriod);
        host.ClearPresents();
        stage.UpdateTimers();
        stage.CheckCollisions();
        stage.Repaint();
        std::vector<spritetest::Box> dirty;
        for (const spritetest::Box& b : spritetest::Chain(stage)) {
            const spritetest::Box clipped{b.left, b.top, std::min<LONG>(b.right, kWidth), b.bottom};
            if (clipped.left < clipped.right) {
                dirty.push_back(clipped);
            }
        }
        stage.Present();

        std::vector<spritetest::Box> presented;
        LONG area = 0;
        for (const headless::PresentedRect& p : host.Presents()) {
            presented.push_back({p.x, p.y, p.x + p.width, p.y + p.height});
            area += p.width * p.height;
        }
        EXPECT_EQ(presented, dirty);
        EXPECT_LT(area, kWidth * kHeight);
        ASSERT_NE(window.Shown(), nullptr);
        ASSERT_EQ(window.Shown()->pixels, Composed(stage, frames));
    }
    EXPECT_EQ(lead->image->refCount, 4);
    flights.clear();  // the sprites leave the stage and release the codecs
    EXPECT_TRUE(host.MessageBoxes().empty());
}

}  // namespace
