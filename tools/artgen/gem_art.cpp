// The turning brilliant.
#include "gem_art.h"

#include "shading.h"

namespace artgen {

namespace {

// Colours a point of the gem's picture by casting a ray at a solid bounded by planes and at its
// setting, and keeping the nearest hit. The constructor builds the planes and the edge scales,
// which are only read afterwards. Rays are intersected in object space but lit in view space, so
// normals and directions pass through ToView before shading. Stone finds the entry facet and bends
// the ray inward; TraceInside follows it and supplies both the light and the number of
// reflections.
constexpr double kTilt = 0.95;   // top toward the viewer, radians
constexpr double kIndex = 2.0;   // refractive index of the stone
constexpr double kGirdle = 1.0;  // girdle radius
constexpr double kTable = 0.36;  // table height above the girdle
constexpr double kColletRadius = 1.03;
constexpr double kDeg = kPi / 180;

Vec3 Azimuth(double phi, double tiltFromVertical, bool down) {
    const double s = std::sin(tiltFromVertical);
    return {s * std::cos(phi), (down ? -1 : 1) * std::cos(tiltFromVertical), s * std::sin(phi)};
}

// Snell's law for unit vectors. n must face against d, and eta is the index on the incoming side
// divided by that on the far side. A negative k means total reflection, and `out` is left
// untouched. Leaving the stone (eta = 2), that happens beyond 30 degrees from the normal.
bool Refract(Vec3 d, Vec3 n, double eta, Vec3& out) {
    const double cosi = -Dot(d, n);
    const double k = 1 - eta * eta * (1 - cosi * cosi);
    if (k < 0) {
        return false;
    }
    out = Normalize(d * eta + n * (eta * cosi - std::sqrt(k)));
    return true;
}

// The studio around the stone, in view space: a key light, a fill, a soft front light and a
// ring of small lamps overhead, which make the facets flash as the stone turns.
double Environment(Vec3 dir) {
    const Vec3 key = Normalize({-0.5, -0.8, 0.55}), fill = Normalize({0.85, -0.25, 0.45});
    const Vec3 front = Normalize({0.1, -0.1, 1});
    const double lamps = std::pow(0.5 + 0.5 * std::cos(std::atan2(dir.x, -dir.y) * 7), 8) *
                         SmoothStep(0.1, 0.6, -dir.y + 0.3 * dir.z);
    return 0.06 + 1.2 * std::pow(std::max(0.0, Dot(dir, key)), 5) +
           0.7 * std::pow(std::max(0.0, Dot(dir, fill)), 8) +
           0.55 * std::pow(std::max(0.0, Dot(dir, front)), 2) + 0.8 * lamps;
}

// Distance along the unit ray rd to the capsule around pa-pb, or -1 on a miss. The side is solved
// first; y is the position along the axis scaled by baba, so a value outside 0 to baba moves on to
// the sphere at that end.
double CapsuleHit(Vec3 ro, Vec3 rd, Vec3 pa, Vec3 pb, double ra) {
    const Vec3 ba = pb - pa, oa = ro - pa;
    const double baba = Dot(ba, ba), bard = Dot(ba, rd), baoa = Dot(ba, oa);
    const double rdoa = Dot(rd, oa), oaoa = Dot(oa, oa);
    const double a = baba - bard * bard;
    const double b = baba * rdoa - baoa * bard;
    const double c = baba * oaoa - baoa * baoa - ra * ra * baba;
    const double h = b * b - a * c;
    if (h < 0) {
        return -1;
    }
    const double t = (-b - std::sqrt(h)) / a;
    const double y = baoa + t * bard;
    if (y > 0 && y < baba) {
        return t;
    }
    const Vec3 oc = y <= 0 ? oa : ro - pb;
    const double b2 = Dot(rd, oc), c2 = Dot(oc, oc) - ra * ra, h2 = b2 * b2 - c2;
    return h2 > 0 ? -b2 - std::sqrt(h2) : -1;
}

}  // namespace

GemArt::GemArt(const GemRamps& ramps, double turn) : ramps_(ramps), spin_(turn * kPi / 4) {
    const auto through = [](Vec3 n, Vec3 point) { return Plane{n, Dot(n, point)}; };
    planes_.push_back({{0, 1, 0}, kTable});
    for (int k = 0; k < 16; ++k) {
        const double phi = k * 22.5 * kDeg;
        const Vec3 rim = {kGirdle * std::cos(phi), 0, kGirdle * std::sin(phi)};
        planes_.push_back({{std::cos(phi), 0, std::sin(phi)}, kGirdle});  // girdle
        const double half = phi + 11.25 * kDeg;
        const Vec3 rimHalf = {kGirdle * std::cos(half), 0, kGirdle * std::sin(half)};
        // Upper and lower girdle facets.
        planes_.push_back(through(Azimuth(half, 44 * kDeg, false), rimHalf + Vec3{0, 0.025, 0}));
        planes_.push_back(through(Azimuth(half, 46 * kDeg, true), rimHalf + Vec3{0, -0.025, 0}));
        // Every second step, so these facets come in eights and the stone repeats every 45
        // degrees, as the loop's turn requires.
        if (k % 2 == 0) {
            // Bezel (crown) facets, star facets and pavilion main facets.
            planes_.push_back(through(Azimuth(phi, 34 * kDeg, false), rim + Vec3{0, 0.03, 0}));
            const double star = phi + 22.5 * kDeg;
            planes_.push_back(
                through(Azimuth(star, 22 * kDeg, false),
                        {0.62 * std::cos(star), kTable - 0.01, 0.62 * std::sin(star)}));
            planes_.push_back(through(Azimuth(phi, 41 * kDeg, true), rim + Vec3{0, -0.03, 0}));
        }
    }
    const size_t n = planes_.size();
    inverseSine_.resize(n * n);
    for (size_t i = 0; i < n; ++i) {
        for (size_t j = 0; j < n; ++j) {
            // The floor covers parallel and opposite planes, and a plane paired with itself, whose
            // sine is 0; it limits the scale to 4.
            inverseSine_[i * n + j] = 1 / std::max(0.25, Length(Cross(planes_[i].n, planes_[j].n)));
        }
    }
}

// Spin first, then tilt, then flip y, because the picture's y runs down. ToObject undoes these
// steps in reverse order, so the two must change together.
Vec3 GemArt::ToView(Vec3 v) const {
    const Vec3 r = RotateX(RotateY(v, spin_), kTilt);
    return {r.x, -r.y, r.z};
}

Vec3 GemArt::ToObject(Vec3 v) const {
    return RotateY(RotateX({v.x, -v.y, v.z}, -kTilt), -spin_);
}

Sample GemArt::At(Vec2 p) const {
    // The view is orthographic, with one ray direction for the whole picture. Sampling 0.08 lower
    // moves the gem up by that amount.
    const Vec3 origin = ToObject({p.x, p.y + 0.08, 5});
    const Vec3 dir = ToObject({0, 0, -1});
    Hit best = Stone(origin, dir);
    for (const Hit& h : {Collet(origin, dir), Claws(origin, dir)}) {
        if (h.t < best.t) {
            best = h;
        }
    }
    return best.sample;
}

GemArt::Hit GemArt::Stone(Vec3 o, Vec3 d) const {
    double enter = -1e30, exit = 1e30;
    int face = -1;
    // Clips the ray against each plane: the last entry and the first exit bound the part inside
    // the convex stone, and an entry after the exit is a miss.
    for (size_t i = 0; i < planes_.size(); ++i) {
        const double denom = Dot(planes_[i].n, d), dist = planes_[i].d - Dot(planes_[i].n, o);
        if (std::abs(denom) < 1e-12) {
            if (dist < 0) {
                return {};
            }
            continue;
        }
        const double t = dist / denom;
        if (denom < 0 && t > enter) {
            enter = t;
            face = static_cast<int>(i);
        } else if (denom > 0 && t < exit) {
            exit = t;
        }
    }
    if (face < 0 || enter > exit) {
        return {};
    }
    const Vec3 x = o + d * enter, n = planes_[face].n;
    // Facet edges catch the light: find how near the point is to a neighbouring facet.
    double edge = 1e9;
    for (size_t i = 0; i < planes_.size(); ++i) {
        if (static_cast<int>(i) != face) {
            const double scale = inverseSine_[static_cast<size_t>(face) * planes_.size() + i];
            // Distance to the plane times 1 / sine is the distance within the facet to the shared
            // edge: 0.005 from a plane at 30 degrees gives 0.010, inside the 0.014 highlight. The
            // stone is convex, so taking the minimum over the planes needs no list of neighbours.
            edge = std::min(edge, (planes_[i].d - Dot(planes_[i].n, x)) * scale);
        }
    }
    const double reflected = Environment(ToView(Reflect(d, n)));
    const double fresnel = 0.12 + 0.5 * std::pow(1 - std::max(0.0, -Dot(d, n)), 3);
    Vec3 inside;
    double light = 0;
    int bounces = 0;
    if (Refract(d, n, 1 / kIndex, inside)) {
        light = TraceInside(x, inside, bounces);
    }
    double shade = Clamp01(0.08 + 0.8 * light * (1 - fresnel) + fresnel * reflected);
    if (edge < 0.014) {
        shade = Clamp01(shade * 0.6 + 0.45);
    }
    // Sparks of colour where light leaves after several internal reflections.
    const bool fire = bounces >= 3 && light > 0.7 && edge >= 0.014;
    return {enter, {fire ? ramps_.fire : ramps_.gem, shade}};
}

double GemArt::TraceInside(Vec3 x, Vec3 d, int& bounces) const {
    double travelled = 0;
    for (bounces = 0; bounces < 5; ++bounces) {
        double t = 1e30;
        int face = -1;
        for (size_t i = 0; i < planes_.size(); ++i) {
            const double denom = Dot(planes_[i].n, d);
            // Considers only planes the ray moves toward, which leaves out the facet it has just
            // entered through or bounced off.
            if (denom > 1e-9) {
                const double ti = (planes_[i].d - Dot(planes_[i].n, x)) / denom;
                if (ti < t) {
                    t = ti;
                    face = static_cast<int>(i);
                }
            }
        }
        if (face < 0) {
            return 0;
        }
        x = x + d * std::max(t, 0.0);
        travelled += std::max(t, 0.0);
        const Vec3 n = planes_[face].n;
        Vec3 out;
        // Refract wants the normal against the ray, hence -n.
        if (Refract(d, -n, kIndex, out)) {
            // Out through the facet; a little of the light is lost on the way.
            return Environment(ToView(out)) * std::exp(-0.12 * travelled);
        }
        d = Reflect(d, n);
    }
    return 0.02;
}

GemArt::Hit GemArt::Collet(Vec3 o, Vec3 d) const {
    const double a = d.x * d.x + d.z * d.z, b = 2 * (o.x * d.x + o.z * d.z);
    const double c = o.x * o.x + o.z * o.z - kColletRadius * kColletRadius;
    const double disc = b * b - 4 * a * c;
    if (a < 1e-12 || disc < 0) {
        return {};
    }
    // The near side comes first; where the ray passes it above or below the band, the far side can
    // still be seen from within.
    for (double sign : {-1.0, 1.0}) {
        const double t = (-b + sign * std::sqrt(disc)) / (2 * a);
        const Vec3 x = o + d * t;
        if (x.y < -0.13 || x.y > 0.05) {
            continue;
        }
        // A beaded band: 24 beads turning with the stone.
        const double phi = std::atan2(x.z, x.x);
        const double v = (x.y + 0.04) / 0.09;
        Vec3 n = Normalize({x.x, 0, x.z});
        if (sign > 0) {
            n = -n;  // the inside of the band, seen over the far rim
        }
        // 24 is a multiple of 8, so an eighth of a turn shifts the beads by exactly three and the
        // loop closes.
        const double bead = std::sin(phi * 24);
        n = Normalize(n + Vec3{0, -v * 0.9, 0} + Vec3{-n.z, 0, n.x} * (0.35 * bead));
        return {t, {ramps_.gold, MetalShade(ToView(n)) * (sign > 0 ? 0.55 : 1.0)}};
    }
    return {};
}

GemArt::Hit GemArt::Claws(Vec3 o, Vec3 d) const {
    Hit best;
    for (int k = 0; k < 8; ++k) {
        const double phi = (22.5 + 45 * k) * kDeg;
        const Vec3 dirH = {std::cos(phi), 0, std::sin(phi)};
        const Vec3 a = dirH * 1.02 + Vec3{0, -0.02, 0}, b = dirH * 0.84 + Vec3{0, 0.12, 0};
        const double t = CapsuleHit(o, d, a, b, 0.055);
        if (t > 0 && t < best.t) {
            const Vec3 x = o + d * t, ba = b - a;
            // The nearest point on the axis, held to its ends, gives the right normal on the side
            // and on the round caps alike.
            const double h = Clamp01(Dot(x - a, ba) / Dot(ba, ba));
            const Vec3 n = Normalize(x - (a + ba * h));
            best = {t, {ramps_.gold, MetalShade(ToView(n))}};
        }
    }
    return best;
}

}  // namespace artgen
