// The butterfly.
#include "butterfly_art.h"

#include <array>

#include "shading.h"

namespace artgen {

namespace {

constexpr double kTilt = 0.35;  // seen a little from behind, radians
constexpr int kFlapsPerLoop = 4;

// Wing outlines in wing coordinates: u from the body outward, v along the body (head +).
constexpr std::array<Vec2, 11> kFore = {{{0.02, 0.30},
                                         {0.22, 0.52},
                                         {0.48, 0.68},
                                         {0.74, 0.74},
                                         {0.90, 0.66},
                                         {0.93, 0.50},
                                         {0.84, 0.32},
                                         {0.66, 0.16},
                                         {0.44, 0.06},
                                         {0.22, 0.02},
                                         {0.04, 0.04}}};
constexpr std::array<Vec2, 10> kHind = {{{0.04, 0.06},
                                         {0.32, 0.06},
                                         {0.58, -0.04},
                                         {0.70, -0.22},
                                         {0.66, -0.42},
                                         {0.50, -0.58},
                                         {0.30, -0.62},
                                         {0.14, -0.50},
                                         {0.05, -0.30},
                                         {0.02, -0.10}}};

// Signed distance to a closed polygon (negative inside).
template <size_t N>
double SdPolygon(Vec2 p, const std::array<Vec2, N>& v) {
    double d = Dot(p - v[0], p - v[0]);
    double s = 1;
    for (size_t i = 0, j = N - 1; i < N; j = i, ++i) {
        const Vec2 e = v[j] - v[i], w = p - v[i];
        const Vec2 b = w - e * Clamp01(Dot(w, e) / Dot(e, e));
        d = std::min(d, Dot(b, b));
        const bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) {
            s = -s;
        }
    }
    return s * std::sqrt(d);
}

// Rounds the polygon's corners a little.
template <size_t N>
double WingSdf(Vec2 p, const std::array<Vec2, N>& v) {
    return SdPolygon(p, v) - 0.03;
}

bool EllipsoidHit(Vec3 o, Vec3 d, Vec3 c, Vec3 r, double& t, Vec3& n) {
    const Vec3 oc = {(o.x - c.x) / r.x, (o.y - c.y) / r.y, (o.z - c.z) / r.z};
    const Vec3 dd = {d.x / r.x, d.y / r.y, d.z / r.z};
    const double a = Dot(dd, dd), b = Dot(oc, dd), cc = Dot(oc, oc) - 1;
    const double h = b * b - a * cc;
    if (h < 0) {
        return false;
    }
    t = (-b - std::sqrt(h)) / a;
    const Vec3 x = o + d * t;
    n = Normalize(
        {(x.x - c.x) / (r.x * r.x), (x.y - c.y) / (r.y * r.y), (x.z - c.z) / (r.z * r.z)});
    return true;
}

}  // namespace

ButterflyArt::ButterflyArt(const ButterflyRamps& ramps, double phase, bool flap) : ramps_(ramps) {
    const double w = 2 * kPi * kFlapsPerLoop * phase;
    // Quick downstroke, slower upstroke: the cosine is bent toward the top.
    const double c = std::cos(w + 0.4 * std::sin(w));
    angle_ = flap ? (0.42 + 0.72 * c) : 0.18;
    bob_ = flap ? 0.035 * std::sin(w) : 0;
}

Sample ButterflyArt::At(Vec2 p) const {
    // View space: x right, y down, z toward the viewer. Object space: x right, y toward the
    // head, z up off the wings' rest plane; the viewer looks down with a slight tilt.
    const auto toObject = [](Vec3 v) {
        const Vec3 r = RotateX({v.x, -v.y, v.z}, -kTilt);
        return r;
    };
    const Vec3 o = toObject({p.x, p.y + 0.08 - bob_, 5});
    const Vec3 d = toObject({0, 0, -1});
    double tw = 1e30, tb = 1e30;
    const Sample body = Body(o, d, tb);
    const Sample wing = Wing(o, d, tw);
    if (body.ramp >= 0 && tb <= tw) {
        return body;
    }
    if (wing.ramp >= 0) {
        return wing;
    }
    return Antennae({p.x, p.y - bob_});
}

