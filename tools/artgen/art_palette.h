// The shared 256-colour palette of one edition's art: the twenty Windows static colours at
// 0-9 and 246-255, the transparent background at 10, black at 245 (kept free for the About
// box), and colour ramps in between. Each ramp is an outline entry followed by shades from
// dark to light.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "indexed_image.h"

namespace artgen {

class ArtPalette {
public:
    static constexpr uint8_t kBackground = 10;
    static constexpr uint8_t kReservedBlack = 245;
    static constexpr int kFirstFree = 11;
    static constexpr int kLastFree = 244;

    ArtPalette();

    // Adds a ramp of `count` entries (at least 3): its outline entry and count - 1 shades
    // running through the anchors, dark to light. Returns the ramp's id.
    int AddRamp(std::initializer_list<flc::Rgb> anchors, int count);

    // The entry of a shade (0 darkest, 1 lightest) and of the outline of a ramp.
    uint8_t Shade(int ramp, double shade) const;
    uint8_t Outline(int ramp) const { return static_cast<uint8_t>(ramps_[ramp].base); }
    // Steps between the darkest and the lightest shade of a ramp.
    int Steps(int ramp) const { return ramps_[ramp].count - 2; }
    // The ramp's colour at a shade, between entries (for averaging supersamples).
    double ShadeLuma(int ramp, double shade) const;
    // The shade in [0, 1] of the ramp whose luma is nearest the given one.
    double ShadeForLuma(int ramp, double luma) const;

    // The ramp an entry belongs to, -1 for entries outside every ramp.
    int RampOf(uint8_t index) const;
    int RampCount() const { return static_cast<int>(ramps_.size()); }
    int UsedEntries() const { return next_ - kFirstFree; }
    const flc::Palette& Colors() const { return colors_; }

    static double Luma(flc::Rgb c);

private:
    struct Ramp {
        int base = 0;   // outline entry
        int count = 0;  // outline + shades
    };
    std::vector<Ramp> ramps_;
    flc::Palette colors_{};
    int next_ = kFirstFree;
};

}  // namespace artgen
