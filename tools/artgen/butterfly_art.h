// Edition V's second subject: a butterfly seen from above, orange wings with black veins and
// a white-spotted black border, flapping four times per loop.
#pragma once

#include <vector>

#include "art_math.h"
#include "picture_renderer.h"

namespace artgen {

struct ButterflyRamps {
    int orange, black, white, body;
};

class ButterflyArt {
public:
    // `phase` in [0, 1) is the fraction of the loop; `flap` off holds the wings open (for
    // stills and icons).
    ButterflyArt(const ButterflyRamps& ramps, double phase, bool flap = true);

    // The design spans [-1, 1] on both axes, y down, head up.
    Sample At(Vec2 p) const;

private:
    Sample Wing(Vec3 o, Vec3 d, double& t) const;
    Sample Body(Vec3 o, Vec3 d, double& t) const;
    Sample Antennae(Vec2 p) const;
    Sample WingColour(double u, double v, bool fore, double light) const;

    ButterflyRamps ramps_;
    double angle_;  // wing angle above the horizontal, radians
    double bob_;    // body lift, design units
};

}  // namespace artgen
