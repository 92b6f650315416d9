// The display and its hardware palette. The host's display profile decides whether the screen
// is true colour or a 256-colour palette device; on the palette device the hardware palette
// holds the static colours (the classic 20 at 0-9 and 246-255, or only black at 0 and white at
// 255 with SYSPAL_NOSTATIC) and the colours of the foreground palette in the other entries.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "gdi32/gdi_objects.h"
#include "windows.h"

namespace hosted::gdi32 {

struct Display {
    bool palette = false;  // RC_PALETTE
    UINT use = SYSPAL_STATIC;
    std::array<PALETTEENTRY, 256> hardware{};
    std::array<uint32_t, 256> hardwareRgb{};  // 0x00RRGGBB of each hardware entry
    std::array<bool, 256> fixed{};            // static entries
    uint32_t foreground = 0;                  // id of the palette realised in the foreground
    uint32_t stamp = 1;                       // raised by every hardware change
};

// The display, set up from the host's profile on first use after a reset.
Display& TheDisplay();

// The 20 classic static colours (entries 0-9, then 246-255).
const std::array<PALETTEENTRY, 20>& StaticColors();

// The stock DEFAULT_PALETTE: the 20 static colours.
std::vector<PALETTEENTRY> DefaultPaletteEntries();

// Realises `palette`: in the foreground it takes over every non-static hardware entry; in the
// background it only maps onto what the hardware holds. Returns the number of hardware entries
// that changed; a change repaints every window (their pixels are hardware indices).
UINT Realize(Palette* palette, bool background);

// After the hardware entries changed: recompute and present every window.
void HardwareChanged();

// The hardware entry nearest to an RGB colour (exact matches first).
uint8_t NearestHardware(uint32_t rgb);

// Index of the entry of `entries` nearest to `rgb` (the lowest index among equals).
int NearestEntry(const PALETTEENTRY* entries, int count, uint32_t rgb);

// Forgets a palette that is being deleted.
void ForgetPalette(uint32_t id);

// System palette use: the static entries follow it.
UINT SetUse(UINT use);

}  // namespace hosted::gdi32
