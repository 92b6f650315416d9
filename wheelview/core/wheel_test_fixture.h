// WheelTest: a fresh emulated machine, a wheel loaded from a picture held on its disk, and a
// sentinel-filled screen to draw frames into.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <vector>

#include "wheelview/core/wheel.h"
#include "wheelview/host/machine.h"
#include "wheelview/picture/wheel_picture.h"

constexpr uint8_t kSentinel = 0xEE;

// The palette colour of a colour code and shade.
constexpr uint8_t Shade(int code, int shade) {
    return uint8_t((code - 1) * kRampShades + 1 + shade);
}

// Shades of a near-side and a far-side segment at screen column x.
inline int FrontShade(int x) {
    return 35 - std::abs(x - kWheelAxis) / 5;
}
inline int BackShade(int x) {
    return std::abs(x - kWheelAxis) / 5;
}

class WheelTest : public ::testing::Test {
protected:
    WheelTest() { screen_.fill(kSentinel); }
    ~WheelTest() override { FreeWheel(wheel_); }

    // Loads the file's bytes as the picture, with the tables built and the rotation at 0.
    void Load(const std::vector<uint8_t>& bytes) {
        FreeWheel(wheel_);
        machine_.AddFile(kPictureName, bytes);
        ASSERT_EQ(LoadWheel(wheel_, kPictureName), kLoadDone);
        StartRotation(wheel_);
        BuildColumnMap(wheel_);
        SetOffset(0);
    }
    void Load(const WheelPicture& picture) { Load(picture.Encode()); }

    // Turns the wheel to a whole number of columns.
    void SetOffset(int columns) { wheel_.angle = columns * wheel_.angleStep; }

    void Draw() { DrawFrame(wheel_, screen_.data()); }

    uint8_t Pixel(int x, int y) const { return screen_[y * kScreenWidth + x]; }

    // Every screen column outside the wheel still holds the sentinel.
    void ExpectOutsideUntouched() const {
        for (int y = 0; y < kScreenHeight; ++y) {
            for (int x = 0; x < kScreenWidth; ++x) {
                if (x < kWheelLeft || x > kWheelRight) {
                    ASSERT_EQ(Pixel(x, y), kSentinel) << "x " << x << " y " << y;
                }
            }
        }
    }

    Machine machine_;
    Wheel wheel_{};
    std::array<uint8_t, kScreenBytes> screen_;
};

// Bytes of one run in the picture file.
inline void AppendRun(std::vector<uint8_t>& bytes, uint8_t code, uint16_t length) {
    bytes.push_back(code);
    bytes.push_back(uint8_t(length >> 8));
    bytes.push_back(uint8_t(length & 0xFF));
}

// A picture whose every column is one code from top to bottom, chosen per column.
template <typename CodeOf>
WheelPicture ColumnPicture(CodeOf codeOf) {
    WheelPicture picture;
    for (int column = 0; column < WheelPicture::kColumns; ++column) {
        for (int row = 0; row < WheelPicture::kRows; ++row) {
            picture.Set(column, row, codeOf(column));
        }
    }
    return picture;
}
