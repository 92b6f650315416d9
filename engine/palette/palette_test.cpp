// Tests of palette management: nearest colours, remap tables, the default colours with and
// without a "PALETTE" resource, and the identity palette on every display profile.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/bitmap/bitmap.h"
#include "engine/object/engine_modules.h"
#include "engine/palette/default_colors.h"
#include "headless/headless.h"
#include "kernel32/global_memory.h"
#include "kernel32/resources.h"
#include "testing/riff_writer.h"

namespace {

using fixtures::RiffWriter;

// RGBQUAD stores blue first; this takes the usual red, green, blue order and swaps it.
RGBQUAD Rgb(BYTE r, BYTE g, BYTE b) {
    return RGBQUAD{b, g, r, 0};
}

// The reserved byte is left out, since it is no part of the colour.
bool SameRgb(const RGBQUAD& a, const RGBQUAD& b) {
    return a.rgbRed == b.rgbRed && a.rgbGreen == b.rgbGreen && a.rgbBlue == b.rgbBlue;
}

TEST(PaletteTest, NearestColorPrefersTheLowestIndexAndStopsAtDistanceOne) {
    mBitmap bitmap(1, 1, 8);
    // White filler lies far from every probe (72075 from the grey one), so only the entries set
    // below can win.
    std::vector<RGBQUAD> table(256, Rgb(255, 255, 255));
    table[7] = Rgb(100, 100, 101);  // distance 1
    table[9] = Rgb(100, 100, 100);  // distance 0, later
    table[20] = Rgb(10, 20, 30);
    table[30] = Rgb(10, 20, 30);
    table[40] = Rgb(50, 60, 90);
    bitmap.SetColors(table.data(), 0, 256);
    const RGBQUAD probe = Rgb(100, 100, 100);
    // Entry 7 wins although entry 9 matches exactly, because the search stops at the first
    // distance of 1 or less.
    EXPECT_EQ(bitmap.NearestColor(&probe), 7);
    const RGBQUAD twice = Rgb(10, 20, 30);
    EXPECT_EQ(bitmap.NearestColor(&twice), 20);
    // Distance to entry 40 is 2 * 2 + 3 * 3 + 2 * 2 = 17, too far for the early stop, so the whole
    // table is searched.
    const RGBQUAD near = Rgb(52, 57, 88);
    EXPECT_EQ(bitmap.NearestColor(&near), 40);
    mBitmap empty;  // no colour table
    EXPECT_EQ(empty.NearestColor(&probe), 0);
}

TEST(PaletteTest, BuiltInColorsKeepTheListedEntries) {
    struct Entry {
        int index;
        BYTE r, g, b;
    };
    const Entry listed[] = {
        {0, 0, 0, 0},         {1, 191, 0, 0},       {7, 192, 192, 192},   {8, 192, 220, 192},
        {9, 164, 200, 240},   {10, 2, 2, 2},        {11, 25, 25, 25},     {12, 71, 2, 25},
        {32, 219, 2, 21},     {64, 183, 13, 190},   {128, 186, 117, 140}, {224, 225, 250, 129},
        {227, 225, 225, 225}, {229, 237, 237, 237}, {230, 248, 248, 248}, {231, 0, 0, 1},
        {238, 0, 0, 8},       {245, 0, 0, 15},      {246, 255, 251, 240}, {247, 160, 160, 164},
        {248, 128, 128, 128}, {249, 255, 0, 0},     {252, 0, 0, 255},     {255, 255, 255, 255},
    };
    const DefaultColorTable& table = BuiltInColors();
    for (const Entry& e : listed) {
        SCOPED_TRACE(e.index);
        EXPECT_EQ(table[e.index].red, e.r);
        EXPECT_EQ(table[e.index].green, e.g);
        EXPECT_EQ(table[e.index].blue, e.b);
    }
    // Between the listed entries the saver's own range runs in small steps (224-227 and
    // 11-12 are listed neighbours far apart).
    for (int i = 13; i <= 224; ++i) {
        SCOPED_TRACE(i);
        EXPECT_LE(std::abs(table[i].red - table[i - 1].red), 12);
        EXPECT_LE(std::abs(table[i].green - table[i - 1].green), 12);
        EXPECT_LE(std::abs(table[i].blue - table[i - 1].blue), 12);
    }
}

// Builds a RIFF palette in memory. count is the number of entries really written and declared the
// number claimed in the header, so the two can be made to disagree. Entry i is (i, 255 - i, i /
// 2), each cut to a byte, which lets the tests compute the expected colours.
std::vector<uint8_t> PaletteFile(int count, int declared, const char* form = "PAL ") {
    RiffWriter riff(form);
    riff.BeginChunk("data").U16(0x300).U16(static_cast<uint16_t>(declared));
    for (int i = 0; i < count; ++i) {
        riff.U8(BYTE(i)).U8(BYTE(255 - i)).U8(BYTE(i / 2)).U8(0);
    }
    riff.End();
    return riff.Bytes();
}

void InstallPalette(const std::vector<uint8_t>& bytes) {
    hosted::TestResources().Add("PALETTE", "default", bytes).Install();
    // Without the module handle LoadPaletteResource returns before it looks for the resource.
    SetEngineResourceModule(hosted::ProgramInstance());
}

TEST(PaletteTest, DefaultColorsComeFromThePaletteResource) {
    // More entries than a colour table holds: the reader must stop at 256. The resource is
    // installed before the bitmap is built because the colours are checked straight after
    // construction.
    InstallPalette(PaletteFile(300, 300));
    mBitmap bitmap(2, 2, 8);
    for (int i : {0, 100, 255}) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(SameRgb(bitmap.info->colors[i], Rgb(BYTE(i), BYTE(255 - i), BYTE(i / 2))));
    }

