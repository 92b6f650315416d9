// The galleon.
#include "ship_art.h"

#include "shading.h"

namespace artgen {

namespace {

// Finds which ramp and shade a point of the picture shows. At asks one method per layer, front to
// back, and keeps the first sample with a ramp of 0 or more, so the water covers the hull's foot
// and the sails cover the masts. The layers share no changing state: they work from the point, the
// ramps and fixed numbers, so points can be asked in any order. Sails, spars, pennants and rigging
// share the mast constants, but many spar and rigging ends are plain numbers that have to move
// along with them.
constexpr double kKeel = 0.36;
constexpr double kMastX[3] = {-0.38, 0.0, 0.36};
constexpr double kMastTop[3] = {-0.36, -0.42, -0.33};
constexpr double kBowspritTipX = -0.97, kBowspritTipY = -0.06;

// The top of the hull side (the sheer), with the raised forecastle and stern castle.
double Sheer(double x) {
    // y grows downward, so each min can only raise the edge. At x = 0.28 the curve alone lies at
    // about 0.119, and the stern castle lifts it in one step to 0.03.
    double top = 0.13 - 0.07 * (x / 0.7) * (x / 0.7);
    if (x > 0.28) {
        top = std::min(top, 0.03 - 0.09 * (x - 0.28));
    }
    if (x < -0.42) {
        top = std::min(top, 0.07 - 0.12 * (-0.42 - x));
    }
    return top;
}

// v runs from 0 at the sheer to 1 at the keel, which takes the bow from -0.75 to -0.51. The clamp
// also keeps a negative base out of the fractional power, which would give NaN.
double BowX(double v) {
    return -0.75 + 0.24 * std::pow(Clamp01(v), 1.7);
}
double SternX(double v) {
    return 0.64 - 0.07 * Clamp01(v);
}

// The two sines keep the surface between 0.28 and 0.33, higher than the keel at 0.36, so the
// hull's foot stays under water.
double WaveTop(double x) {
    return 0.305 + 0.017 * std::sin(x * 23 + 1) + 0.008 * std::sin(x * 57);
}

// Distance from p to the segment, and whether p lies within half-width w of it.
bool NearSegment(Vec2 p, Vec2 a, Vec2 b, double w) {
    return SdSegment(p, a, b) < w;
}

}  // namespace

Sample ShipArt::At(Vec2 p) const {
    for (auto layer : {&ShipArt::Water, &ShipArt::Hull, &ShipArt::Sails, &ShipArt::Spars,
                       &ShipArt::Pennants, &ShipArt::Rigging}) {
        const Sample s = (this->*layer)(p);
        if (s.ramp >= 0) {
            return s;
        }
    }
    return {};
}

Sample ShipArt::Water(Vec2 p) const {
    // The sea is an ellipse whose upper part is cut off along the wave line; e reaches 1 at its
    // rim.
    const Vec2 c = {-0.04, 0.37};
    const double e =
        ((p.x - c.x) / 0.93) * ((p.x - c.x) / 0.93) + ((p.y - c.y) / 0.075) * ((p.y - c.y) / 0.075);
    const double top = WaveTop(p.x);
    if (e > 1 || p.y < top) {
        return {};
    }
    // Depth counts in tenths of a unit, so the foam is 0.016 thick and fades from 0.95 at the
    // crest to about 0.47.
    const double depth = (p.y - top) / 0.1;
    if (depth < 0.16) {
        return {ramps_.foam, Clamp01(0.95 - depth * 3)};
    }
    // Troughs darker than crests, rows of ripples below.
    const double ripple = 0.5 + 0.5 * std::sin(p.x * 40 + p.y * 90);
    return {ramps_.water, Clamp01(0.75 - depth * 0.6 + 0.12 * ripple - 0.2 * e)};
}

Sample ShipArt::Hull(Vec2 p) const {
    const double top = Sheer(p.x);
    if (p.y < top || p.y > kKeel) {
        return {};
    }
    // The sheer is never lower than 0.13, so the divisor stays at 0.23 or more.
    const double v = (p.y - top) / (kKeel - top);
    if (p.x < BowX(v) || p.x > SternX(v)) {
        return {};
    }
    const double below = p.y - top;  // depth under the sheer
    // The hull bulges: lit from above, turning into shadow toward the keel and the bow.
    const double bowTurn = SmoothStep(0.12, 0.0, p.x - BowX(v));
    Vec3 n = Normalize({-0.9 * bowTurn, (v - 0.25) * 1.3, 1});
    if (below < 0.013) {
        return {ramps_.gold, MetalShade(Normalize({n.x, -0.6, 1}))};  // the gilded rail
    }
    // Across this band the normal's y slope runs from -0.48 to 0.48, so the flat strip shades like
    // a rounded moulding.
    if (below > 0.038 && below < 0.054) {
        return {ramps_.gold, MetalShade(Normalize({n.x, (below - 0.046) * 60, 1}))};  // wale
    }
    // Lit stern-castle windows and the row of gun ports.
    if (p.x > 0.40 && p.x < 0.58 && below > 0.016 && below < 0.034) {
        // The windows repeat every 0.045, four across the 0.18 range; the middle 60% of each cell
        // is glass, brightest at its centre.
        const double f = std::fmod(p.x - 0.40, 0.045) / 0.045;
        if (f > 0.2 && f < 0.8) {
            return {ramps_.gold, 0.78 + 0.2 * (1 - std::abs(f - 0.5) * 3)};
        }
    }
    if (p.x > -0.52 && p.x < 0.42 && below > 0.075 && below < 0.105) {
        // Adding 0.52 keeps the fmod argument positive, as a negative one would give negative
        // fractions and lose the ports left of the mast.
        const double f = std::fmod(p.x + 0.52, 0.095) / 0.095;
        if (f > 0.3 && f < 0.62) {
            // A red frame along the top and both sides surrounds the dark opening.
            const bool lid = below < 0.081 || f < 0.34 || f > 0.58;
            return {lid ? ramps_.red : ramps_.iron, lid ? 0.5 : 0.1};
        }
    }
    double shade = MatteShade(n, 0.15, 0.2);
    // Each plank is 0.024 high, and its top 14% is darkened as the seam. Measuring from the sheer
    // makes the seams follow its curve.
    const double plank = std::fmod(below, 0.024) / 0.024;
    if (plank < 0.14) {
        shade *= 0.55;
    }
    // Painted upper works above the wale; dark tarred planking toward the keel.
    if (below < 0.038) {
        return {ramps_.blue, shade * 0.6};
    }
    return {ramps_.wood, shade * (1 - 0.45 * SmoothStep(0.3, 0.9, v))};
}

Sample ShipArt::SquareSail(Vec2 p, const Sail& s, bool cross) const {
    const double v = (p.y - s.top) / (s.bottom - s.top);
    if (v < 0) {
        return {};
    }
    // The sides swell by up to 0.018 at mid-height. For the main course that gives 0.145 + 0.018 =
    // 0.163 there.
    const double half =
        Mix(s.halfTop, s.halfBottom, Clamp01(v)) + 0.018 * std::sin(kPi * Clamp01(v));
    const double u = (p.x - s.cx) / half;
    // The foot hangs lowest in the middle and not at all at the corners: the main course reaches
    // 0.03 + 0.03 = 0.06 at u = 0. In that strip v exceeds 1, hence the clamped vv below.
    if (std::abs(u) > 1 || p.y > s.bottom + s.sag * (1 - u * u)) {
        return {};
    }
    const double vv = Clamp01(v);
    // The cloth bellies toward the viewer.
    const double k = 0.35;
    // Partial derivatives of the belly z = k (1 - u * u) sin(pi v). Dividing by the half-width and
    // the height turns them into slopes in x and y, and the extra 6 flattens the relief.
    const double dzdu = -2 * u * std::sin(kPi * vv) * k,
                 dzdv = (1 - u * u) * kPi * std::cos(kPi * vv) * k;
    const Vec3 n = NormalFromSlope(dzdu / (half * 6), dzdv / ((s.bottom - s.top) * 6));
    double shade = MatteShade(n, 0.25, 0.15);
    // Distance to the nearest third of the half-width, so the seams fan out with the sail's sides.
    const double seam = std::abs(u * 3 - std::round(u * 3));
    if (seam < 0.05) {
        shade *= 0.82;
    }
    // The arms are measured in u and vv, so the cross widens with the cloth, and the seams already
    // in the shade run through it.
    if (cross && (std::abs(u) < 0.14 || std::abs(vv - 0.45) < 0.1)) {
        return {ramps_.red, shade * 0.9};
    }
    return {ramps_.sail, shade};
}

Sample ShipArt::Triangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) const {
    // Inside, the three cross products agree in sign, whichever way round the corners are given; a
    // zero counts as inside, so the edges belong to the sail.
    const double d1 = Cross(b - a, p - a), d2 = Cross(c - b, p - b), d3 = Cross(a - c, p - c);
    const bool neg = d1 < 0 || d2 < 0 || d3<0, pos = d1> 0 || d2 > 0 || d3 > 0;
    if (neg && pos) {
        return {};
    }
    // Lighter toward the leading edge, darker into the foot.
    const double t = Clamp01(Dot(p - a, c - a) / Dot(c - a, c - a));
    return {ramps_.sail, Clamp01(0.78 - 0.35 * t)};
}

