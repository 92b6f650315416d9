// A small stroke font for the wheel's lettering: capitals drawn as thick lines and arcs with an
// outline, laid out in the wheel's display proportions so that they read upright on the near
// side, where one picture column spans about 1.57 screen pixels and a 4:3 screen's row is 1.2
// pixel widths tall.
#pragma once

#include <stdint.h>

#include "wheelview/picture/wheel_picture.h"

// Size of one picture column and one row at the middle of the near side, in screen-pixel widths.
constexpr double kColumnSpan = 1.5707963267948966;
constexpr double kRowSpan = 1.2;

struct TextStyle {
    double height;   // letter height, in screen-pixel widths
    double stroke;   // stroke thickness
    double outline;  // outline width round the strokes
    double gap;      // space between letters
    uint8_t ink;
    uint8_t edge;  // the outline's colour code
};

// Columns a line of text takes (the capitals of the wheel's words and space).
int TextColumns(const char* text, const TextStyle& style);

// Paints a line of text with its left edge at column and its top at row.
void PaintText(WheelPicture& picture, const char* text, int column, int row,
               const TextStyle& style);
