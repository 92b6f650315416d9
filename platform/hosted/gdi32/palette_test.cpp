// Palettes on the three display profiles: device capabilities, static colours, identity
// realisation, and palette animation showing on screen at once.
#include <gtest/gtest.h>

#include <cstring>

#include "gdi32/gdi32_test_support.h"
#include "headless/headless.h"
#include "windows.h"

using namespace gdi32_test;

namespace {

// Checks the palette calls through what a caller can observe: return values, device capabilities,
// window pixels, hardware indices and the recorded palette events. A test installs a display
// profile, builds a palette with a matching colour table, copies a DIB to a window through it and
// then reads the window back. LogPalette256 gives LOGPALETTE room for 256 entries and is cast to
// it for CreatePalette. The parameterised tests run the same steps on the three profiles, and
// branch only where a palette display has indices to compare.
struct LogPalette256 {
    WORD version = 0x300;
    WORD count = 256;
    PALETTEENTRY entries[256];
};

// Installs a headless screen with the given profile; callers do this before they take the DC they
// test.
void UseProfile(host::DisplayProfile profile) {
    host::ScreenInfo screen;
    screen.profile = profile;
    headless::Install(screen);
}

// The stage's kind of palette: the system's static colours where the display keeps them, the
// given colours elsewhere, marked PC_RESERVED so that they can be animated.
HPALETTE IdentityPalette(const std::vector<RGBQUAD>& colors, std::vector<RGBQUAD>* table) {
    HDC screen = GetDC(nullptr);
    LogPalette256 lp;
    // These entries matter only where statics are kept. Elsewhere the loop below overwrites all
    // 256.
    GetSystemPaletteEntries(screen, 0, 256, lp.entries);
    const bool statics = (GetDeviceCaps(screen, RASTERCAPS) & RC_PALETTE) &&
                         GetSystemPaletteUse(screen) != SYSPAL_NOSTATIC;
    // With 20 static colours s is 10, so entries 0..9 and 246..255 are fixed. Without statics s is
    // 1, which leaves only entries 0 and 255.
    const int s = statics ? GetDeviceCaps(screen, NUMCOLORS) / 2 : 1;
    for (int i = 0; i < 256; ++i) {
        bool fixed = i < s || i >= 256 - s;
        if (!fixed) {
            lp.entries[i] =
                PALETTEENTRY{colors[i].rgbRed, colors[i].rgbGreen, colors[i].rgbBlue, PC_RESERVED};
        } else {
            if (!statics) {
                // Without statics the two end entries are still set by hand, black at 0 and white
                // at 255.
                BYTE v = i == 0 ? 0 : 255;
                lp.entries[i] = PALETTEENTRY{v, v, v, 0};
            }
            // Clearing the flags keeps the fixed entries out of any animation, as AnimatePalette
            // skips entries without PC_RESERVED.
            lp.entries[i].peFlags = 0;
        }
    }
    ReleaseDC(nullptr, screen);
    table->resize(256);
    // The table is read back from the finished palette, fixed entries included, so a DIB using it
    // has the same colour at each index as the palette. RGBQUAD stores blue first, hence the
    // swapped order.
    for (int i = 0; i < 256; ++i) {
        (*table)[i] = RGBQUAD{lp.entries[i].peBlue, lp.entries[i].peGreen, lp.entries[i].peRed, 0};
    }
    return CreatePalette(reinterpret_cast<LOGPALETTE*>(&lp));
}

// Selects and realises the palette in the window's DC and copies the DIB, as the stage does.
void Present(HWND w, HPALETTE palette, Dib& dib) {
    HDC dc = GetDC(w);
    // RealizePalette acts on the palette the DC holds, so the selection has to come first.
    SelectPalette(dc, palette, FALSE);
    RealizePalette(dc);
    BitBlt(dc, 0, 0, dib.width, dib.height, dib.dc, 0, 0, SRCCOPY);
    ReleaseDC(w, dc);
}

// Runs each TEST_P body once per display profile. SetUp installs the profile before the body
// starts, so the body can create windows and palettes straight away.
class Profiles : public ::testing::TestWithParam<host::DisplayProfile> {
protected:
    void SetUp() override { UseProfile(GetParam()); }
    bool PaletteDevice() const { return GetParam() != host::DisplayProfile::TrueColor; }
};

}  // namespace

