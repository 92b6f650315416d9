// The column map and the rotation.
#include <gtest/gtest.h>

#include "wheelview/core/wheel.h"
#include "wheelview/host/machine.h"

namespace {

TEST(WheelGeometryTest, ColumnMapFollowsTheCylinder) {
    Machine machine;
    Wheel wheel{};
    StartRotation(wheel);
    BuildColumnMap(wheel);
    struct Case {
        int x, back, front;
    } cases[] = {{70, 360, 0}, {71, 351, 9}, {115, 300, 60}, {160, 270, 90}, {250, 180, 180}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(wheel.backColumn[c.x - kWheelLeft], c.back);
        EXPECT_EQ(wheel.frontColumn[c.x - kWheelLeft], c.front);
    }
    for (int k = 1; k < kWheelWidth; ++k) {
        EXPECT_LE(wheel.backColumn[k], wheel.backColumn[k - 1]) << k;  // the far side mirrored
    }
}

// The summed angle falls a hair short of whole columns; the offset must still advance by
// exactly one column per frame, turn after turn, also long after the start (about 24 days of
// frames at 70 per second).
TEST(WheelGeometryTest, RotationAdvancesOneColumnPerFrameWithAPeriodOf360) {
    Machine machine;
    Wheel wheel{};
    StartRotation(wheel);
    const long frames = 360L * 400000;
    long wrong = 0;
    for (long n = 0; n < frames; ++n) {
        if (RotationOffset(wheel) != int((n + 1) % 360)) {
            ++wrong;
        }
        AdvanceAngle(wheel);
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_GE(wheel.angle, 0.0);
    EXPECT_LT(wheel.angle, wheel.fullTurn);
}

}  // namespace
