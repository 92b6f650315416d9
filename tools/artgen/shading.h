// Lighting helpers shared by the pictures: one light from the upper left, in screen space
// (x right, y down, z toward the viewer).
#pragma once

#include <cmath>

#include "art_math.h"

namespace artgen {

inline Vec3 LightDirection() {
    return Normalize({-0.55, -0.75, 0.95});
}

// The normal of a height field z = h(x, y) with the given partial derivatives.
inline Vec3 NormalFromSlope(double dhdx, double dhdy) {
    return Normalize({-dhdx, -dhdy, 1.0});
}

inline double Lambert(Vec3 n) {
    return std::max(0.0, Dot(n, LightDirection()));
}

// Highlight of the light reflected toward the viewer (Blinn).
inline double Highlight(Vec3 n, double power) {
    const Vec3 h = Normalize(LightDirection() + Vec3{0, 0, 1});
    return std::pow(std::max(0.0, Dot(n, h)), power);
}

// A polished metal: reflects a bright sky above, a dark band at the horizon and a dim ground,
// plus the light's highlight. Returns a shade in about [0, 1].
inline double MetalShade(Vec3 n) {
    const Vec3 r = Reflect({0, 0, -1}, n);  // the view ray bounced off the surface
    const double up = -r.y;
    double env;
    if (up > 0.12) {
        env = 0.62 + 0.38 * std::sqrt(Clamp01((up - 0.12) / 0.88));
    } else if (up > -0.08) {
        env = Mix(0.2, 0.45, SmoothStep(0.12, -0.08, up));
    } else {
        env = 0.45 - 0.2 * Clamp01(-up);
    }
    return Clamp01(env * 0.8 + 0.55 * Highlight(n, 40) + 0.12 * Lambert(n));
}

// A matte, slightly glossy surface.
inline double MatteShade(Vec3 n, double ambient = 0.22, double gloss = 0.25) {
    return Clamp01(ambient + (1 - ambient) * 0.85 * Lambert(n) + gloss * Highlight(n, 24));
}

}  // namespace artgen
