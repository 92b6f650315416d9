// Edition IV's first subject: the Halvane crest, a crowned heater shield quartered in blue
// and red, a gold and silver compass star with a ruby at its heart, between two laurel
// branches tied with a ribbon.
#pragma once

#include "art_math.h"
#include "picture_renderer.h"

namespace artgen {

struct EmblemRamps {
    int gold, silver, blue, red, green, ruby, pearl;
};

class EmblemArt {
public:
    enum class Style {
        kCrest,       // the whole crest
        kShieldIcon,  // the shield alone, bold and plain, for a 32 x 32 icon
        kStarIcon,    // the compass star alone, for a 32 x 32 icon
    };

    EmblemArt(const EmblemRamps& ramps, Style style) : ramps_(ramps), style_(style) {}

    // The design spans x in [-1, 1] and y in [-kHalfHeight, kHalfHeight], y down; the icon
    // styles span [-1, 1] on both axes.
    static constexpr double kHalfHeight = 1.2;
    Sample At(Vec2 p) const;

private:
    Sample Crown(Vec2 p) const;
    Sample CrownBand(Vec2 p, double v, Vec3 barrel) const;
    Sample Shield(Vec2 p) const;
    Sample Field(Vec2 p, double d) const;
    Sample Star(Vec2 p) const;
    Sample Laurel(Vec2 p) const;
    Sample Ribbon(Vec2 p) const;

    bool Detailed() const { return style_ == Style::kCrest; }

    EmblemRamps ramps_;
    Style style_;
};

}  // namespace artgen
