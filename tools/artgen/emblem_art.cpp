// The Halvane crest.
#include "emblem_art.h"

#include "shading.h"

namespace artgen {

namespace {

// Turns a point of the design into a material ramp and a brightness by testing analytic shapes. At
// picks a view by style; for the whole crest it asks the layers from front to back and takes the
// first that covers the point, a negative ramp meaning a miss. Shield in turn lays Star over
// Field, and the star icon calls Star directly. Moulded parts get a surface normal from their
// geometry for the shading helpers, while flat ones work out their brightness directly. Nothing is
// stored between calls, so points can be sampled in any order.
constexpr double kShieldTop = -0.70;
constexpr double kShieldHalfWidth = 0.62;
constexpr double kShieldPoint = 0.92;
constexpr double kRimWidth = 0.07;
constexpr Vec2 kStarCentre = {0, -0.07};

// Negative inside, positive outside. The sides are vertical down to y = 0, then follow a circle
// through (w, 0) and (0, b); its centre lies at x = w - r on the line y = 0, so the join has no
// kink. With w = 0.62 and b = 0.92, r is about 0.993 and the centre is at about -0.373.
double ShieldSdf(Vec2 p) {
    constexpr double w = kShieldHalfWidth, b = kShieldPoint;
    constexpr double r = (w * w + b * b) / (2 * w);
    const double top = kShieldTop - p.y;
    const double ax = std::abs(p.x);
    const double side = p.y <= 0 ? ax - w : Length(Vec2{ax - (w - r), p.y}) - r;
    return std::max(top, side);
}

Vec2 Gradient(double (*f)(Vec2), Vec2 p) {
    constexpr double e = 1e-3;
    return Vec2{f({p.x + e, p.y}) - f({p.x - e, p.y}), f({p.x, p.y + e}) - f({p.x, p.y - e})} *
           (1 / (2 * e));
}

// A half-round moulding across a band: u runs from -1 (inner side) to 1 (outer side) and
// `outward` is the unit direction of the outer side.
Vec3 RoundNormal(double u, Vec2 outward) {
    // Keeps the root below above zero, so a normal at the very edge still leans slightly toward
    // the viewer.
    u = std::clamp(u, -0.999, 0.999);
    return Normalize({outward.x * u, outward.y * u, std::sqrt(1 - u * u)});
}

// A dome over a disc of radius r centred at c.
Vec3 DomeNormal(Vec2 p, Vec2 c, double r, double flatness = 1.0) {
    const Vec2 q = (p - c) * (1 / r);
    // The floor keeps z positive on or past the disc's edge, where 1 - Dot(q, q) reaches zero or
    // less.
    const double zz = std::max(0.02, 1 - Dot(q, q));
    return Normalize({q.x, q.y, std::sqrt(zz) * flatness});
}

// The quadratic Bezier of the left laurel branch; the right one is its mirror image.
Vec2 BranchPoint(double t) {
    // t = 0 is the foot beside the knot and t = 1 the upper tip; Laurel relies on this direction
    // to order and shrink its leaves.
    const Vec2 p0 = {-0.10, 1.02}, p1 = {-1.04, 0.90}, p2 = {-0.80, -0.58};
    const double u = 1 - t;
    return p0 * (u * u) + p1 * (2 * u * t) + p2 * (t * t);
}

}  // namespace

Sample EmblemArt::At(Vec2 p) const {
    switch (style_) {
        case Style::kShieldIcon:
            // The shield's height, top to point, fills the icon.
            return Shield({p.x * 0.85, kShieldTop + (p.y + 1) * 0.5 * (kShieldPoint - kShieldTop)});
        case Style::kStarIcon:
            // Adding the centre cancels the subtraction in Star. The long points measure 0.60, so
            // at this scale their tips land at about 0.97 of the icon's half width.
            return Star(p * 0.62 + kStarCentre);
        case Style::kCrest:
            break;
    }
    // The crown has to precede the shield: its band reaches down to y = -0.67 in the middle, below
    // the shield's top at -0.70.
    for (auto layer : {&EmblemArt::Crown, &EmblemArt::Shield, &EmblemArt::Ribbon}) {
        const Sample s = (this->*layer)(p);
        if (s.ramp >= 0) {
            return s;
        }
    }
    return Laurel(p);
}

Sample EmblemArt::Crown(Vec2 p) const {
    constexpr double halfWidth = 0.44;
    // A cheap rejection. The box must stay larger than the outermost pearls (x to 0.442) and the
    // middle one (y to -1.147), or they would be cut off.
    if (std::abs(p.x) > halfWidth + 0.06 || p.y > kShieldTop + 0.03 || p.y < -1.2) {
        return {};
    }
    // y grows downward, so the negative curve lifts the band's ends: at x = 0.44 its top is -0.91,
    // against -0.86 in the middle.
    const double curve = -0.05 * (p.x / halfWidth) * (p.x / halfWidth);
    const double bandTop = -0.86 + curve, bandBottom = kShieldTop + 0.03 + curve;
    const double xn = std::clamp(p.x / (halfWidth + 0.08), -0.99, 0.99);
    const Vec3 barrel = Normalize({xn, 0, std::sqrt(1 - xn * xn)});
    // Pearls on the tips of the five spikes.
    constexpr double xs[5] = {-0.40, -0.20, 0.0, 0.20, 0.40};
    constexpr double hs[5] = {0.15, 0.19, 0.22, 0.19, 0.15};
    for (int i = 0; i < 5; ++i) {
        const double top = -0.86 - 0.05 * (xs[i] / halfWidth) * (xs[i] / halfWidth) - hs[i];
        const Vec2 c = {xs[i], top - 0.025};
        if (SdCircle(p, c, 0.042) < 0) {
            const Vec3 n = DomeNormal(p, c, 0.042);
            return {ramps_.pearl, Clamp01(0.25 + 0.6 * Lambert(n) + 0.6 * Highlight(n, 30))};
        }
    }
    if (std::abs(p.x) <= halfWidth && p.y >= bandTop && p.y <= bandBottom) {
        return CrownBand(p, (p.y - bandTop) / (bandBottom - bandTop), barrel);
    }
    // Spikes.
    double spike = 0;
    int nearest = 0;
    for (int i = 0; i < 5; ++i) {
        // A spike is 0.17 wide at its foot and the tips stand 0.20 apart, so at most one has a
        // height above zero here. The exponent hollows the flanks: halfway out, f = 0.5 gives
        // about 0.38 of the full height.
        const double f = std::max(0.0, 1 - std::abs(p.x - xs[i]) / 0.085);
        const double h = hs[i] * std::pow(f, 1.4);
        if (h > spike) {
            spike = h;
            nearest = i;
        }
    }
    if (p.y < bandTop && p.y >= bandTop - spike) {
        const double side = p.x < xs[nearest] ? -1 : 1;
        const Vec3 n = Normalize(barrel + Vec3{side * 0.5, -0.35, 0});
        return {ramps_.gold, MetalShade(n)};
    }
    // The velvet cap behind the spikes.
    const Vec2 capCentre = {0, -0.86};
    if (p.y < bandTop && SdEllipse(p, capCentre, 0.42, 0.2) < 0) {
        // Scaling y by 2.1 turns the 0.42 by 0.2 ellipse into a circle of radius 0.42, the shape
        // DomeNormal works on.
        const Vec3 n = DomeNormal({p.x, p.y * 2.1}, {capCentre.x, capCentre.y * 2.1}, 0.42);
        return {ramps_.red, MatteShade(n, 0.15, 0.15) * 0.8};
    }
    return {};
}

Sample EmblemArt::CrownBand(Vec2 p, double v, Vec3 barrel) const {
    if (Detailed()) {
        for (double jx : {-0.28, 0.0, 0.28}) {
            const double curve = -0.05 * (jx / 0.44) * (jx / 0.44);
            const Vec2 c = {jx, (-0.86 + kShieldTop + 0.03) / 2 + curve};
            if (SdEllipse(p, c, 0.05, 0.038) < 0) {
                const Vec3 n = DomeNormal(p, c, 0.05);
                const int ramp = jx == 0.0 ? ramps_.ruby : ramps_.blue;
                return {ramp, Clamp01(0.15 + 0.55 * Lambert(n) + 0.8 * Highlight(n, 40))};
            }
        }
    }
    // Rounded edges above and below the band; v runs from its top (0) to its bottom (1).
    const Vec3 n = v < 0.2 || v > 0.8
                       ? RoundNormal(v < 0.2 ? (0.1 - v) / 0.1 : (v - 0.9) / 0.1, {0, -1})
                       : barrel;
    // The moulding above is built with its outer side upward; flipping y makes the lower edge face
    // down.
    const Vec3 nv = v > 0.8 ? Normalize({n.x + barrel.x, -n.y, n.z}) : n;
    return {ramps_.gold, MetalShade(Normalize(nv + barrel * 0.6))};
}

Sample EmblemArt::Shield(Vec2 p) const {
    const double d = ShieldSdf(p);
    if (d > 0) {
        return {};
    }
    const double rim = Detailed() ? kRimWidth : kRimWidth * 1.5;
    if (d > -rim) {
        Vec2 g = Gradient(&ShieldSdf, p);
        g = g * (1 / std::max(1e-6, Length(g)));
        // Maps depth in the rim to RoundNormal's range: d = 0 gives 1 at the outer edge, d = -rim
        // gives -1 at the inner one.
        const double u = (d + rim / 2) / (rim / 2);
        return {ramps_.gold, MetalShade(RoundNormal(u, g))};
    }
    if (d > -rim - 0.014) {
        return {ramps_.gold, 0.04};
    }
    const Sample star = Star(p);
    // The shifted distance is 0 where the field begins and negative further in, so the inner
    // shadow starts at the groove and not under the rim.
    return star.ramp >= 0 ? star : Field(p, d + rim + 0.014);
}

Sample EmblemArt::Field(Vec2 p, double d) const {
    const bool blue = (p.x < 0) == (p.y < kStarCentre.y);
    // An inner shadow along the rim, a soft light from the upper left, and a faint lozenge
    // diaper pattern.
    const double inner = SmoothStep(0.0, 0.16, -d);
    const double light = 0.55 - 0.22 * (p.x + p.y) / 1.4;
    const double a = (p.x + p.y) * 7.0, b = (p.x - p.y) * 7.0;
    const double fa = std::abs(a - std::round(a)), fb = std::abs(b - std::round(b));
    const double line = Detailed() && std::min(fa, fb) < 0.06 ? 0.72 : 1.0;
    const double cell = 1 - 0.25 * std::min(1.0, std::hypot(fa - 0.5, fb - 0.5) * 2);
    const double shade = Clamp01((0.18 + 0.82 * inner) * light * line * (0.85 + 0.3 * cell));
    return {blue ? ramps_.blue : ramps_.red, shade};
}

Sample EmblemArt::Star(Vec2 p) const {
    const Vec2 q = p - kStarCentre;
    const double r = Length(q);
    // The icon's star is bolder: wider points, a larger ruby, a heavier ring.
    const double bold = style_ == Style::kStarIcon ? 1.7 : 1.0;
    const double ruby = 0.085 * bold, bezel = ruby + 0.027 * bold;
    if (r < ruby) {
        const Vec3 n = DomeNormal(q, {0, 0}, ruby);
        return {ramps_.ruby, Clamp01(0.12 + 0.55 * Lambert(n) + 0.9 * Highlight(n, 50))};
    }
    if (r < bezel) {
        const double mid = (ruby + bezel) / 2, half = (bezel - ruby) / 2;
        return {ramps_.gold, MetalShade(RoundNormal((r - mid) / half, q * (1 / r)))};
    }
    // Eight points: the cardinal ones long and gold, the diagonal ones short and silver.
    const int passes = style_ == Style::kShieldIcon ? 1 : 2;
    // The long points are tested first, so they cover the short ones where both overlap.
    for (int pass = 0; pass < passes; ++pass) {
        const double len = pass == 0 ? 0.60 : 0.38;
        const double width = (pass == 0 ? 0.13 : 0.085) * bold;
        for (int k = 0; k < 4; ++k) {
            const double angle = k * kPi / 2 + (pass == 0 ? 0 : kPi / 4);
            const Vec2 dir = {std::cos(angle), std::sin(angle)}, perp = {-dir.y, dir.x};
            const double s = Dot(q, dir), t = Dot(q, perp);
            // The half width shrinks evenly from `width` at the centre to 0 at the tip; s < 0
            // leaves the opposite side to another k.
            if (s < 0 || s > len || std::abs(t) > width * (1 - s / len)) {
                continue;
            }
            constexpr double height = 0.16;
            // Slopes of a roof with its ridge along the point: the height falls by 0.16 over the
            // length and by 0.16 over the half width, so the two sides of the ridge catch
            // different light.
            const Vec2 slope =
                dir * (-height / len) + perp * (t > 0 ? -height / width : height / width);
            const Vec3 n = NormalFromSlope(slope.x, slope.y);
            return {pass == 0 ? ramps_.gold : ramps_.silver, MetalShade(n)};
        }
    }
    // The compass ring behind the points.
    const double ringHalf = 0.028 * bold;
    if (style_ != Style::kShieldIcon && std::abs(r - 0.43) < ringHalf) {
        return {ramps_.gold, MetalShade(RoundNormal((r - 0.43) / ringHalf, q * (1 / r)))};
    }
    return {};
}

Sample EmblemArt::Laurel(Vec2 p) const {
    // Normals stay in the mirrored frame too, so the right branch is shaded as a mirror image and
    // not lit anew.
    const Vec2 m = {-std::abs(p.x), p.y};  // work on the left branch
    if (m.x > 0.05 || m.y < -0.85 || m.y > 1.15) {
        return {};
    }
    Sample best;
    constexpr int kLeaves = 12;
    // Starts at the branch's tip, so an upper leaf covers the one below it.
    for (int i = kLeaves - 1; i >= 0; --i) {
        const double t = 0.05 + 0.9 * i / (kLeaves - 1);
        const Vec2 base = BranchPoint(t);
        Vec2 tangent = BranchPoint(t + 0.01) - BranchPoint(t - 0.01);
        tangent = tangent * (1 / Length(tangent));
        const double len = 0.27 * (1 - 0.3 * t), width = 0.075 * (1 - 0.25 * t);
        for (int side = -1; side <= 1; side += 2) {
            const Vec2 dir = Rotate(tangent, side * 0.62);
            const Vec2 perp = {-dir.y, dir.x};
            const double s = Dot(m - base, dir), u = Dot(m - base, perp);
            if (s < 0 || s > len) {
                continue;
            }
            const double half = width * std::pow(std::sin(kPi * s / len), 0.8);
            if (std::abs(u) > half) {
                continue;
            }
            const double v = u / half;
            const Vec2 fold = perp * (v * 0.9) + dir * (-0.3 * (s / len - 0.5));
            const Vec3 n = Normalize({fold.x, fold.y, 1});
            double shade = MatteShade(n, 0.18, 0.35);
            if (std::abs(v) < 0.12) {
                shade *= 0.7;  // the midrib
            }
            return {ramps_.green, shade * (0.9 + 0.1 * side)};
        }
    }
    // The stem.
    double dist = 1e9;
    for (int i = 0; i < 24; ++i) {
        dist = std::min(dist, SdSegment(m, BranchPoint(i / 24.0), BranchPoint((i + 1) / 24.0)));
    }
    if (dist < 0.024) {
        return {ramps_.green, 0.2 + 0.3 * (1 - dist / 0.024)};
    }
    return best;
}

Sample EmblemArt::Ribbon(Vec2 p) const {
    const Vec2 knot = {0, 1.0};
    if (SdBox(p, knot, {0.05, 0.045}) < 0) {
        const Vec3 n = Normalize({(p.x - knot.x) / 0.08, (p.y - knot.y) / 0.07, 1});
        return {ramps_.red, MatteShade(n, 0.12, 0.45) * 0.62};
    }
    const Vec2 m = {std::abs(p.x), p.y};
    // Loops.
    const Vec2 lc = {0.14, 0.975};
    const Vec2 l = Rotate(m - lc, -0.25);
    const double outer = SdEllipse(l, {0, 0}, 0.12, 0.062);
    const double inner = SdEllipse(l, {0.01, 0}, 0.07, 0.025);
    if (outer < 0 && inner > 0) {
        const Vec3 n = Normalize({l.x / 0.12 * 0.6, l.y / 0.062, 1});
        return {ramps_.red, MatteShade(n, 0.12, 0.45) * 0.62};
    }
    // Tails with forked ends.
    const Vec2 a = {0.03, 1.03}, b = {0.24, 1.17};
    const Vec2 ab = b - a;
    // s is the fraction of the tail's length, 0 at the knot and 1 at the far end; t is the signed
    // distance from its centre line in design units.
    const double s = Dot(m - a, ab) / Dot(ab, ab);
    const Vec2 perp = Vec2{-ab.y, ab.x} * (1 / Length(ab));
    const double t = Dot(m - a, perp);
    const double fork = s > 0.85 ? 0.035 * (1 - std::abs(t) / 0.035) - (s - 0.85) * 0.25 : 1;
    if (s >= 0 && s <= 1.0 && std::abs(t) < 0.035 && fork > 0) {
        const double twist = std::sin(s * 5.0);
        const Vec3 n = Normalize({perp.x * twist * 0.5, perp.y * twist * 0.5 - 0.2, 1});
        return {ramps_.red, MatteShade(n, 0.18, 0.3) * (0.8 + 0.2 * s)};
    }
    return {};
}

}  // namespace artgen