    InstallPalette(PaletteFile(3, 3));  // a short palette fills its entries only
    mBitmap small(2, 2, 8);
    EXPECT_TRUE(SameRgb(small.info->colors[2], Rgb(2, 253, 1)));
    // Black, not the built-in (191, 191, 0): a palette that was read successfully suppresses the
    // fallback, and the entries it doesn't cover are left as they were.
    EXPECT_TRUE(SameRgb(small.info->colors[3], Rgb(0, 0, 0)));

    // The chunk holds 4 header bytes and 16 bytes of colours, so (20 - 4) / 4 = 4 entries are the
    // limit, whatever the header claims.
    InstallPalette(PaletteFile(4, 60000));  // a count beyond the chunk stops at the chunk
    mBitmap claimed(2, 2, 8);
    EXPECT_TRUE(SameRgb(claimed.info->colors[3], Rgb(3, 252, 1)));
    EXPECT_TRUE(SameRgb(claimed.info->colors[4], Rgb(0, 0, 0)));
    SetEngineResourceModule(nullptr);
}

TEST(PaletteTest, MissingOrMalformedResourcesFallBackSilently) {
    std::vector<uint8_t> truncated = PaletteFile(10, 10);
    // 12 bytes of RIFF header and 8 of chunk header leave 2 of the 4 bytes that the palette header
    // needs.
    truncated.resize(22);
    std::vector<uint8_t> noData = RiffWriter("PAL ").Chunk("junk", std::string("abc")).Bytes();
    // In order: wrong form type, no "data" chunk, a cut palette header, a file shorter than its
    // RIFF header, and no bytes.
    const std::vector<std::vector<uint8_t>> resources = {
        PaletteFile(10, 10, "WAVE"), noData, truncated, {'R', 'I', 'F'}, {}};
    const DefaultColorTable& builtIn = BuiltInColors();
    for (size_t k = 0; k < resources.size(); ++k) {
        SCOPED_TRACE(k);
        InstallPalette(resources[k]);
        // Left uninitialised on purpose of the check: the expected colours can only come from the
        // fallback loop.
        RGBQUAD table[256];
        mBitmap bitmap;
        bitmap.LoadDefaultColors(table);
        // Steps of 51 touch both ends of the table, 0 and 255, and four entries between.
        for (int i = 0; i < 256; i += 51) {
            EXPECT_EQ(table[i].rgbRed, builtIn[i].red);
            EXPECT_EQ(table[i].rgbBlue, builtIn[i].blue);
        }
    }
    SetEngineResourceModule(nullptr);
    EXPECT_TRUE(headless::Current()->MessageBoxes().empty());
}

TEST(PaletteTest, PrepareRemapBuildsIdentityOrTranslation) {
    mBitmap source(4, 4, 8);
    mBitmap destination(4, 4, 8);
    // Both bitmaps start with the same default colours, so every index matches itself and no
    // translation is needed. The table is built all the same.
    EXPECT_EQ(source.PrepareRemap(&destination), 0u);
    ASSERT_NE(source.info->remapTable, nullptr);
    for (int i = 0; i < 256; ++i) {
        EXPECT_EQ(source.info->remapTable[i], i);
    }
    const RGBQUAD moved = Rgb(219, 2, 21);  // entry 32's colour, now also at 40 of the source
    source.SetColors(&moved, 40, 1);
    EXPECT_EQ(source.PrepareRemap(&destination), 1u);
    EXPECT_EQ(source.info->remapNeeded, 1u);
    // Source entry 40 no longer equals destination entry 40, so NearestColor searches from 0 and
    // ends at 32. Its neighbour 41 still matches in place.
    EXPECT_EQ(source.info->remapTable[40], 32);
    EXPECT_EQ(source.info->remapTable[41], 41);

    // A destination without colours: no translation, and no stale table either.
    mBitmap colorless;
    // This way out clears the flag but keeps the allocated block, which the next call with a
    // usable destination fills again.
    EXPECT_EQ(source.PrepareRemap(&colorless), 0u);
    EXPECT_EQ(source.info->remapNeeded, 0u);

    EXPECT_EQ(source.PrepareRemap(&destination), 1u);
    // Only a null destination gives the block back and clears the table pointer.
    EXPECT_EQ(source.PrepareRemap(nullptr), 0u);
    EXPECT_EQ(source.info->remapTable, nullptr);
    EXPECT_EQ(source.info->remapNeeded, 0u);
}

