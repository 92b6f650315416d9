// The magnifying host over the headless one: smaller screen and windows for the program,
// N x N blocks of each presented pixel in the real window, pointer positions divided by N.
#include "scrnsave/scaled_host.h"

#include <gtest/gtest.h>

#include <vector>

#include "headless/headless.h"

namespace scrnsave {
namespace {

TEST(ScaledHost, ShowsEachPixelAsABlockAndReportsInSmallPixels) {
    headless::HeadlessBackend* real = headless::Current();
    real->SetScreen(host::ScreenInfo{1920, 1080, host::DisplayProfile::TrueColor});
    ScaledHost scaled(real, 3);
    EXPECT_EQ(scaled.Screen().width, 640);
    EXPECT_EQ(scaled.Screen().height, 360);

    host::WindowDesc desc;
    desc.width = 10;
    desc.height = 8;
    host::NativeId id = scaled.CreateNativeWindow(desc);
    ASSERT_NE(id, 0u);
    const headless::WindowRecord* shown = real->Window(id);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->width, 30);
    EXPECT_EQ(shown->height, 24);
    int w = 0;
    int h = 0;
    ASSERT_TRUE(scaled.NativeWindowSize(id, &w, &h));
    EXPECT_EQ(w, 10);
    EXPECT_EQ(h, 8);

    // A 10 x 8 client area in which each pixel has its own value; the rectangle (2, 1) 3 x 2
    // is presented, and also one reaching past the window, which is clipped.
    std::vector<uint32_t> pixels(80);
    for (uint32_t i = 0; i < pixels.size(); ++i)
        pixels[i] = 0x010101 * (i + 1);
    scaled.Present(id, pixels.data(), 10, 2, 1, 3, 2);
    scaled.Present(id, pixels.data(), 10, 9, 7, 5, 5);
    shown = real->Window(id);
    for (int y = 0; y < 24; ++y) {
        for (int x = 0; x < 30; ++x) {
            bool inside = (x >= 6 && x < 15 && y >= 3 && y < 9) || (x >= 27 && y >= 21);
            uint32_t expected = inside ? pixels[(y / 3) * 10 + x / 3] : 0;
            ASSERT_EQ(shown->pixels[y * 30 + x], expected) << x << ", " << y;
        }
    }

    host::Event move;
    move.type = host::EventType::MouseMove;
    move.window = id;
    move.x = 29;
    move.y = 14;
    real->InjectEvent(move);
    host::Event got;
    ASSERT_TRUE(scaled.PollEvent(&got));
    EXPECT_EQ(got.x, 9);
    EXPECT_EQ(got.y, 4);
    scaled.DestroyNativeWindow(id);
    EXPECT_TRUE(real->Windows().empty());
}

}  // namespace
}  // namespace scrnsave
