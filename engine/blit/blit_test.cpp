// Tests of the copy and fill routines against per-pixel references, and of the copy to a
// window.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "engine/bitmap/bitmap.h"
#include "engine/blit/blit_rows.h"
#include "engine/director/test_window.h"

namespace {

constexpr BYTE kKey = 0x2A;
constexpr LONG kDstWidth = 140;

// Destination colours that are far apart, so that every nearest match is exact and unique.
RGBQUAD DestinationColor(int i) {
    return RGBQUAD{BYTE((i * 91) & 255), BYTE((i * 37) & 255), BYTE(i), 0};
}
// The source's colour i is the destination's colour Permuted(i): remapping i gives that.
int Permuted(int i) {
    return (i * 7 + 3) & 255;
}

BYTE& At(const mBitmap& b, LONG x, LONG y) {
    return b.info->topRow[y * b.info->pitch + x];
}

void SetAllColors(mBitmap& b, RGBQUAD (*color)(int)) {
    std::vector<RGBQUAD> table(256);
    for (int i = 0; i < 256; ++i) {
        table[i] = color(i);
    }
    b.SetColors(table.data(), 0, 256);
}

BYTE NonKey(std::mt19937& rng) {
    const BYTE v = BYTE(rng() % 255);
    return v >= kKey ? BYTE(v + 1) : v;
}

// Source rows: row 0 all key, row 1 all key up to a last non-key pixel at lastColumn, then
// runs of key and other pixels of random lengths.
void FillSource(mBitmap& src, std::mt19937& rng, LONG lastColumn) {
    const LONG w = src.info->width;
    for (LONG x = 0; x < w; ++x) {
        At(src, x, 0) = kKey;
        At(src, x, 1) = x == lastColumn ? NonKey(rng) : kKey;
    }
    for (LONG y = 2; y < src.info->height; ++y) {
        bool key = rng() & 1;
        for (LONG x = 0; x < w;) {
            LONG run = 1 + rng() % 24;
            for (; run > 0 && x < w; --run, ++x) {
                At(src, x, y) = key ? kKey : NonKey(rng);
            }
            key = !key;
        }
    }
}

void CallByFlags(mBitmap& src, mBitmap& dst, const RECT& r, LONG sx, LONG sy) {
    switch (src.info->drawFlags) {
        case 0:
            src.BlitOpaque(&dst, &r, sx, sy);
            break;
        case 1:
            src.BlitTransparent(&dst, &r, sx, sy);
            break;
        case 2:
            src.BlitRemapped(&dst, &r, sx, sy);
            break;
        case 3:
            src.BlitTransparentRemapped(&dst, &r, sx, sy);
            break;
    }
}

struct CopyCase {
    DWORD flags;
    LONG width;
    LONG sx;
};

// Runs one copy of `width` pixels per row from source column sx into destination column 5 and
// checks every destination pixel against the per-pixel rule.
void CheckCopy(const CopyCase& c, mBitmap& src, mBitmap& dst, std::mt19937& rng) {
    FillSource(src, rng, c.sx + c.width - 1);
    std::vector<BYTE> before(kDstWidth * 7);
    for (LONG i = 0; i < kDstWidth * 7; ++i) {
        before[i] = BYTE(rng());
        At(dst, i % kDstWidth, i / kDstWidth) = before[i];
    }
    const RECT r = {5, 1, 5 + c.width, 7};
    CallByFlags(src, dst, r, c.sx, 0);
    for (LONG y = 0; y < 7; ++y) {
        for (LONG x = 0; x < kDstWidth; ++x) {
            BYTE expected = before[y * kDstWidth + x];
            if (x >= r.left && x < r.right && y >= r.top) {
                const BYTE s = At(src, c.sx + x - r.left, y - r.top);
                if (!(c.flags & kDrawTransparent) || s != kKey) {
                    expected = c.flags & kDrawRemap ? BYTE(Permuted(s)) : s;
                }
            }
            ASSERT_EQ(At(dst, x, y), expected) << "at " << x << "," << y;
        }
    }
}

// Every copy, at widths across the 8-, 16-, 32- and 64-pixel steps, at odd and even source
// and destination addresses and between all row orders, equals the per-pixel rule; with each
// set of kernels the machine has.
TEST(BlitTest, CopiesMatchThePerPixelRule) {
    std::mt19937 rng(7);
    const LONG kWidths[] = {1,  2,  3,  4,  5,  7,  8,  9,  15, 16,
                            17, 24, 31, 32, 33, 47, 64, 65, 97, 130};
    for (blit::KernelSet set :
         {blit::KernelSet::Best, blit::KernelSet::Avx2, blit::KernelSet::Portable}) {
        blit::LimitKernels(set);
        for (DWORD flags = 0; flags < 4; ++flags) {
            for (DWORD srcDown : {0, 1}) {
                for (DWORD dstDown : {0, 1}) {
                    mBitmap src(136, 6, 8);
                    mBitmap dst(kDstWidth, 7, 8);
                    SetAllColors(dst, DestinationColor);
                    SetAllColors(src, [](int i) { return DestinationColor(Permuted(i)); });
                    src.SetRowOrder(srcDown);
                    dst.SetRowOrder(dstDown);
                    src.info->drawFlags = flags;
                    src.info->keyColor = 0x1100 | kKey;  // only the low 8 bits count
                    for (LONG width : kWidths) {
                        for (LONG sx : {0, 1, 2, 3}) {
                            const CopyCase c = {flags, width, sx};
                            SCOPED_TRACE(testing::Message()
                                         << "kernels " << int(set) << " flags " << flags << " rows "
                                         << srcDown << dstDown << " width " << width << " sx "
                                         << sx);
                            CheckCopy(c, src, dst, rng);
                            if (HasFatalFailure()) {
                                blit::LimitKernels(blit::KernelSet::Best);
                                return;
                            }
                        }
                    }
                }
            }
        }
    }
    blit::LimitKernels(blit::KernelSet::Best);
}

TEST(BlitTest, RemappedCopiesFollowTheDestinationsColours) {
    mBitmap src(16, 1, 8);
    mBitmap dst(16, 1, 8);
    for (LONG x = 0; x < 16; ++x) {
        At(src, x, 0) = BYTE(40 + x);
    }
    const RECT r = {0, 0, 16, 1};
    // Identical tables: exactly the opaque copy.
    src.BlitRemapped(&dst, &r, 0, 0);
    EXPECT_EQ(src.info->remapNeeded, 0u);
    for (LONG x = 0; x < 16; ++x) {
        EXPECT_EQ(At(dst, x, 0), 40 + x);
    }
    // The destination's entry 45 moves to 200: the next copy rebuilds its table.
    const RGBQUAD moved = dst.info->colors[45];
    const RGBQUAD other = {1, 254, 3, 0};
    dst.SetColors(&moved, 200, 1);
    dst.SetColors(&other, 45, 1);
    src.BlitRemapped(&dst, &r, 0, 0);
    EXPECT_EQ(src.info->remapNeeded, 1u);
    EXPECT_EQ(At(dst, 5, 0), 200);
    EXPECT_EQ(At(dst, 6, 0), 46);
    src.SetKeyColor(44);
    At(dst, 4, 0) = 0;
    At(dst, 5, 0) = 0;
    src.BlitTransparentRemapped(&dst, &r, 0, 0);
    EXPECT_EQ(At(dst, 4, 0), 0);
    EXPECT_EQ(At(dst, 5, 0), 200);
}

// A destination without a colour table gets the pixels untranslated, even after the source
// built a translation toward another destination.
TEST(BlitTest, RemappingTowardASurfaceWithoutColoursCopiesUntranslated) {
    mBitmap src(1, 1, 8);
    mBitmap coloured(1, 1, 8);
    const RGBQUAD other = {9, 9, 9, 0};
    coloured.SetColors(&other, 77, 1);
    At(src, 0, 0) = 77;
    const RECT r = {0, 0, 1, 1};
    src.BlitRemapped(&coloured, &r, 0, 0);
    ASSERT_NE(At(coloured, 0, 0), 77);
    mBitmap colorless;  // the empty 1x1 state has no colour table
    src.BlitRemapped(&colorless, &r, 0, 0);
    EXPECT_EQ(At(colorless, 0, 0), 77);
    At(colorless, 0, 0) = 0;
    src.BlitTransparentRemapped(&colorless, &r, 0, 0);
    EXPECT_EQ(At(colorless, 0, 0), 77);
}

TEST(BlitTest, CopiesNeverReachOutsideEitherSurface) {
    mBitmap src(8, 8, 8);
    mBitmap dst(8, 8, 8);
    for (LONG i = 0; i < 64; ++i) {
        At(src, i % 8, i / 8) = 1;
        At(dst, i % 8, i / 8) = 0;
    }
    const RECT beyond = {-3, -3, 20, 20};
    // Destination (0, 0) lines up with source (1, 3): 7 columns and 5 rows are left.
    src.BlitOpaque(&dst, &beyond, -2, 0);
    for (LONG y = 0; y < 8; ++y) {
        for (LONG x = 0; x < 8; ++x) {
            EXPECT_EQ(At(dst, x, y), x < 7 && y < 5 ? 1 : 0) << x << "," << y;
        }
    }
}

TEST(BlitTest, FillRectsFillsExactlyTheRectangles) {
    for (DWORD topDown : {0, 1}) {
        mBitmap bitmap(12, 3, 8);
        bitmap.SetRowOrder(topDown);
        for (LONG width = 1; width <= 5; ++width) {
            for (LONG left = 0; left < 4; ++left) {
                SCOPED_TRACE(testing::Message()
                             << "rows " << topDown << " width " << width << " left " << left);
                std::memset(bitmap.info->pixels, 0xEE, 12 * 3);
                const RECT r = {left, 1, left + width, 3};
                bitmap.FillRects(0x1207, &r, 1);
                for (LONG y = 0; y < 3; ++y) {
                    for (LONG x = 0; x < 12; ++x) {
                        const bool inside = y >= 1 && x >= left && x < left + width;
                        ASSERT_EQ(At(bitmap, x, y), inside ? 0x07 : 0xEE) << x << "," << y;
                    }
                }
            }
        }
    }
    mBitmap bottomUp(8, 4, 8);
    std::memset(bottomUp.info->pixels, 0, 32);
    const RECT top = {0, 0, 8, 1};
    bottomUp.FillRects(9, &top, 1);
    EXPECT_EQ(bottomUp.info->pixels[3 * 8], 9);  // the top displayed row is last in memory
    EXPECT_EQ(bottomUp.info->pixels[0], 0);
}

TEST(BlitTest, FillRectsStaysInsideTheRows) {
    mBitmap bitmap(10, 4, 8);  // stride 12: two bytes of padding per row
    RGBQUAD colors[256];
    std::memcpy(colors, bitmap.info->colors, sizeof colors);
    const RECT rects[] = {{-50, -50, 100, 100}, {0, 0, 0, 5}, {3, 2, 1, 3}};
    bitmap.FillRects(0x33, rects, 3);
    for (LONG i = 0; i < 12 * 4; ++i) {
        EXPECT_EQ(bitmap.info->pixels[i], 0x33);  // padding included
    }
    EXPECT_EQ(std::memcmp(colors, bitmap.info->colors, sizeof colors), 0);
}

// Each backing presents a rectangle upright at the same place in the window.
TEST(BlitTest, DrawToWindowCopiesTheRectangleInPlace) {
    TestWindow window(32, 16);
    struct Case {
        bool section;
        DWORD topDown;
    };
    for (Case c : {Case{false, 0}, Case{false, 1}, Case{true, 0}}) {
        SCOPED_TRACE(testing::Message() << c.section << c.topDown);
        mBitmap surface;
        ASSERT_EQ(c.section ? surface.CreateSection(32, 16, 8) : surface.Allocate(32, 16, 8), 1);
        surface.SetRowOrder(c.topDown);
        for (LONG y = 0; y < 16; ++y) {
            for (LONG x = 0; x < 32; ++x) {
                At(surface, x, y) = BYTE(16 + (x + y) % 5);
            }
        }
        HDC dc = GetDC(window.hwnd());
        const RECT whole = {0, 0, 32, 16};
        const RECT part = {4, 3, 12, 9};
        surface.FillRects(0, &whole, 1);
        surface.DrawToWindow(dc, &whole, 0, 0);
        for (LONG y = 0; y < 16; ++y) {
            for (LONG x = 0; x < 32; ++x) {
                At(surface, x, y) = BYTE(16 + (x + y) % 5);
            }
        }
        surface.DrawToWindow(dc, &part, part.left, part.top);
        ReleaseDC(window.hwnd(), dc);
        for (LONG y = 0; y < 16; ++y) {
            for (LONG x = 0; x < 32; ++x) {
                const bool inside = x >= 4 && x < 12 && y >= 3 && y < 9;
                const BYTE index = inside ? BYTE(16 + (x + y) % 5) : 0;
                ASSERT_EQ(window.ShownPixel(x, y), Rgb32(surface.info->colors[index]))
                    << x << "," << y;
            }
        }
    }
}

}  // namespace
