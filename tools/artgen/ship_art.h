// Edition IV's second subject: a galleon under full sail on a crest of waves, bow to the
// left, with lit stern windows, a red-crossed main course and streaming pennants.
#pragma once

#include "art_math.h"
#include "picture_renderer.h"

namespace artgen {

struct ShipRamps {
    int wood, gold, sail, red, blue, water, foam, iron;
};

class ShipArt {
public:
    explicit ShipArt(const ShipRamps& ramps) : ramps_(ramps) {}

    // The design spans x in [-1, 1] and y in [-kHalfHeight, kHalfHeight], y down.
    static constexpr double kHalfHeight = 0.46;
    Sample At(Vec2 p) const;

private:
    struct Sail {
        double cx, top, bottom, halfTop, halfBottom, sag;
    };

    Sample Water(Vec2 p) const;
    Sample Hull(Vec2 p) const;
    Sample Sails(Vec2 p) const;
    Sample SquareSail(Vec2 p, const Sail& sail, bool cross) const;
    Sample Triangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) const;
    Sample Spars(Vec2 p) const;
    Sample Rigging(Vec2 p) const;
    Sample Pennants(Vec2 p) const;

    ShipRamps ramps_;
};

}  // namespace artgen