Sample ButterflyArt::Wing(Vec3 o, Vec3 d, double& t) const {
    Sample best;
    for (int side = -1; side <= 1; side += 2) {
        // The wing plane holds the body axis (y) and the direction (side cos a, 0, sin a).
        const Vec3 span = {side * std::cos(angle_), 0, std::sin(angle_)};
        const Vec3 n = Normalize(Cross(span, {0, 1, 0})) * static_cast<double>(side);
        const double denom = Dot(n, d);
        if (std::abs(denom) < 1e-9) {
            continue;
        }
        const double ti = -Dot(n, o) / denom;
        if (ti >= t) {
            continue;
        }
        const Vec3 x = o + d * ti;
        const double u = Dot(x, span), v = x.y;
        if (u < 0) {
            continue;
        }
        const bool fore = WingSdf({u, v}, kFore) < 0;
        if (!fore && WingSdf({u, v}, kHind) >= 0) {
            continue;
        }
        // Light on the wing, which side of it is toward the viewer, in view space.
        Vec3 nv = RotateX(n, kTilt);
        nv = {nv.x, -nv.y, nv.z};
        if (nv.z < 0) {
            nv = -nv;
        }
        const double light = MatteShade(nv, 0.3, 0.2);
        t = ti;
        best = WingColour(u, v, fore, light);
    }
    return best;
}

Sample ButterflyArt::WingColour(double u, double v, bool fore, double light) const {
    const Vec2 p = {u, v};
    const double edge = fore ? -WingSdf(p, kFore) : -WingSdf(p, kHind);
    const double border = fore ? 0.11 : 0.1;
    // A white-spotted black border.
    if (edge < border) {
        const Vec2 c = fore ? Vec2{0.5, 0.38} : Vec2{0.32, -0.25};
        const double phi = std::atan2(v - c.y, u - c.x);
        const double spots = std::cos(phi * (fore ? 16 : 13));
        if (edge > 0.035 && edge < border - 0.025 && spots > 0.55) {
            return {ramps_.white, light};
        }
        return {ramps_.black, light * 0.8};
    }
    // Black veins radiating from the wing root, and a black leading edge on the forewing.
    const Vec2 root = {0.0, fore ? 0.12 : 0.0};
    const double a = std::atan2(v - root.y, u - root.x), r = Length(p - root);
    const double vein = std::abs(std::sin(a * (fore ? 9 : 8)));
    const double width = 0.11 + 0.1 * Clamp01(1 - r);
    if (vein < width * (0.6 + 0.5 * r) || (fore && edge < border + 0.05 && v > 0.35)) {
        return {ramps_.black, light * 0.75};
    }
    // A few pale patches near the forewing tip.
    if (fore && u > 0.62 && u < 0.82 && v > 0.42 && v < 0.58) {
        const double s = std::cos(u * 40) * std::cos(v * 40);
        if (s > 0.4) {
            return {ramps_.white, light * 0.95};
        }
    }
    // Orange, deeper toward the root and the border.
    const double depth =
        SmoothStep(0.0, 0.4, r) * (0.75 + 0.25 * SmoothStep(border, border + 0.15, edge));
    return {ramps_.orange, Clamp01(light * (0.55 + 0.5 * depth))};
}

Sample ButterflyArt::Body(Vec3 o, Vec3 d, double& t) const {
    struct Part {
        Vec3 c, r;
    };
    static constexpr Part kParts[] = {
        {{0, 0.30, 0.02}, {0.055, 0.055, 0.05}},  // head
        {{0, 0.14, 0.02}, {0.075, 0.15, 0.07}},   // thorax
        {{0, -0.24, 0.0}, {0.055, 0.28, 0.05}},   // abdomen
    };
    Sample best;
    for (const Part& part : kParts) {
        double ti;
        Vec3 n;
        if (EllipsoidHit(o, d, part.c, part.r, ti, n) && ti < t) {
            Vec3 nv = RotateX(n, kTilt);
            nv = {nv.x, -nv.y, nv.z};
            const Vec3 x = o + d * ti;
            // Rings on the abdomen, spots on the thorax.
            double stripe = 1;
            if (x.y < -0.0) {
                stripe = std::abs(std::sin(x.y * 45)) < 0.3 ? 0.6 : 1.0;
            }
            t = ti;
            best = {ramps_.body, MatteShade(nv, 0.2, 0.5) * stripe};
        }
    }
    return best;
}

Sample ButterflyArt::Antennae(Vec2 p) const {
    for (int side = -1; side <= 1; side += 2) {
        // Two gently curved feelers from the head, each ending in a club.
        for (int i = 0; i < 12; ++i) {
            const double s0 = i / 12.0, s1 = (i + 1) / 12.0;
            const auto at = [&](double s) {
                return Vec2{side * (0.03 + 0.22 * s + 0.05 * s * s),
                            -0.42 - 0.38 * s + 0.1 * s * s};
            };
            if (SdSegment(p, at(s0), at(s1)) < 0.011) {
                return {ramps_.black, 0.85, false};
            }
        }
        const Vec2 tip = {side * 0.30, -0.70};
        if (SdCircle(p, tip, 0.032) < 0) {
            return {ramps_.black, 0.9};
        }
    }
    return {};
}

}  // namespace artgen