Sample ShipArt::Sails(Vec2 p) const {
    static constexpr Sail kSails[] = {
        {kMastX[1], -0.15, 0.03, 0.13, 0.16, 0.03},     // main course
        {kMastX[1], -0.36, -0.19, 0.095, 0.125, 0.02},  // main topsail
        {kMastX[0], -0.11, 0.04, 0.11, 0.14, 0.025},    // fore course
        {kMastX[0], -0.31, -0.15, 0.08, 0.105, 0.02},   // fore topsail
    };
    // Only entry 0 gets the cross, so the main course has to stay first in the table.
    for (int i = 0; i < 4; ++i) {
        const Sample s = SquareSail(p, kSails[i], i == 0);
        if (s.ramp >= 0) {
            return s;
        }
    }
    // The lateen sail on the mizzen and the jib before the foremast.
    Sample s = Triangle(p, {0.27, 0.0}, {0.56, -0.31}, {0.53, 0.02});
    if (s.ramp >= 0) {
        return s;
    }
    return Triangle(p, {-0.40, -0.30}, {kBowspritTipX + 0.05, kBowspritTipY + 0.01}, {-0.62, 0.03});
}

Sample ShipArt::Spars(Vec2 p) const {
    // Yards above each square sail, the lateen yard, masts, and the bowsprit.
    struct Bar {
        Vec2 a, b;
        double w;
    };
    static const Bar kBars[] = {
        {{-0.15, -0.155}, {0.15, -0.155}, 0.009},
        {{-0.11, -0.365}, {0.11, -0.365}, 0.008},
        {{-0.505, -0.115}, {-0.255, -0.115}, 0.008},
        {{-0.47, -0.315}, {-0.29, -0.315}, 0.007},
        {{0.25, 0.02}, {0.58, -0.335}, 0.007},
        {{kMastX[0], 0.10}, {kMastX[0], kMastTop[0]}, 0.011},
        {{kMastX[1], 0.12}, {kMastX[1], kMastTop[1]}, 0.013},
        {{kMastX[2], 0.03}, {kMastX[2], kMastTop[2]}, 0.010},
        {{-0.62, 0.05}, {kBowspritTipX, kBowspritTipY}, 0.010},
    };
    // The first hit wins, so the yards, listed earlier, pass in front of the masts. The main
    // mast's round foot reaches 0.12 + 0.013 = 0.133, just past the sheer at 0.13; a shorter one
    // would leave a gap.
    for (const Bar& bar : kBars) {
        if (NearSegment(p, bar.a, bar.b, bar.w)) {
            const Vec2 d = bar.b - bar.a;
            const Vec2 side = Vec2{-d.y, d.x} * (1 / Length(d));
            // u goes from -1 to 1 across the bar, which is shaded as a cylinder; the floor of 0.05
            // keeps the normal turned a little toward the viewer at the edges.
            const double u = Dot(p - bar.a, side) / bar.w;
            const Vec3 n =
                Normalize({side.x * u, side.y * u, std::sqrt(std::max(0.05, 1 - u * u))});
            return {ramps_.wood, Clamp01(0.15 + MatteShade(n, 0.1, 0.5))};
        }
    }
    // Fighting tops: small platforms below the topsails.
    for (int i = 0; i < 2; ++i) {
        if (SdBox(p, {kMastX[i], i == 1 ? -0.17 : -0.13}, {0.035, 0.008}) < 0) {
            return {ramps_.wood, 0.45};
        }
    }
    // Stern lanterns.
    if (SdCircle(p, {0.605, -0.035}, 0.016) < 0 ||
        NearSegment(p, {0.605, -0.03}, {0.605, 0.0}, 0.004)) {
        return {ramps_.gold, 0.95};
    }
    return {};
}

