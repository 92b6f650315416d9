// Copies to windows: clipping to the source, the window and child windows; StretchDIBits and
// SetDIBitsToDevice from packed DIBs; GetPixel; presents.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <vector>

#include "gdi32/convert_rows.h"
#include "gdi32/convert_rows8.h"
#include "gdi32/gdi32_test_support.h"
#include "windows.h"

using namespace gdi32_test;
using hosted::gdi32::PresentedRects;

namespace {

// Fills the window with one colour through a window DC.
void Paint(HWND hwnd, COLORREF color) {
    // The fill goes through the ordinary drawing path, so it can leave presented rectangles
    // behind; a caller that counts them clears the list after painting.
    HDC dc = GetDC(hwnd);
    RECT r;
    GetClientRect(hwnd, &r);
    HBRUSH brush = CreateSolidBrush(color);
    FillRect(dc, &r, brush);
    DeleteObject(brush);
    ReleaseDC(hwnd, dc);
}

// Which pixels of the window differ from `background`, as a bounding rectangle.
RECT Changed(HWND hwnd, uint32_t background) {
    std::vector<uint32_t> rgb;
    int w, h;
    hosted::gdi32::WindowPixels(hwnd, &rgb, &w, &h);
    // Starts inside out, with left and top at the window's size and right and bottom at 0, so the
    // first differing pixel sets all four sides. If nothing differs, right stays 0, which the
    // callers take as unchanged. Right and bottom are exclusive: a lone pixel at (5, 5) gives {5,
    // 5, 6, 6}.
    RECT r{w, h, 0, 0};
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (rgb[y * w + x] != background) {
                r.left = std::min<LONG>(r.left, x);
                r.top = std::min<LONG>(r.top, y);
                r.right = std::max<LONG>(r.right, x + 1);
                r.bottom = std::max<LONG>(r.bottom, y + 1);
            }
        }
    }
    return r;
}

bool Same(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

}  // namespace

