// Edition V's first subject: a round brilliant-cut gem in a gold collet with eight claws,
// tilted toward the viewer and turning about its axis. Light is traced through the stone
// (refraction and internal reflections), so its facets flash as it turns.
#pragma once

#include <vector>

#include "art_math.h"
#include "picture_renderer.h"

namespace artgen {

struct GemRamps {
    int gem, fire, gold;
};

class GemArt {
public:
    // `turn` in [0, 1) is the fraction of the loop: the stone turns by one eighth of a
    // revolution per loop, which its eight-fold symmetry makes seamless.
    GemArt(const GemRamps& ramps, double turn);

    // Design units, y down: the stone and its claws cover about [-1.1, 1.1] across and
    // [-1.0, 0.85] down.
    Sample At(Vec2 p) const;

private:
    struct Plane {
        Vec3 n;  // object space, outward
        double d;
    };
    struct Hit {
        double t = 1e30;
        Sample sample;
    };

    Vec3 ToObject(Vec3 v) const;
    Vec3 ToView(Vec3 v) const;
    Hit Stone(Vec3 origin, Vec3 dir) const;
    Hit Collet(Vec3 origin, Vec3 dir) const;
    Hit Claws(Vec3 origin, Vec3 dir) const;
    double TraceInside(Vec3 point, Vec3 dir, int& fireBounces) const;

    GemRamps ramps_;
    double spin_;
    std::vector<Plane> planes_;
    std::vector<double> inverseSine_;  // per pair of planes, 1 / sine of the angle between
};

}  // namespace artgen
