// The hardware palette: static colours, realisation and the system palette functions.
#include "gdi32/system_palette.h"

#include <algorithm>

#include "gdi32/device_context.h"
#include "gdi32/gdi_records.h"
#include "gdi32/pixel_store.h"
#include "host.h"
#include "hosted_reset.h"

namespace hosted::gdi32 {
namespace {

// Keeps one model of the display's 256 hardware entries and maps logical palettes onto it.
// TheDisplay builds the shared state on first use, and the functions here read or change it
// through that call. Realize and SetUse write entries, then call HardwareChanged, which passes the
// finished colours to the pixel stores. The exported functions at the end check the DC and then
// answer from the same state.
constexpr std::array<PALETTEENTRY, 20> kStatic = {{
    {0, 0, 0, 0},       {128, 0, 0, 0},     {0, 128, 0, 0},     {128, 128, 0, 0},
    {0, 0, 128, 0},     {128, 0, 128, 0},   {0, 128, 128, 0},   {192, 192, 192, 0},
    {192, 220, 192, 0}, {166, 202, 240, 0}, {255, 251, 240, 0}, {160, 160, 164, 0},
    {128, 128, 128, 0}, {255, 0, 0, 0},     {0, 255, 0, 0},     {255, 255, 0, 0},
    {0, 0, 255, 0},     {255, 0, 255, 0},   {0, 255, 255, 0},   {255, 255, 255, 0},
}};

struct State {
    bool ready = false;
    Display display;
};

// A function-local static is built on first call, so it exists whatever order static initialisers
// run in.
State& TheState() {
    static State state;
    return state;
}

// Clearing `ready` makes the next TheDisplay call read the host's profile again. The object is
// assigned in place, so references to the display stay valid but see the new contents.
void ResetDisplay() {
    TheState() = State();
}

ResetRegistrar registrar(&ResetDisplay);

// Writes both forms of an entry together: painting and matching read `hardwareRgb`, while palette
// queries and the change count read `hardware`. The flags are dropped, as they belong to the
// logical palette.
void SetEntry(Display& d, int i, const PALETTEENTRY& e) {
    d.hardware[i] = PALETTEENTRY{e.peRed, e.peGreen, e.peBlue, 0};
    d.hardwareRgb[i] = EntryRgb(e);
}

// Marks the static entries for the current use and gives them their colours.
void ApplyStatics(Display& d) {
    // Flags are cleared first, or a switch to SYSPAL_NOSTATIC would leave 1-9 and 246-254
    // reserved. Only the fixed entries are rewritten; the others keep their colours.
    d.fixed.fill(false);
    if (d.use == SYSPAL_STATIC) {
        for (int i = 0; i < 10; ++i) {
            d.fixed[i] = d.fixed[246 + i] = true;
            SetEntry(d, i, kStatic[i]);
            SetEntry(d, 246 + i, kStatic[10 + i]);
        }
    } else {
        d.fixed[0] = d.fixed[255] = true;
        SetEntry(d, 0, kStatic[0]);
        SetEntry(d, 255, kStatic[19]);
    }
}

// Works on the reference it is given and must not call TheDisplay, which would enter Setup again
// because `ready` is still false.
void Setup(Display& d) {
    host::DisplayProfile profile =
        host::Installed() ? host::Current().Screen().profile : host::DisplayProfile::TrueColor;
    d.palette = profile != host::DisplayProfile::TrueColor;
    d.use = profile == host::DisplayProfile::PaletteNoStatic ? SYSPAL_NOSTATIC : SYSPAL_STATIC;
    // The hardware starts with the static colours and black elsewhere.
    for (int i = 0; i < 256; ++i) {
        SetEntry(d, i, PALETTEENTRY{0, 0, 0, 0});
    }
    // The static layout is applied first for every profile. Under PaletteNoStatic, entries 1-9 and
    // 246-254 therefore start with the static colours but are not fixed, so a foreground palette
    // can take them.
    d.use = SYSPAL_STATIC;
    ApplyStatics(d);
    if (profile == host::DisplayProfile::PaletteNoStatic) {
        d.use = SYSPAL_NOSTATIC;
        ApplyStatics(d);
    }
}

// Squared distance in RGB space; only the order matters, so no root is taken. The largest result,
// black against white, is 3 * 255 * 255 = 195075.
uint32_t Distance(uint32_t a, uint32_t b) {
    int dr = static_cast<int>((a >> 16) & 0xFF) - static_cast<int>((b >> 16) & 0xFF);
    int dg = static_cast<int>((a >> 8) & 0xFF) - static_cast<int>((b >> 8) & 0xFF);
    int db = static_cast<int>(a & 0xFF) - static_cast<int>(b & 0xFF);
    return static_cast<uint32_t>(dr * dr + dg * dg + db * db);
}

// Null `usable` admits every entry. The strict comparison keeps the lowest index among equals, and
// 0 is returned when nothing is usable.
int NearestOf(const uint32_t* rgb, int count, uint32_t colour, const bool* usable) {
    int best = 0;
    uint32_t bestDistance = UINT32_MAX;
    for (int i = 0; i < count; ++i) {
        if (usable && !usable[i]) {
            continue;
        }
        uint32_t d = Distance(rgb[i], colour);
        if (d < bestDistance) {
            best = i;
            bestDistance = d;
            if (d == 0) {
                break;
            }
        }
    }
    return best;
}

}  // namespace

Display& TheDisplay() {
    State& state = TheState();
    if (!state.ready) {
        Setup(state.display);
        state.ready = true;
    }
    return state.display;
}

const std::array<PALETTEENTRY, 20>& StaticColors() {
    return kStatic;
}

std::vector<PALETTEENTRY> DefaultPaletteEntries() {
    return std::vector<PALETTEENTRY>(kStatic.begin(), kStatic.end());
}

// An empty table also gives 0, which a caller cannot tell from a match at index 0.
int NearestEntry(const PALETTEENTRY* entries, int count, uint32_t rgb) {
    int best = 0;
    uint32_t bestDistance = UINT32_MAX;
    for (int i = 0; i < count; ++i) {
        uint32_t d = Distance(EntryRgb(entries[i]), rgb);
        if (d < bestDistance) {
            best = i;
            bestDistance = d;
            if (d == 0) {
                break;
            }
        }
    }
    return best;
}

uint8_t NearestHardware(uint32_t rgb) {
    Display& d = TheDisplay();
    return static_cast<uint8_t>(NearestOf(d.hardwareRgb.data(), 256, rgb, nullptr));
}

// Call it after the entries are written, since the stores are refreshed from `hardwareRgb` as it
// stands now.
void HardwareChanged() {
    Display& d = TheDisplay();
    ++d.stamp;
    for (PixelStore* store : PixelStore::All()) {
        store->RefreshFromHardware(d.hardwareRgb.data());
    }
}

// Fills `hardwareMap` with one hardware index per logical entry, working in entry order, so
// earlier entries get free slots first. With static colours in use, a foreground palette starting
// with red (255,0,0) maps it to the static entry 249, and a following (10,20,30) takes slot 10.
// There are 236 free slots; once they run out, entries share the nearest defined colour.
UINT Realize(Palette* palette, bool background) {
    Display& d = TheDisplay();
    int n = static_cast<int>(palette->entries.size());
    palette->hardwareMap.assign(n, 0);
    palette->realized = true;
    if (!d.palette) {
        // A true-colour display has no hardware palette: the mapping is the identity.
        for (int j = 0; j < n; ++j) {
            palette->hardwareMap[j] = static_cast<uint8_t>(j);
        }
        RecordRealize(static_cast<HPALETTE>(palette->Handle()), background, palette->entries);
        return 0;
    }
    std::array<PALETTEENTRY, 256> before = d.hardware;
    // Entries that this realisation has defined so far (exact matches may use them).
    std::array<bool, 256> defined = d.fixed;
    int nextFree = 0;
    // The cursor only moves forward, so no slot is handed out twice in one realisation. It gives
    // -1 when the non-fixed entries are used up.
    auto takeFree = [&]() -> int {
        while (nextFree < 256 && d.fixed[nextFree]) {
            ++nextFree;
        }
        return nextFree < 256 ? nextFree++ : -1;
    };
    // A background palette may match anything the hardware holds, and it writes nothing.
    if (background) {
        defined.fill(true);
    }
    for (int j = 0; j < n; ++j) {
        const PALETTEENTRY& e = palette->entries[j];
        uint32_t rgb = EntryRgb(e);
        int slot = -1;
        // An explicit entry names a hardware index in its red byte, so it is mapped directly and
        // its colour is never written.
        if (e.peFlags & PC_EXPLICIT) {
            slot = e.peRed;
        } else if (!background && (e.peFlags & (PC_RESERVED | PC_NOCOLLAPSE))) {
            slot = takeFree();
        } else {
            // Undefined entries are skipped even when their colour matches, because they still
            // hold an earlier palette's colours and a later entry may overwrite them.
            int exact = -1;
            for (int i = 0; i < 256 && exact < 0; ++i) {
                if (defined[i] && d.hardwareRgb[i] == rgb) {
                    exact = i;
                }
            }
            slot = exact >= 0 ? exact : (background ? -1 : takeFree());
        }
        if (slot < 0) {
            // Only a newly taken slot is written. An exact match is already in `defined`, so a
            // shared entry is left as it is.
            slot = NearestOf(d.hardwareRgb.data(), 256, rgb, defined.data());
        } else if (!background && !(e.peFlags & PC_EXPLICIT) && !d.fixed[slot] && !defined[slot]) {
            SetEntry(d, slot, e);
            defined[slot] = true;
        }
        palette->hardwareMap[j] = static_cast<uint8_t>(slot);
    }
    if (!background) {
        d.foreground = palette->id;
    }
    // Compares with the copy taken before the loop, so a slot rewritten with its old colour does
    // not count and realising the same palette again normally repaints nothing.
    UINT changed = 0;
    for (int i = 0; i < 256; ++i) {
        if (before[i].peRed != d.hardware[i].peRed || before[i].peGreen != d.hardware[i].peGreen ||
            before[i].peBlue != d.hardware[i].peBlue) {
            ++changed;
        }
    }
    RecordRealize(static_cast<HPALETTE>(palette->Handle()), background, palette->entries);
    if (changed) {
        HardwareChanged();
    }
    return changed;
}

// An id of 0 means no foreground palette. The hardware keeps the deleted palette's colours until
// something overwrites them.
void ForgetPalette(uint32_t id) {
    Display& d = TheDisplay();
    if (d.foreground == id) {
        d.foreground = 0;
    }
}

UINT SetUse(UINT use) {
    Display& d = TheDisplay();
    if (!d.palette ||
        (use != SYSPAL_STATIC && use != SYSPAL_NOSTATIC && use != SYSPAL_NOSTATIC256)) {
        return SYSPAL_ERROR;
    }
    UINT former = d.use;
    // SYSPAL_NOSTATIC256 is folded into SYSPAL_NOSTATIC, so that is the value a later query
    // reports.
    UINT wanted = use == SYSPAL_STATIC ? SYSPAL_STATIC : SYSPAL_NOSTATIC;
    if (wanted != d.use) {
        d.use = wanted;
        ApplyStatics(d);
        d.foreground = 0;  // the next foreground realisation lays the palette out again
        HardwareChanged();
    }
    return former;
}

}  // namespace hosted::gdi32

using namespace hosted::gdi32;

UINT WINAPI GetSystemPaletteEntries(HDC hdc, UINT start, UINT count, LPPALETTEENTRY entries) {
    if (!FindDC(hdc)) {
        return 0;
    }
    // A null table asks for the size only.
    if (!entries) {
        return 256;
    }
    // A true-colour display answers with the default layout (static colours, black between)
    // rather than leaving the caller's table unwritten.
    Display& d = TheDisplay();
    UINT n = 0;
    // Stops at the end of the hardware table: start 250 with count 10 copies 6 entries, and a
    // start of 256 or more copies none.
    for (UINT i = start; i < 256 && n < count; ++i, ++n) {
        entries[n] = d.hardware[i];
    }
    return n;
}

UINT WINAPI GetSystemPaletteUse(HDC hdc) {
    if (!FindDC(hdc)) {
        return SYSPAL_ERROR;
    }
    return TheDisplay().use;
}

UINT WINAPI SetSystemPaletteUse(HDC hdc, UINT use) {
    if (!FindDC(hdc)) {
        return SYSPAL_ERROR;
    }
    return SetUse(use);
}