Sample ShipArt::Rigging(Vec2 p) const {
    // The first four lines run from the bowsprit tip over the mastheads to the stern; the others
    // climb to points just below them.
    static const Vec2 kLines[][2] = {
        {{kBowspritTipX, kBowspritTipY}, {kMastX[0], kMastTop[0]}},
        {{kMastX[0], kMastTop[0]}, {kMastX[1], kMastTop[1]}},
        {{kMastX[1], kMastTop[1]}, {kMastX[2], kMastTop[2]}},
        {{kMastX[2], kMastTop[2]}, {0.63, -0.04}},
        {{-0.46, 0.08}, {kMastX[0], kMastTop[0] + 0.06}},
        {{-0.30, 0.10}, {kMastX[0], kMastTop[0] + 0.06}},
        {{-0.09, 0.12}, {kMastX[1], kMastTop[1] + 0.07}},
        {{0.09, 0.12}, {kMastX[1], kMastTop[1] + 0.07}},
        {{0.29, 0.04}, {kMastX[2], kMastTop[2] + 0.05}},
        {{0.44, 0.01}, {kMastX[2], kMastTop[2] + 0.05}},
    };
    for (const auto& line : kLines) {
        if (NearSegment(p, line[0], line[1], 0.0042)) {
            // The false keeps the outline off these thin lines.
            return {ramps_.wood, 0.5, false};
        }
    }
    return {};
}

Sample ShipArt::Pennants(Vec2 p) const {
    for (int i = 0; i < 3; ++i) {
        const double x0 = kMastX[i], y0 = kMastTop[i] + 0.004;
        const double len = i == 1 ? 0.2 : 0.13;
        // s is 0 at the mast and 1 at the tip; a point outside this pennant may still lie on
        // another, so the loop goes on.
        const double s = (x0 - p.x) / len;  // streaming forward, to the left
        if (s < 0 || s > 1) {
            continue;
        }
        // Scaling by s holds the cloth still at the mast, and i shifts the phase so the three
        // differ. On the main pennant at x = -0.1, s is 0.5 and the half-width 0.0105.
        const double wave = 0.009 * std::sin(s * 9 + i) * s;
        const double half = 0.017 * (1 - s) + 0.002;
        if (std::abs(p.y - (y0 + wave)) < half) {
            // The cosine follows the slope of the sine wave above, so light and dark fall on
            // opposite sides of each fold.
            const double ripple = std::cos(s * 9 + i);
            return {ramps_.red, Clamp01(0.55 + 0.35 * ripple * s)};
        }
    }
    return {};
}

}  // namespace artgen
