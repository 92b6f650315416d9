// Dialog units and pixels. A dialog unit is a quarter of the font's average character width
// horizontally and an eighth of its height vertically; 8-point "MS Sans Serif" has the classic
// base units 6 x 13 pixels, so that the layout keeps the proportions it was designed with.
#pragma once

namespace hosted::user32 {

struct BaseUnits {
    int x = 6;
    int y = 13;
};

// The base units of the dialog font at `pointSize` (8 points: 6 x 13).
inline BaseUnits BaseUnitsFor(int pointSize) {
    if (pointSize <= 0) {
        pointSize = 8;
    }
    return BaseUnits{(6 * pointSize + 4) / 8, (13 * pointSize + 4) / 8};
}

// value * numerator / denominator, rounded half away from zero (as MulDiv does).
inline int MulDivRound(int value, int numerator, int denominator) {
    long long p = static_cast<long long>(value) * numerator;
    long long half = denominator / 2;
    return static_cast<int>(p >= 0 ? (p + half) / denominator : -((-p + half) / denominator));
}

inline int UnitsToPixelsX(int units, BaseUnits base) {
    return MulDivRound(units, base.x, 4);
}
inline int UnitsToPixelsY(int units, BaseUnits base) {
    return MulDivRound(units, base.y, 8);
}

}  // namespace hosted::user32