TEST(Palette, DeviceCapabilitiesFollowTheProfile) {
    struct Case {
        host::DisplayProfile profile;
        bool palette;
        int numColors;
        int bits;
        UINT use;
    };
    // Both palette profiles report 20 static colours and 8 bits; they differ only in whether the
    // statics are in use at the start. True colour reports -1 colours and a palette size of 0.
    const Case cases[] = {
        {host::DisplayProfile::TrueColor, false, -1, 32, SYSPAL_STATIC},
        {host::DisplayProfile::Palette, true, 20, 8, SYSPAL_STATIC},
        {host::DisplayProfile::PaletteNoStatic, true, 20, 8, SYSPAL_NOSTATIC},
    };
    for (const Case& c : cases) {
        // Names the failing profile, since all three share the same expectations below.
        SCOPED_TRACE(static_cast<int>(c.profile));
        UseProfile(c.profile);
        HDC dc = GetDC(nullptr);
        EXPECT_EQ((GetDeviceCaps(dc, RASTERCAPS) & RC_PALETTE) != 0, c.palette);
        EXPECT_EQ(GetDeviceCaps(dc, NUMCOLORS), c.numColors);
        EXPECT_EQ(GetDeviceCaps(dc, BITSPIXEL), c.bits);
        EXPECT_EQ(GetDeviceCaps(dc, SIZEPALETTE), c.palette ? 256 : 0);
        EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 1024);
        EXPECT_EQ(GetSystemPaletteUse(dc), c.use);
        ReleaseDC(nullptr, dc);
    }
}

TEST(Palette, StaticColoursKeepTheirPlaceOnThePaletteDevice) {
    UseProfile(host::DisplayProfile::Palette);
    HDC dc = GetDC(nullptr);
    PALETTEENTRY e[256];
    ASSERT_EQ(GetSystemPaletteEntries(dc, 0, 256, e), 256u);
    const BYTE low[10][3] = {{0, 0, 0},       {128, 0, 0},    {0, 128, 0},   {128, 128, 0},
                             {0, 0, 128},     {128, 0, 128},  {0, 128, 128}, {192, 192, 192},
                             {192, 220, 192}, {166, 202, 240}};
    const BYTE high[10][3] = {{255, 251, 240}, {160, 160, 164}, {128, 128, 128}, {255, 0, 0},
                              {0, 255, 0},     {255, 255, 0},   {0, 0, 255},     {255, 0, 255},
                              {0, 255, 255},   {255, 255, 255}};
    // The statics sit in two blocks of ten at the ends of the hardware palette, slots 0..9 and
    // 246..255.
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(e[i].peRed, low[i][0]);
        EXPECT_EQ(e[i].peGreen, low[i][1]);
        EXPECT_EQ(e[i].peBlue, low[i][2]);
        EXPECT_EQ(e[246 + i].peRed, high[i][0]);
        EXPECT_EQ(e[246 + i].peGreen, high[i][1]);
        EXPECT_EQ(e[246 + i].peBlue, high[i][2]);
    }
    // A palette of all-new colours realised in the foreground leaves the statics alone.
    RegisterPlain();
    HWND w = Window(16, 16);
    std::vector<RGBQUAD> table;
    HPALETTE palette = IdentityPalette(Ramp(), &table);
    HDC wdc = GetDC(w);
    SelectPalette(wdc, palette, FALSE);
    EXPECT_GT(RealizePalette(wdc), 0u);
    EXPECT_EQ(RealizePalette(wdc), 0u) << "realising again changes nothing";
    ReleaseDC(w, wdc);
    PALETTEENTRY after[256];
    GetSystemPaletteEntries(dc, 0, 256, after);
    // The comparison covers whole entries, so the flags of the static slots must be unchanged as
    // well as their colours.
    EXPECT_EQ(std::memcmp(after, e, 10 * sizeof(PALETTEENTRY)), 0);
    EXPECT_EQ(std::memcmp(after + 246, e + 246, 10 * sizeof(PALETTEENTRY)), 0);
    // Slot 100 lies between the static blocks, so it must have taken the palette's own colour at
    // the same index.
    EXPECT_EQ(after[100].peRed, table[100].rgbRed);
    ReleaseDC(nullptr, dc);
    DeleteObject(palette);
}

