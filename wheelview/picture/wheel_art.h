// The wheel's own picture: bands and ornaments in the seven ramps, openwork through which the
// inside of the far side shows, and lettering that reads on the near side.
#pragma once

#include "wheelview/picture/wheel_picture.h"

// Colour codes of the seven ramps.
enum RampCode : uint8_t {
    kClear = 0,
    kBlue = 1,
    kGreen = 2,
    kCyan = 3,
    kRed = 4,
    kUmber = 5,
    kGold = 6,
    kWhite = 7,
};

// Paints the whole picture (deterministic: the same picture every time).
void PaintWheelArt(WheelPicture& picture);
