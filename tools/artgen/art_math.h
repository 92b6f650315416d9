// Small vector math and shaping functions for the art generator.
#pragma once

#include <algorithm>
#include <cmath>

namespace artgen {

// Supplies geometry for drawing shapes: 2D and 3D vectors passed by value, rotations, blending
// curves and distances from a point to a shape. The functions keep no state and build on one
// another: lengths come from dot products, circle and segment distances from lengths, and the
// smooth ramp from the clamp.
inline constexpr double kPi = 3.14159265358979323846;

struct Vec2 {
    double x = 0;
    double y = 0;
};

inline Vec2 operator+(Vec2 a, Vec2 b) {
    return {a.x + b.x, a.y + b.y};
}
inline Vec2 operator-(Vec2 a, Vec2 b) {
    return {a.x - b.x, a.y - b.y};
}
inline Vec2 operator*(Vec2 a, double s) {
    return {a.x * s, a.y * s};
}
inline double Dot(Vec2 a, Vec2 b) {
    return a.x * b.x + a.y * b.y;
}
// Positive when b lies counter-clockwise of a with y pointing up, zero when they are parallel.
inline double Cross(Vec2 a, Vec2 b) {
    return a.x * b.y - a.y * b.x;
}
inline double Length(Vec2 a) {
    return std::sqrt(Dot(a, a));
}
inline Vec2 Rotate(Vec2 a, double angle) {
    const double c = std::cos(angle), s = std::sin(angle);
    return {a.x * c - a.y * s, a.x * s + a.y * c};
}

struct Vec3 {
    double x = 0;
    double y = 0;
    double z = 0;
};

inline Vec3 operator+(Vec3 a, Vec3 b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
inline Vec3 operator-(Vec3 a, Vec3 b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
inline Vec3 operator-(Vec3 a) {
    return {-a.x, -a.y, -a.z};
}
inline Vec3 operator*(Vec3 a, double s) {
    return {a.x * s, a.y * s, a.z * s};
}
inline double Dot(Vec3 a, Vec3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
inline Vec3 Cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline double Length(Vec3 a) {
    return std::sqrt(Dot(a, a));
}
inline Vec3 Normalize(Vec3 a) {
    const double l = Length(a);
    // A zero vector comes back unchanged, which avoids dividing by zero.
    return l > 0 ? a * (1.0 / l) : a;
}
// n must have unit length: d (1, -1, 0) on n (0, 1, 0) gives (1, 1, 0).
inline Vec3 Reflect(Vec3 d, Vec3 n) {
    return d - n * (2.0 * Dot(d, n));
}
// Rotations about the axes (right-handed, angle in radians).
inline Vec3 RotateX(Vec3 v, double a) {
    const double c = std::cos(a), s = std::sin(a);
    return {v.x, v.y * c - v.z * s, v.y * s + v.z * c};
}
inline Vec3 RotateY(Vec3 v, double a) {
    const double c = std::cos(a), s = std::sin(a);
    return {v.x * c + v.z * s, v.y, -v.x * s + v.z * c};
}
inline Vec3 RotateZ(Vec3 v, double a) {
    const double c = std::cos(a), s = std::sin(a);
    return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}

inline double Clamp01(double v) {
    return std::clamp(v, 0.0, 1.0);
}
inline double Mix(double a, double b, double t) {
    return a + (b - a) * t;
}
// The edges must differ, as their gap is the divisor; e0 above e1 gives a falling ramp. With edges
// 0 and 4, x = 1 gives t = 0.25 and a result of 0.15625.
inline double SmoothStep(double e0, double e1, double x) {
    const double t = Clamp01((x - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}

// Signed distances (negative inside).
inline double SdCircle(Vec2 p, Vec2 c, double r) {
    return Length(p - c) - r;
}
inline double SdEllipse(Vec2 p, Vec2 c, double rx, double ry) {
    // A good-enough approximation: exact on the axes, smooth elsewhere.
    const Vec2 q = {(p.x - c.x) / rx, (p.y - c.y) / ry};
    const double k = Length(q);
    return (k - 1.0) * std::min(rx, ry);
}
inline double SdBox(Vec2 p, Vec2 c, Vec2 half) {
    const double dx = std::abs(p.x - c.x) - half.x;
    const double dy = std::abs(p.y - c.y) - half.y;
    const double ox = std::max(dx, 0.0), oy = std::max(dy, 0.0);
    // The root measures distance outside, the second term depth inside. For half sizes 2 and 1
    // about the origin, (5, 5) gives 5 and the centre gives -1.
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(dx, dy), 0.0);
}
inline double SdSegment(Vec2 p, Vec2 a, Vec2 b) {
    const Vec2 pa = p - a, ba = b - a;
    // Clamping keeps the nearest point between the ends, so past them the distance is to a or b,
    // which must differ.
    const double h = Clamp01(Dot(pa, ba) / Dot(ba, ba));
    return Length(pa - ba * h);
}

}  // namespace artgen