TEST(PaletteTest, PrepareRemapReportsWhenItsTableCannotBeHad) {
    mBitmap source(4, 4, 8);
    mBitmap destination(4, 4, 8);
    // Armed after both bitmaps exist, so that their own allocations aren't the ones to fail.
    hosted::FailAllocationAfter(1);
    EXPECT_EQ(source.PrepareRemap(&destination), 0u);
    EXPECT_EQ(source.info->remapNeeded, 0u);
    // The failure is reported once, under the class number that PrepareRemap passes, and the
    // cleared flag keeps the copies untranslated.
    ASSERT_EQ(headless::Current()->MessageBoxes().size(), 1u);
    EXPECT_EQ(headless::Current()->MessageBoxes()[0].title, "mBitmap");
    EXPECT_EQ(headless::Current()->MessageBoxes()[0].text, "Out of memory");
}

// Colours of the surface before the palette is made: distinct from the system's colours.
RGBQUAD OwnColor(int i) {
    // Red and green both change with i, so all 256 colours differ and an entry that lands at the
    // wrong index is noticed.
    return Rgb(BYTE(i), BYTE(255 - i), 77);
}

// statics tells whether the profile is expected to keep the system's colours at both ends of the
// palette.
struct ProfileCase {
    host::DisplayProfile profile;
    bool statics;
};

TEST(PaletteTest, IdentityPaletteOnEveryDisplayProfile) {
    for (ProfileCase c : {ProfileCase{host::DisplayProfile::TrueColor, false},
                          ProfileCase{host::DisplayProfile::Palette, true},
                          ProfileCase{host::DisplayProfile::PaletteNoStatic, false}}) {
        SCOPED_TRACE(static_cast<int>(c.profile));
        headless::Install(host::ScreenInfo{640, 480, c.profile});
        // Read before CreateIdentityPalette runs, as that realises palettes on the screen. The
        // zeros matter where the display supplies no entries; the values are compared only for the
        // profile with statics.
        PALETTEENTRY system[256] = {};
        HDC screen = GetDC(nullptr);
        GetSystemPaletteEntries(screen, 0, 256, system);
        ReleaseDC(nullptr, screen);

        mBitmap stage(8, 8, 8);
        std::vector<RGBQUAD> own(256);
        for (int i = 0; i < 256; ++i) {
            own[i] = OwnColor(i);
        }
        stage.SetColors(own.data(), 0, 256);
        HPALETTE palette = stage.CreateIdentityPalette();
        ASSERT_NE(palette, nullptr);
        PALETTEENTRY logical[256] = {};
        ASSERT_EQ(GetPaletteEntries(palette, 0, 256, logical), 256u);
        for (int i = 0; i < 256; ++i) {
            SCOPED_TRACE(i);
            // Ten fixed entries at each end correspond to a display reporting 20 static colours,
            // which CreateIdentityPalette halves. Without statics only black at 0 and white at 255
            // are fixed.
            const bool fixed = c.statics ? (i < 10 || i >= 246) : (i == 0 || i == 255);
            RGBQUAD expected = own[i];
            if (fixed && c.statics) {
                expected = Rgb(system[i].peRed, system[i].peGreen, system[i].peBlue);
            } else if (fixed) {
                expected = i == 0 ? Rgb(0, 0, 0) : Rgb(255, 255, 255);
            }
            // The surface must hold the expected colour and the logical palette the same one at
            // the same index. The second check is what makes the palette an identity.
            EXPECT_TRUE(SameRgb(stage.info->colors[i], expected));
            EXPECT_TRUE(SameRgb(stage.info->colors[i],
                                Rgb(logical[i].peRed, logical[i].peGreen, logical[i].peBlue)));
            // Entries the stage may change carry PC_RESERVED, which keeps other windows from
            // mapping their colours to them; the fixed ones carry no flag.
            EXPECT_EQ(logical[i].peFlags, fixed ? 0 : PC_RESERVED);
        }
        // The caller owns the returned palette, and each round creates a new one.
        DeleteObject(palette);
    }
}

}  // namespace
