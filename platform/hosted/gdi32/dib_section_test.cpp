// DIB sections: layout, refusals, colour tables, selection rules.
#include <gtest/gtest.h>

#include "gdi32/gdi32_test_support.h"
#include "windows.h"

using namespace gdi32_test;

// Checks sections from both ends: pixels written into small 8-bit sections are drawn to a window
// and read back, and the creation, colour table and selection calls are tested by their return
// values. The drawing tests give each probed pixel its own colour index, so a wrong row order or
// stride shows up as a wrong colour.
TEST(DibSection, BottomUpRowsPaddedToFourBytes) {
    RegisterPlain();
    HWND w = Window(3, 2);
    auto colors = Ramp();
    Dib dib(3, 2, colors.data());
    ASSERT_TRUE(dib.bits);
    // Memory row 0 is the bottom displayed row; memory row 1 starts 4 bytes in.
    dib.bits[0] = 10;
    dib.bits[2] = 12;
    dib.bits[4] = 20;
    dib.bits[6] = 22;
    ASSERT_TRUE(Blit(w, dib));
    EXPECT_EQ(Pixel(w, 0, 1), RgbOf(colors[10]));
    EXPECT_EQ(Pixel(w, 2, 1), RgbOf(colors[12]));
    EXPECT_EQ(Pixel(w, 0, 0), RgbOf(colors[20]));
    EXPECT_EQ(Pixel(w, 2, 0), RgbOf(colors[22]));
}

TEST(DibSection, NegativeHeightIsTopDown) {
    RegisterPlain();
    HWND w = Window(3, 2);
    auto colors = Ramp();
    Dib dib(3, -2, colors.data());
    dib.bits[0] = 30;  // memory row 0 is the top row
    dib.bits[4] = 40;
    Blit(w, dib);
    EXPECT_EQ(Pixel(w, 0, 0), RgbOf(colors[30]));
    EXPECT_EQ(Pixel(w, 0, 1), RgbOf(colors[40]));
}

// The last two sizes are there for the byte limit: 65536 x 65536 at 8 bits is 2^32 bytes against a
// limit of 2^30.
TEST(DibSection, RefusesWhatItCannotHold) {
    struct Case {
        const char* name;
        LONG width;
        LONG height;
        WORD bits;
        DWORD compression;
    };
    const Case cases[] = {
        {"zero width", 0, 4, 8, BI_RGB},
        {"negative width", -4, 4, 8, BI_RGB},
        {"zero height", 4, 0, 8, BI_RGB},
        {"4 bits", 4, 4, 4, BI_RGB},
        {"run-length", 4, 4, 8, BI_RLE8},
        {"overflowing size", 0x7FFFFFFF, 0x7FFFFFFF, 32, BI_RGB},
        {"over the limit", 65536, 65536, 8, BI_RGB},
    };
    HDC dc = CreateCompatibleDC(nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = c.width;
        info.bmiHeader.biHeight = c.height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = c.bits;
        info.bmiHeader.biCompression = c.compression;
        // BITMAPINFO itself has room for one colour, so a header accepted by mistake would not
        // read past `info`.
        info.bmiHeader.biClrUsed = 1;
        // Starts as non-null, so the check below proves that the failed call cleared it.
        void* bits = reinterpret_cast<void*>(1);
        EXPECT_EQ(CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0), nullptr);
        EXPECT_EQ(bits, nullptr);
    }
    DeleteDC(dc);
}

TEST(DibSection, ColourTableRanges) {
    auto colors = Ramp();
    Dib dib(4, 4, colors.data());
    RGBQUAD set[10];
    for (auto& q : set) {
        // The fields run blue, green, red, reserved; 99 is there to be dropped.
        q = RGBQUAD{1, 2, 3, 99};
    }
    // Only entries 250 to 255 exist from this start, hence 6.
    EXPECT_EQ(SetDIBColorTable(dib.dc, 250, 10, set), 6u);
    EXPECT_EQ(SetDIBColorTable(dib.dc, 256, 1, set), 0u);
    RGBQUAD got[8] = {};
    EXPECT_EQ(GetDIBColorTable(dib.dc, 248, 8, got), 8u);
    // Entry 248 lies below the range written, so it keeps its old colour; `got[2]` is entry 250,
    // the first one replaced.
    EXPECT_EQ(got[0].rgbRed, colors[248].rgbRed);
    EXPECT_EQ(got[2].rgbBlue, 1);
    EXPECT_EQ(got[7].rgbRed, 3);
    EXPECT_EQ(got[7].rgbReserved, 0) << "the reserved byte is not kept";
    HDC plain = CreateCompatibleDC(nullptr);
    EXPECT_EQ(SetDIBColorTable(plain, 0, 1, set), 0u) << "no DIB section selected";
    DeleteDC(plain);
}

TEST(DibSection, SelectionRules) {
    auto colors = Ramp();
    Dib dib(4, 4, colors.data());
    HDC other = CreateCompatibleDC(nullptr);
    EXPECT_EQ(SelectObject(other, dib.bitmap), nullptr) << "one DC at a time";
    EXPECT_FALSE(DeleteObject(dib.bitmap)) << "still selected";
    // Selecting the former bitmap back releases the section, which is what lets `other` take it
    // next.
    HGDIOBJ mine = SelectObject(dib.dc, dib.former);
    EXPECT_EQ(mine, dib.bitmap);
    EXPECT_EQ(SelectObject(other, dib.bitmap), dib.former) << "the stock bitmap was selected";
    // Releases the section from `other`, so that its own context can take it back at the end.
    SelectObject(other, dib.former);
    DeleteDC(other);
    SelectObject(dib.dc, dib.bitmap);
}