TEST_P(Profiles, IdentityPaletteMapsIndicesOneToOne) {
    RegisterPlain();
    HWND w = Window(256, 1);
    std::vector<RGBQUAD> table;
    HPALETTE palette = IdentityPalette(Ramp(), &table);
    Dib dib(256, 1, table.data());
    // One row holds each value 0..255 once, so pixel x tests entry x.
    for (int i = 0; i < 256; ++i) {
        dib.At(i, 0) = static_cast<uint8_t>(i);
    }
    Present(w, palette, dib);
    std::vector<uint8_t> indices;
    int width, height;
    // The call is expected to succeed only on a palette display, which is why the indices are read
    // only there.
    EXPECT_EQ(hosted::gdi32::WindowIndices(w, &indices, &width, &height), PaletteDevice());
    for (int i = 0; i < 256; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Pixel(w, i, 0), RgbOf(table[i]));
        if (PaletteDevice()) {
            EXPECT_EQ(indices[i], i);
        }
    }
    DeleteObject(palette);
}

TEST_P(Profiles, AnimationShowsAtOnce) {
    RegisterPlain();
    HWND w = Window(64, 8);
    std::vector<RGBQUAD> table;
    HPALETTE palette = IdentityPalette(Ramp(), &table);
    Dib dib(64, 8, table.data());
    // Column x holds value 10 + x, so entries 20..29 appear in columns 10..19.
    for (int x = 0; x < 64; ++x) {
        for (int y = 0; y < 8; ++y) {
            dib.At(x, y) = static_cast<uint8_t>(10 + x);
        }
    }
    Present(w, palette, dib);
    // A plain fill elsewhere in the same window does not follow the palette.
    HDC dc = GetDC(w);
    RECT plain{60, 0, 64, 8};
    FillRect(dc, &plain, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    ReleaseDC(w, dc);
    // Forgets the presents of the copy and the fill, so that the check further down can only be
    // met by the animation.
    hosted::gdi32::ClearPresentedRects();

    // The stage changes entries 20..29 of its table, then animates them.
    PALETTEENTRY red[10];
    for (auto& e : red) {
        e = PALETTEENTRY{250, 5, 5, PC_RESERVED};
    }
    RGBQUAD quads[10];
    // RGBQUAD lists blue first, so {5, 5, 250} is the same red as the palette entries above,
    // 0xFA0505.
    for (auto& q : quads) {
        q = RGBQUAD{5, 5, 250, 0};
    }
    // Changing the DIB's table does not touch the window; the new colour must arrive through
    // AnimatePalette, with no second copy.
    SetDIBColorTable(dib.dc, 20, 10, quads);
    dc = GetDC(w);
    SelectPalette(dc, palette, FALSE);
    ASSERT_TRUE(AnimatePalette(palette, 20, 10, red));
    ReleaseDC(w, dc);
    EXPECT_EQ(Pixel(w, 10, 3), 0xFA0505u) << "index 20 shows the new colour";
    EXPECT_EQ(Pixel(w, 19, 3), 0xFA0505u);
    // Columns 9 and 20 show entries 19 and 30, the first ones outside the animated range on either
    // side.
    EXPECT_EQ(Pixel(w, 9, 3), RgbOf(table[19])) << "index 19 is unchanged";
    EXPECT_EQ(Pixel(w, 20, 3), RgbOf(table[30]));
    EXPECT_EQ(Pixel(w, 61, 3), 0xFFFFFFu);
    ASSERT_FALSE(hosted::gdi32::PresentedRects().empty()) << "the screen was presented again";
    const auto& records = hosted::gdi32::PaletteRecords();
    ASSERT_FALSE(records.empty());
    EXPECT_EQ(records.back().kind, hosted::gdi32::PaletteRecord::Animated);
    EXPECT_EQ(records.back().first, 20u);
    // Entry 25 lies inside the animated range, so the record must hold the colours from after the
    // change.
    EXPECT_EQ(records.back().entries[25].peRed, 250);
    DeleteObject(palette);
}

TEST_P(Profiles, OnlyReservedEntriesAnimate) {
    LogPalette256 lp;
    // Entry i has red value i, and only the odd entries are reserved.
    for (int i = 0; i < 256; ++i) {
        lp.entries[i] =
            PALETTEENTRY{static_cast<BYTE>(i), 0, 0, static_cast<BYTE>(i % 2 ? PC_RESERVED : 0)};
    }
    HPALETTE palette = CreatePalette(reinterpret_cast<LOGPALETTE*>(&lp));
    PALETTEENTRY blue[4];
    for (auto& e : blue) {
        e = PALETTEENTRY{0, 0, 255, 0};
    }
    // The range covers entries 100..103, of which 101 and 103 turn blue while 100 and 102 keep
    // their red.
    ASSERT_TRUE(AnimatePalette(palette, 100, 4, blue));
    PALETTEENTRY got[4];
    ASSERT_EQ(GetPaletteEntries(palette, 100, 4, got), 4u);
    EXPECT_EQ(got[0].peRed, 100) << "entry 100 has no PC_RESERVED";
    EXPECT_EQ(got[1].peBlue, 255);
    // The new colours were passed with flags 0, so this shows that the entry keeps its own flags.
    EXPECT_EQ(got[1].peFlags, PC_RESERVED);
    // Entries 101 and 103 are both exact matches, and the lower index is expected.
    EXPECT_EQ(GetNearestPaletteIndex(palette, RGB(0, 0, 255)), 101u);
    // Index 256 is one past the last entry, so the start itself is out of range and the call fails
    // rather than clamping.
    EXPECT_FALSE(AnimatePalette(palette, 256, 1, blue));
    DeleteObject(palette);
}

INSTANTIATE_TEST_SUITE_P(AllDisplays, Profiles,
                         ::testing::Values(host::DisplayProfile::TrueColor,
                                           host::DisplayProfile::Palette,
                                           host::DisplayProfile::PaletteNoStatic));

TEST(Palette, SelectPaletteReturnsTheFormerAndBadPalettesAreRefused) {
    // The empty braces zero the entries, while version and count still take their default
    // initialisers.
    LogPalette256 lp{};
    lp.version = 0x200;
    EXPECT_EQ(CreatePalette(reinterpret_cast<LOGPALETTE*>(&lp)), nullptr);
    lp.version = 0x300;
    lp.count = 0;
    EXPECT_EQ(CreatePalette(reinterpret_cast<LOGPALETTE*>(&lp)), nullptr);
    lp.count = 256;
    HPALETTE a = CreatePalette(reinterpret_cast<LOGPALETTE*>(&lp));
    HPALETTE b = CreatePalette(reinterpret_cast<LOGPALETTE*>(&lp));
    HDC dc = GetDC(nullptr);
    // A fresh DC already holds the stock palette, so the first selection returns that and not
    // null.
    HPALETTE stock = SelectPalette(dc, a, FALSE);
    EXPECT_EQ(stock, GetStockObject(DEFAULT_PALETTE));
    EXPECT_EQ(SelectPalette(dc, b, FALSE), a);
    // The palette is deleted while the DC still has it selected. The deletion must succeed, and
    // the next selection must report the stock palette as the former one.
    EXPECT_TRUE(DeleteObject(b));
    EXPECT_EQ(SelectPalette(dc, a, FALSE), stock) << "a deleted palette leaves the DC";
    ReleaseDC(nullptr, dc);
    DeleteObject(a);
}

TEST(Palette, SystemPaletteUseSwitchesTheStatics) {
    UseProfile(host::DisplayProfile::Palette);
    HDC dc = GetDC(nullptr);
    // The call returns the former setting, so each switch also confirms the one before it.
    EXPECT_EQ(SetSystemPaletteUse(dc, SYSPAL_NOSTATIC), static_cast<UINT>(SYSPAL_STATIC));
    EXPECT_EQ(GetSystemPaletteUse(dc), static_cast<UINT>(SYSPAL_NOSTATIC));
    EXPECT_EQ(SetSystemPaletteUse(dc, SYSPAL_STATIC), static_cast<UINT>(SYSPAL_NOSTATIC));
    ReleaseDC(nullptr, dc);
    UseProfile(host::DisplayProfile::TrueColor);
    dc = GetDC(nullptr);
    // A true-colour display has no system palette to switch, so the call must report an error.
    EXPECT_EQ(SetSystemPaletteUse(dc, SYSPAL_NOSTATIC), static_cast<UINT>(SYSPAL_ERROR));
    ReleaseDC(nullptr, dc);
}
