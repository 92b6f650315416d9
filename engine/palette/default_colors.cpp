// The built-in default colours and LoadDefaultColors, which prefers the "PALETTE" resource
// "default" of the engine's resource module (a RIFF "PAL " form) when there is one.
#include "engine/palette/default_colors.h"

#include <algorithm>

#include "engine/bitmap/bitmap.h"
#include "engine/file/file.h"
#include "engine/object/engine_modules.h"

namespace {

struct Anchor {
    int index;
    DefaultColor color;
};

// The saver's own range 10-230 is a chain of colour ramps: each entry between two anchors is
// interpolated linearly. Entries 10, 11, 12, 32, 64, 128, 224, 227, 229 and 230 are fixed
// values; the other anchors give the ramps their hues (crimson, red, orange, magenta, violet,
// blue, cyan, green, dusty pink, gold, mint, pale lime and the light greys).
constexpr Anchor kAnchors[] = {
    {10, {2, 2, 2}},        {11, {25, 25, 25}},     {12, {71, 2, 25}},      {32, {219, 2, 21}},
    {44, {244, 110, 12}},   {54, {236, 60, 120}},   {64, {183, 13, 190}},   {76, {96, 30, 210}},
    {88, {30, 90, 230}},    {100, {20, 180, 210}},  {112, {40, 196, 90}},   {128, {186, 117, 140}},
    {144, {230, 150, 70}},  {160, {245, 205, 60}},  {176, {170, 225, 110}}, {192, {110, 225, 195}},
    {208, {160, 200, 245}}, {224, {225, 250, 129}}, {227, {225, 225, 225}}, {229, {237, 237, 237}},
    {230, {248, 248, 248}},
};

constexpr DefaultColor kLowStatic[10] = {
    {0, 0, 0},     {191, 0, 0},   {0, 191, 0},     {191, 191, 0},   {0, 0, 191},
    {191, 0, 191}, {0, 191, 191}, {192, 192, 192}, {192, 220, 192}, {164, 200, 240},
};

constexpr DefaultColor kHighStatic[10] = {
    {255, 251, 240}, {160, 160, 164}, {128, 128, 128}, {255, 0, 0},   {0, 255, 0},
    {255, 255, 0},   {0, 0, 255},     {255, 0, 255},   {0, 255, 255}, {255, 255, 255},
};

constexpr uint8_t Lerp(uint8_t a, uint8_t b, int step, int steps) {
    // Rounded to the nearest value; steps > 0.
    return static_cast<uint8_t>((a * (steps - step) + b * step + steps / 2) / steps);
}

constexpr DefaultColorTable BuildTable() {
    DefaultColorTable table{};
    for (int i = 0; i < 10; ++i) {
        table[i] = kLowStatic[i];
        table[246 + i] = kHighStatic[i];
    }
    for (int i = 231; i <= 245; ++i) {
        table[i] = {0, 0, static_cast<uint8_t>(i - 230)};
    }
    constexpr int anchorCount = sizeof kAnchors / sizeof kAnchors[0];
    for (int a = 0; a + 1 < anchorCount; ++a) {
        const Anchor& from = kAnchors[a];
        const Anchor& to = kAnchors[a + 1];
        const int steps = to.index - from.index;
        for (int s = 0; s <= steps; ++s) {
            table[from.index + s] = {Lerp(from.color.red, to.color.red, s, steps),
                                     Lerp(from.color.green, to.color.green, s, steps),
                                     Lerp(from.color.blue, to.color.blue, s, steps)};
        }
    }
    return table;
}

constexpr DefaultColorTable kBuiltIn = BuildTable();

static_assert(kBuiltIn[12].red == 71 && kBuiltIn[12].green == 2 && kBuiltIn[12].blue == 25);
static_assert(kBuiltIn[128].red == 186 && kBuiltIn[128].green == 117);
static_assert(kBuiltIn[245].blue == 15 && kBuiltIn[231].blue == 1);

// Reads a RIFF "PAL " palette held in memory through an in-memory file: the "data" chunk's
// LOGPALETTE (version, count, then red, green, blue, flags per entry). Copies at most 256
// entries, never more than the chunk holds. False when the form, the chunk or the
// LOGPALETTE header is missing.
bool ReadRiffPalette(const BYTE* data, DWORD size, RGBQUAD* table) {
    mFile file;
    file.OpenMemory(data, static_cast<LONG>(std::min<DWORD>(size, INT32_MAX)));
    BYTE head[4];
    const bool found = file.OpenRiff(FourCC("PAL ")) && file.FindChunk(FourCC("data")) &&
                       file.chunkSize >= sizeof head &&
                       file.Read(head, sizeof head) == LONG{sizeof head};
    if (found) {
        const DWORD count = std::min<DWORD>(
            {DWORD(head[2] | head[3] << 8), 256, (file.chunkSize - DWORD{sizeof head}) / 4});
        for (DWORD i = 0; i < count; ++i) {
            BYTE e[4];
            if (file.Read(e, sizeof e) != LONG{sizeof e}) {
                break;
            }
            table[i] = {e[2], e[1], e[0], 0};
        }
    }
    file.Close();
    return found;
}

bool LoadPaletteResource(RGBQUAD* table) {
    HMODULE module = EngineResourceModule();
    if (!module) {
        return false;
    }
    HRSRC found = FindResourceA(module, "default", "PALETTE");
    HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
    const BYTE* data = loaded ? static_cast<const BYTE*>(LockResource(loaded)) : nullptr;
    bool ok = data && ReadRiffPalette(data, SizeofResource(module, found), table);
    if (loaded) {
        FreeResource(loaded);
    }
    return ok;
}

}  // namespace

const DefaultColorTable& BuiltInColors() {
    return kBuiltIn;
}

int mBitmap::LoadDefaultColors(RGBQUAD* table) {
    if (!table || LoadPaletteResource(table)) {
        return 0;
    }
    for (int i = 0; i < 256; ++i) {
        table[i] = {kBuiltIn[i].blue, kBuiltIn[i].green, kBuiltIn[i].red, 0};
    }
    return 0;
}
