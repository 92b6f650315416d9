// Edition palette with static colours and shade ramps.
#include "art_palette.h"

#include <cmath>
#include <stdexcept>

#include "art_math.h"

namespace artgen {

namespace {

// The classic twenty static colours of a 256-colour Windows display.
constexpr flc::Rgb kLowStatics[10] = {
    {0, 0, 0},     {128, 0, 0},   {0, 128, 0},     {128, 128, 0},   {0, 0, 128},
    {128, 0, 128}, {0, 128, 128}, {192, 192, 192}, {192, 220, 192}, {166, 202, 240}};
// The constructor copies these in order to 246-255, so white, the last one, lands on index 255.
constexpr flc::Rgb kHighStatics[10] = {
    {255, 251, 240}, {160, 160, 164}, {128, 128, 128}, {255, 0, 0},   {0, 255, 0},
    {255, 255, 0},   {0, 0, 255},     {255, 0, 255},   {0, 255, 255}, {255, 255, 255}};

// A plain 2.2 power curve: byte 128 becomes about 0.22, not 0.5.
double ToLinear(uint8_t v) {
    return std::pow(v / 255.0, 2.2);
}
// Clamping first keeps a negative base out of the power, which would give NaN, and keeps the
// rounded result within 0-255.
uint8_t ToByte(double linear) {
    return static_cast<uint8_t>(std::lround(std::pow(Clamp01(linear), 1 / 2.2) * 255.0));
}

// Interpolates the anchors (evenly spaced over t in [0, 1]) in linear light.
flc::Rgb Interpolate(const std::vector<flc::Rgb>& anchors, double t) {
    // With a single anchor, size() - 2 below would wrap round to a huge unsigned number.
    if (anchors.size() == 1) {
        return anchors[0];
    }
    const double pos = Clamp01(t) * static_cast<double>(anchors.size() - 1);
    // The limit keeps anchors[i + 1] valid at t = 1: with four anchors pos is 3, i stays 2 and f
    // becomes 1, which gives the last anchor.
    const size_t i = std::min(static_cast<size_t>(pos), anchors.size() - 2);
    const double f = pos - static_cast<double>(i);
    const flc::Rgb a = anchors[i], b = anchors[i + 1];
    return {ToByte(Mix(ToLinear(a.r), ToLinear(b.r), f)),
            ToByte(Mix(ToLinear(a.g), ToLinear(b.g), f)),
            ToByte(Mix(ToLinear(a.b), ToLinear(b.b), f))};
}

}  // namespace

ArtPalette::ArtPalette() {
    for (int i = 0; i < 10; ++i) {
        colors_[i] = kLowStatics[i];
        colors_[246 + i] = kHighStatics[i];
    }
    colors_[kBackground] = {0, 0, 0};
    colors_[kReservedBlack] = {0, 0, 0};
}

// Ramps are handed out back to back from next_, and the returned id is the position in ramps_. The
// list needs at least one anchor, because front() is read.
int ArtPalette::AddRamp(std::initializer_list<flc::Rgb> anchorList, int count) {
    // Below 3 entries the divisor count - 2 would be zero or negative. The check runs before
    // anything changes, so a throw leaves the palette as it was.
    if (count < 3 || next_ + count - 1 > kLastFree) {
        throw std::length_error("ArtPalette: no room for the ramp");
    }
    const std::vector<flc::Rgb> anchors(anchorList);
    Ramp ramp{next_, count};
    const flc::Rgb dark = anchors.front();
    // The outline is 45 % of the darkest anchor, taken on the byte values and cut to a whole
    // number: 50 becomes 22.
    colors_[ramp.base] = {static_cast<uint8_t>(dark.r * 0.45), static_cast<uint8_t>(dark.g * 0.45),
                          static_cast<uint8_t>(dark.b * 0.45)};
    for (int i = 1; i < count; ++i) {
        // With 26 entries, i = 1 gives t = 0 and i = 25 gives 24 / 24 = 1, so both end anchors are
        // reached.
        colors_[ramp.base + i] = Interpolate(anchors, (i - 1) / static_cast<double>(count - 2));
    }
    next_ += count;
    ramps_.push_back(ramp);
    return static_cast<int>(ramps_.size()) - 1;
}

// Skips the outline at base. For base 11 and 26 entries, shade 0.5 is step 12, entry 24. An
// unknown ramp id throws from at().
uint8_t ArtPalette::Shade(int ramp, double shade) const {
    const Ramp& r = ramps_.at(ramp);
    const int step = static_cast<int>(std::lround(Clamp01(shade) * (r.count - 2)));
    return static_cast<uint8_t>(r.base + 1 + step);
}

double ArtPalette::Luma(flc::Rgb c) {
    return 0.2126 * ToLinear(c.r) + 0.7152 * ToLinear(c.g) + 0.0722 * ToLinear(c.b);
}

double ArtPalette::ShadeLuma(int ramp, double shade) const {
    const Ramp& r = ramps_.at(ramp);
    const double pos = Clamp01(shade) * (r.count - 2);
    // At shade 1 the upper neighbour must still be the ramp's last entry, so i stops at count - 3
    // and f becomes 1.
    const int i = std::min(static_cast<int>(pos), r.count - 3);
    const double f = pos - i;
    return Mix(Luma(colors_[r.base + 1 + i]), Luma(colors_[r.base + 2 + i]), f);
}

double ArtPalette::ShadeForLuma(int ramp, double luma) const {
    const Ramp& r = ramps_.at(ramp);
    int best = 0;
    double bestError = 1e9;
    for (int i = 0; i < r.count - 1; ++i) {
        const double e = std::abs(Luma(colors_[r.base + 1 + i]) - luma);
        // The strict comparison keeps the darker shade on a tie. The result lies on a whole step,
        // so Shade() turns it back into the same entry.
        if (e < bestError) {
            bestError = e;
            best = i;
        }
    }
    return best / static_cast<double>(r.count - 2);
}

int ArtPalette::RampOf(uint8_t index) const {
    for (size_t i = 0; i < ramps_.size(); ++i) {
        if (index >= ramps_[i].base && index < ramps_[i].base + ramps_[i].count) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

}  // namespace artgen
