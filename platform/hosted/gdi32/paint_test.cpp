// Painting: the class background, system colour changes, text.
#include <gtest/gtest.h>

#include "gdi32/gdi32_test_support.h"
#include "user32/user32_test_support.h"
#include "windows.h"

using namespace gdi32_test;

// Checks painting by drawing through GDI calls and reading the result from the window's store with
// Pixel. One test covers background erasing and its reaction to SetSysColors, the other that
// DrawTextA stays in its rectangle. Where a repaint is expected, messages are pumped before the
// pixels are read.
TEST(Paint, FirstPaintErasesWithTheClassBrushAndFollowsSystemColours) {
    RegisterPlain(reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
    HWND w = Window(30, 20);
    HWND child = ChildWindow(w, 5, 5, 10, 10);
    HDC dc = GetDC(child);
    RECT r{0, 0, 10, 10};
    // Blackening the child first means that the grey found later must come from its own erase.
    FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    ReleaseDC(child, dc);
    user32_test::Pump();
    EXPECT_EQ(Pixel(w, 0, 0), 0xC0C0C0u);
    EXPECT_EQ(Pixel(child, 0, 0), 0xC0C0C0u) << "the child painted after its parent";
    const int element = COLOR_BTNFACE;
    const COLORREF face = RGB(10, 200, 30);
    ASSERT_TRUE(SetSysColors(1, &element, &face));
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), face);
    user32_test::Pump();
    // RGB(10, 200, 30) is 0x1EC80A as a COLORREF, but the store holds red highest: 0x0AC81E. (29,
    // 19) is the last pixel of the 30 x 20 window.
    EXPECT_EQ(Pixel(w, 29, 19), 0x0AC81Eu);
    EXPECT_EQ(Pixel(child, 9, 9), 0x0AC81Eu);
}

TEST(Paint, TextStaysInsideItsRectangle) {
    RegisterPlain();
    HWND w = Window(200, 60);
    HDC dc = GetDC(w);
    RECT all{0, 0, 200, 60};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0, 0));
    RECT box{10, 10, 40, 40};
    // DT_CALCRECT rewrites the rectangle it is given, so a copy is measured and `box` stays as it
    // was.
    RECT measured = box;
    int height = DrawTextA(dc, "&Speed of the sprites", -1, &measured, DT_CALCRECT | DT_SINGLELINE);
    EXPECT_GT(height, 0);
    // The box is 30 wide; text that fitted would never put the clipping to the test.
    EXPECT_GT(measured.right - measured.left, 30) << "wider than the box";
    DrawTextA(dc, "&Speed of the sprites", -1, &box, DT_SINGLELINE);
    ReleaseDC(w, dc);
    int inside = 0;
    for (int y = 0; y < 60; ++y) {
        for (int x = 0; x < 200; ++x) {
            bool in = x >= 10 && x < 40 && y >= 10 && y < 40;
            uint32_t p = Pixel(w, x, y);
            if (!in) {
                ASSERT_EQ(p, 0xFFFFFFu) << x << "," << y;
            } else if (p != 0xFFFFFFu) {
                ++inside;
            }
        }
    }
    // Without this, drawing no text at all would pass.
    EXPECT_GT(inside, 0);
}