TEST(Blit, ClipsToTheSourceAndTheWindow) {
    RegisterPlain();
    auto colors = Ramp();
    Dib dib(20, 10, colors.data());
    dib.Fill(7);
    struct Case {
        // An expected right edge of 0 marks a case that must draw and present nothing.
        const char* name;
        int x, y, w, h, sx, sy;
        RECT expected;  // in the window
    };
    // Past the source, 20 - 15 = 5 columns and 10 - 5 = 5 rows remain. A source origin of (-4, -2)
    // moves the destination from (10, 10) to (14, 12) and shrinks the copy to 6 x 8, so it still
    // ends at (20, 20). Past the window, 35 + 20 and 25 + 10 are cut to 40 and 30.
    const Case cases[] = {
        {"inside", 5, 5, 10, 4, 0, 0, {5, 5, 15, 9}},
        {"past the source", 0, 0, 50, 50, 15, 5, {0, 0, 5, 5}},
        {"negative source", 10, 10, 10, 10, -4, -2, {14, 12, 20, 20}},
        {"past the window", 35, 25, 20, 10, 0, 0, {35, 25, 40, 30}},
        {"off the window", -30, 0, 20, 10, 0, 0, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND w = Window(40, 30);
        Paint(w, RGB(1, 2, 3));
        // Painting the background may have presented too, so the list is emptied to leave only
        // what BitBlt adds.
        hosted::gdi32::ClearPresentedRects();
        HDC dc = GetDC(w);
        EXPECT_TRUE(BitBlt(dc, c.x, c.y, c.w, c.h, dib.dc, c.sx, c.sy, SRCCOPY));
        ReleaseDC(w, dc);
        // Window pixels are 0xRRGGBB, while a COLORREF keeps red in its low byte, so RGB(1, 2, 3)
        // is read back as 0x010203.
        RECT changed = Changed(w, 0x010203);
        // A copy that misses the window still succeeds: BitBlt returned TRUE above although no
        // pixel changed.
        if (c.expected.right == 0) {
            EXPECT_EQ(changed.right, 0);
            EXPECT_TRUE(PresentedRects().empty());
        } else {
            EXPECT_TRUE(Same(changed, c.expected));
            ASSERT_EQ(PresentedRects().size(), 1u);
            EXPECT_TRUE(Same(PresentedRects()[0].rect, c.expected));
        }
        DestroyWindow(w);
    }
}

TEST(Blit, ChildWindowsDrawIntoTheirParentClippedToThemselves) {
    RegisterPlain();
    HWND top = Window(100, 80);
    Paint(top, RGB(9, 9, 9));
    HWND child = ChildWindow(top, 30, 20, 25, 15);
    auto colors = Ramp();
    Dib dib(100, 80, colors.data());
    dib.Fill(200);
    // The bitmap is larger than the child on every side, so only clipping can confine the change
    // to the child's area: 30 + 25 = 55 and 20 + 15 = 35.
    ASSERT_TRUE(Blit(child, dib, -10, -10));
    EXPECT_TRUE(Same(Changed(top, 0x090909), RECT{30, 20, 55, 35}));
    EXPECT_EQ(Pixel(child, 0, 0), RgbOf(colors[200]));
    // GetPixel reads the child's own area of the store.
    HDC dc = GetDC(child);
    // (24, 14) is the last pixel of the 25 x 15 child.
    EXPECT_EQ(GetPixel(dc, 24, 14),
              RGB(colors[200].rgbRed, colors[200].rgbGreen, colors[200].rgbBlue));
    // Column 25 would be column 55 of the parent, which exists in the shared store, so the limit
    // must come from the child's own size.
    EXPECT_EQ(GetPixel(dc, 25, 0), CLR_INVALID);
    EXPECT_EQ(GetPixel(dc, -1, 0), CLR_INVALID);
    ReleaseDC(child, dc);
    HDC screen = GetDC(nullptr);
    EXPECT_EQ(GetPixel(screen, 0, 0), CLR_INVALID);
    ReleaseDC(nullptr, screen);
    // A hidden child draws nothing.
    ShowWindow(child, SW_HIDE);
    // Repainting removes the pixels of the earlier copy, which would otherwise be counted as
    // changes.
    Paint(top, RGB(9, 9, 9));
    Blit(child, dib);
    EXPECT_EQ(Changed(top, 0x090909).right, 0);
}

TEST(Blit, HiddenWindowsKeepTheirPixelsUntilShown) {
    RegisterPlain();
    // WS_POPUP without WS_VISIBLE creates the window hidden. The copy must still reach its pixels,
    // and showing it must then present the full 8 x 8 area.
    HWND w = Window(8, 8, WS_POPUP);
    auto colors = Ramp();
    Dib dib(8, 8, colors.data());
    dib.Fill(33);
    Blit(w, dib);
    EXPECT_EQ(Pixel(w, 3, 3), RgbOf(colors[33]));
    ShowWindow(w, SW_SHOWNA);
    ASSERT_FALSE(PresentedRects().empty());
    EXPECT_TRUE(Same(PresentedRects().back().rect, RECT{0, 0, 8, 8}));
}

TEST(Blit, StretchDibitsCopiesOneToOneFromAPackedDib) {
    RegisterPlain();
    HWND w = Window(16, 16);
    // A packed DIB of 5 x 4 (stride 8), bottom-up; pixel value = 10 * displayed row + column.
    struct {
        // The members follow the order of a packed DIB, header, colour table, pixels, so the
        // struct can be passed as a BITMAPINFO.
        BITMAPINFOHEADER header;
        RGBQUAD colors[256];
        uint8_t pixels[8 * 4];
    } dib{};
    dib.header.biSize = sizeof(BITMAPINFOHEADER);
    dib.header.biWidth = 5;
    dib.header.biHeight = 4;
    dib.header.biPlanes = 1;
    dib.header.biBitCount = 8;
    auto colors = Ramp();
    std::memcpy(dib.colors, colors.data(), sizeof dib.colors);
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 5; ++col) {
            // The first stored row is the bottom one, so displayed row 0 goes to stored row 3.
            dib.pixels[(3 - row) * 8 + col] = static_cast<uint8_t>(10 * row + col);
        }
    }
    HDC dc = GetDC(w);
    const auto* info = reinterpret_cast<const BITMAPINFO*>(&dib);
    // Displayed rows 1..2, columns 2..4: the source y of a bottom-up DIB counts from the bottom.
    EXPECT_EQ(StretchDIBits(dc, 0, 0, 3, 2, 2, 1, 3, 2, dib.pixels, info, DIB_RGB_COLORS, SRCCOPY),
              2);
    // The top displayed row is 4 - 1 - 2 = 1, so the corner comes from row 1, column 2, value 12.
    // Pixel (2, 1) is row 2, column 4, value 24.
    EXPECT_EQ(Pixel(w, 0, 0), RgbOf(colors[12]));
    EXPECT_EQ(Pixel(w, 2, 1), RgbOf(colors[24]));
    EXPECT_EQ(StretchDIBits(dc, 0, 0, 6, 4, 0, 0, 3, 2, dib.pixels, info, DIB_RGB_COLORS, SRCCOPY),
              0)
        << "only 1:1";
    // SetDIBitsToDevice with the same rule for its source y.
    EXPECT_EQ(SetDIBitsToDevice(dc, 8, 8, 5, 4, 0, 0, 0, 4, dib.pixels, info, DIB_RGB_COLORS), 4);
    // All four scan lines are supplied and copied, so (8, 8) shows row 0, column 0, and (12, 11)
    // shows row 3, column 4, value 34.
    EXPECT_EQ(Pixel(w, 8, 8), RgbOf(colors[0]));
    EXPECT_EQ(Pixel(w, 12, 11), RgbOf(colors[34]));
    ReleaseDC(w, dc);
}

