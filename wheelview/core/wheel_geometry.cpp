// The wheel's geometry: which picture columns a screen column sees on each side, and the
// rotation, kept as an angle in radians.
#include "wheelview/core/wheel.h"

namespace {

// Rotation offsets are truncated from a double that is summed step by step and so can fall a
// hair below a whole column; this much of a column is allowed for before truncating.
constexpr double kColumnTolerance = 1e-6;

}  // namespace

void StartRotation(Wheel& wheel) {
    wheel.fullTurn = 8 * MathArcTangent(1.0);
    wheel.angleStep = wheel.fullTurn / kPictureColumns;
    wheel.angle = wheel.angleStep;
}

void BuildColumnMap(Wheel& wheel) {
    for (int x = kWheelLeft; x <= kWheelRight; ++x) {
        int k = x - kWheelLeft;
        double a = MathArcCosine(double(kWheelAxis - x) / kWheelRadius);
        wheel.backColumn[k] = int16_t(kPictureColumns - (a / wheel.fullTurn) * kPictureColumns);
        wheel.frontColumn[k] = int16_t(kPictureColumns - wheel.backColumn[k]);
    }
    for (int k = 0; k < kWheelWidth; ++k) {
        wheel.sameAsNext[k] = k + 1 < kWheelWidth &&
                              wheel.frontColumn[k + 1] == wheel.frontColumn[k] &&
                              wheel.backColumn[k + 1] == wheel.backColumn[k] &&
                              BackShadeAt(kWheelLeft + k + 1) == BackShadeAt(kWheelLeft + k);
    }
}

int RotationOffset(const Wheel& wheel) {
    int offset = int(wheel.angle / wheel.fullTurn * kPictureColumns + kColumnTolerance);
    // An angle a hair short of a full turn (not yet wrapped) is the start of the next one.
    return offset >= kPictureColumns ? offset - kPictureColumns : offset;
}

void AdvanceAngle(Wheel& wheel) {
    wheel.angle += wheel.angleStep;
    if (wheel.angle >= wheel.fullTurn) {
        wheel.angle -= wheel.fullTurn;
        // What is left is 0 or one step plus the error summed over the turn; dropping the error
        // here keeps it from growing turn after turn until it outweighs the tolerance.
        wheel.angle = wheel.angleStep * int(wheel.angle / wheel.angleStep + 0.5);
    }
}