TEST(Blit, FillRectUsesSolidStockAndSystemColourBrushes) {
    RegisterPlain();
    HWND w = Window(10, 10);
    HDC dc = GetDC(w);
    RECT r{0, 0, 5, 5};
    // FillRect accepts a system colour index plus one in place of a brush handle.
    FillRect(dc, &r, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
    EXPECT_EQ(Pixel(w, 0, 0), 0xC0C0C0u);
    r = RECT{5, 0, 10, 5};
    FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    EXPECT_EQ(Pixel(w, 5, 0), 0xFFFFFFu);
    r = RECT{0, 5, 10, 10};
    // System colour brushes and stock objects belong to the system, so neither is deleted here.
    FillRect(dc, &r, GetSysColorBrush(COLOR_BTNSHADOW));
    EXPECT_EQ(Pixel(w, 9, 9), 0x808080u);
    ReleaseDC(w, dc);
}

TEST(Blit, WindowToMemoryCopiesTakeTheNearestColour) {
    RegisterPlain();
    HWND w = Window(6, 4);
    auto colors = Ramp();
    Paint(w, RGB(colors[77].rgbRed, colors[77].rgbGreen, colors[77].rgbBlue));
    Dib dib(8, 8, colors.data());
    dib.Fill(1);
    HDC dc = GetDC(w);
    // Starting at (1, 1), the 8 x 8 bitmap has room for 7 x 7 pixels, but the window supplies just
    // 6 x 4. The copy therefore covers columns 1 to 6 and rows 1 to 4.
    ASSERT_TRUE(BitBlt(dib.dc, 1, 1, 10, 10, dc, 0, 0, SRCCOPY));
    ReleaseDC(w, dc);
    EXPECT_EQ(dib.At(0, 0), 1) << "outside the copy";
    EXPECT_EQ(dib.At(1, 1), 77);
    EXPECT_EQ(dib.At(6, 4), 77);
    EXPECT_EQ(dib.At(7, 4), 1) << "past the window's width";
    EXPECT_EQ(dib.At(1, 5), 1) << "past the window's height";
}

TEST(Blit, EightBitRowsConvertThroughTheTableAtEveryWidthAndOffset) {
    uint32_t table[256];
    for (uint32_t i = 0; i < 256; ++i) {
        // All 256 entries differ, so a lookup with a wrong index shows. Their top byte is 0, so
        // none can equal the sentinel.
        table[i] = i * 0x010203u ^ 0x00A5A5A5u;
    }
    uint8_t src[64];
    for (int i = 0; i < 64; ++i) {
        // 37 is odd, so the 64 source bytes are all different and a shifted read is noticed.
        src[i] = static_cast<uint8_t>(i * 37 + 11);
    }
    constexpr uint32_t kSentinel = 0xDEADBEEF;
    for (int offset = 0; offset < 3; ++offset) {
        for (int n = 0; n <= 40; ++n) {
            SCOPED_TRACE(testing::Message() << "offset " << offset << ", width " << n);
            // The furthest write ends at 2 + 40 = 42, which leaves at least six sentinels behind
            // the row to reveal an overrun.
            uint32_t dst[48];
            std::fill(std::begin(dst), std::end(dst), kSentinel);
            hosted::gdi32::ConvertRow8(src + offset, dst + offset, n, table);
            for (int i = 0; i < 48; ++i) {
                const bool inside = i >= offset && i < offset + n;
                ASSERT_EQ(dst[i], inside ? table[src[i]] : kSentinel) << "pixel " << i;
            }
        }
    }
}

// The rectangle converter, with the wide kernel where the processor has it and without, and
// with the stores that go past the caches (a window's memory, a screenful), at widths around
// its 64-pixel blocks and at every alignment of the 64-byte lines that matters: every pixel
// through the table (all four bytes of the entry), nothing written outside the row.
TEST(Blit, RectangleConverterMatchesTheTableAtEveryWidth) {
    uint32_t table[256];
    for (uint32_t i = 0; i < 256; ++i) {
        // The low byte alone differs for every index, because the multiplier is odd and the
        // shifted term touches only the top byte.
        table[i] = (i * 0x9E3779B1u) ^ (i << 24);
    }
    std::vector<uint8_t> src(300);
    for (size_t i = 0; i < src.size(); ++i) {
        src[i] = static_cast<uint8_t>(i * 73 + 5);
    }
    constexpr uint32_t kSentinel = 0xDEADBEEF;
    // With the array on a 64-byte boundary, the start offset alone decides the alignment: 0 begins
    // a line, and 15 is the last of its 16 pixels. The longest row ends at 15 + 290 = 305, inside
    // the 320.
    alignas(64) static uint32_t dst[320];
    for (bool wide : {true, false}) {
        // This setting belongs to the class, not to one converter, so it is made before the
        // converter is built and turned back on after the loops for later users.
        hosted::gdi32::RowConverter8::AllowWide(wide);
        for (bool toWindow : {false, true}) {
            // The count announces a rectangle of about a million pixels, although each call below
            // converts a single short row.
            const hosted::gdi32::RowConverter8 convert(table, int64_t{1} << 20, toWindow);
            for (int at : {0, 1, 9, 15}) {
                for (int n : {0, 1, 15, 16, 17, 63, 64, 65, 127, 128, 130, 200, 256, 290}) {
                    SCOPED_TRACE(testing::Message() << "wide " << wide << ", to a window "
                                                    << toWindow << ", at " << at << ", width "
                                                    << n);
                    std::fill(std::begin(dst), std::end(dst), kSentinel);
                    // The source starts at byte 3 whatever the destination offset, so the two
                    // alignments are independent. The longest read ends at 293 of 300 bytes.
                    convert.Row(src.data() + 3, dst + at, n);
                    for (int i = 0; i < 320; ++i) {
                        const bool inside = i >= at && i < at + n;
                        ASSERT_EQ(dst[i], inside ? table[src[i - at + 3]] : kSentinel)
                            << "pixel " << i;
                    }
                }
            }
        }
    }
    hosted::gdi32::RowConverter8::AllowWide(true);
}
