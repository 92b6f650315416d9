// The wheel's picture, band by band from the top of the screen down. Rows here are screen
// rows (picture row - 28); the cut rows above and the rows below the screen repeat the first
// and the last screen row, so that every column is a handful of runs.
#include "wheelview/picture/wheel_art.h"

#include <cmath>

#include "wheelview/picture/stroke_font.h"

namespace {

constexpr int kShownRows = 200;
constexpr double kPi = 3.14159265358979323846;

void Cell(WheelPicture& picture, int column, int screenRow, uint8_t code) {
    picture.Set(column, screenRow + WheelPicture::kCutRows, code);
}

void Band(WheelPicture& picture, int first, int last, uint8_t code) {
    picture.FillRows(first + WheelPicture::kCutRows, last + WheelPicture::kCutRows, code);
}

// A gold rim with a thin umber line on each side.
void Rim(WheelPicture& picture, int first, int last) {
    Band(picture, first, last, kGold);
    Band(picture, first, first, kUmber);
    Band(picture, last, last, kUmber);
}

// Red band with white diamonds and gold studs between them, 18 columns apart.
void DiamondBand(WheelPicture& picture, int first, int last) {
    Band(picture, first, last, kRed);
    double middle = (first + last) / 2.0;
    double halfRows = (last - first) / 2.0 - 1;
    for (int column = 0; column < WheelPicture::kColumns; ++column) {
        int phase = column % 18;
        double across = std::fabs(phase + 0.5 - 9) * kColumnSpan;  // screen px from the centre
        for (int row = first + 1; row < last; ++row) {
            double down = std::fabs(row - middle) * kRowSpan;
            double diamond = across / 11.0 + down / (halfRows * kRowSpan);
            if (diamond <= 1.0) {
                Cell(picture, column, row, diamond > 0.72 ? kUmber : kWhite);
            }
            double stud = std::hypot((phase < 9 ? phase + 0.5 : phase - 17.5) * kColumnSpan,
                                     (row - middle) * kRowSpan);
            if (stud < 2.6) {
                Cell(picture, column, row, kGold);
            }
        }
    }
}

// Openwork: gold bars crossing diagonally, green rivets where they cross, open between.
void Lattice(WheelPicture& picture, int first, int last) {
    const double period = 30 * kColumnSpan;  // 12 diamonds round the wheel
    const double middle = (first + last) / 2.0;
    for (int column = 0; column < WheelPicture::kColumns; ++column) {
        for (int row = first; row <= last; ++row) {
            double x = (column + 0.5) * kColumnSpan;
            double y = (row + 0.5 - middle) * kRowSpan;
            double rising = std::fmod(x + y * 1.3 + 10 * period, period);
            double falling = std::fmod(x - y * 1.3 + 10 * period, period);
            bool bar = std::fmin(rising, period - rising) < 2.6 ||
                       std::fmin(falling, period - falling) < 2.6;
            Cell(picture, column, row, bar ? kGold : kClear);
            double cx = std::fmod(x + 10 * period, period);
            double rivet = std::hypot(std::fmin(cx, period - cx), y);
            if (rivet < 4.2) {
                Cell(picture, column, row, rivet < 2.4 ? kGreen : kUmber);
            }
        }
    }
}

// Arcade: cyan piers with open round-headed windows, a red keystone over each.
void Arcade(WheelPicture& picture, int first, int last) {
    const int bay = 24;                                         // 15 bays round the wheel
    const double halfWidth = 7.5 * kColumnSpan;                 // window half-width, screen px
    const double springing = first + 4 + halfWidth / kRowSpan;  // where the arch starts
    for (int column = 0; column < WheelPicture::kColumns; ++column) {
        double across = ((column % bay) + 0.5 - bay / 2.0) * kColumnSpan;
        for (int row = first; row <= last; ++row) {
            bool open;
            if (row > last - 3) {
                open = false;  // the sill
            } else if (row >= springing) {
                open = std::fabs(across) < halfWidth;
            } else {
                open = std::hypot(across, (springing - row) * kRowSpan) < halfWidth;
            }
            // The keystone sits in the pier above the arch's crown.
            bool keystone = std::fabs(across) < 3 && row < springing - halfWidth / kRowSpan + 1;
            Cell(picture, column, row, open ? kClear : (keystone ? kRed : kCyan));
        }
    }
}

// Cyan waves rolling over blue.
void Waves(WheelPicture& picture, int first, int last) {
    double middle = (first + last) / 2.0;
    double height = (last - first) / 2.0 - 1;
    for (int column = 0; column < WheelPicture::kColumns; ++column) {
        double crest = middle + height * std::sin(2 * kPi * column / 20.0);
        for (int row = first; row <= last; ++row) {
            Cell(picture, column, row, row >= crest ? kCyan : kBlue);
        }
        Cell(picture, column, int(std::lround(crest)), kWhite);
    }
}

// A four-pointed gold star with a red heart and an umber edge, centred on a cell; radius in
// screen-pixel widths.
void Star(WheelPicture& picture, int column, int row, double radius) {
    int columns = int(radius / kColumnSpan) + 3, rows = int(radius / kRowSpan) + 3;
    for (int dr = -rows; dr <= rows; ++dr) {
        for (int dc = -columns; dc <= columns; ++dc) {
            double x = std::fabs(dc) * kColumnSpan / radius, y = std::fabs(dr) * kRowSpan / radius;
            double shape = std::sqrt(x) + std::sqrt(y);  // 1 on the star's concave outline
            double heart = std::hypot(x, y);
            if (shape <= 1.0) {
                Cell(picture, column + dc, row + dr, heart < 0.16 ? kRed : kGold);
            } else if (shape <= 1.18) {
                Cell(picture, column + dc, row + dr, kUmber);
            }
        }
    }
}

// The lettering band: white capitals outlined in umber on blue, with gold stars between.
void Lettering(WheelPicture& picture, int first, int last) {
    Band(picture, first, last, kBlue);
    const TextStyle letters = {40, 6.5, 2.2, 8, kWhite, kUmber};
    const char* words[] = {"VELMORA", "WHEEL"};
    const int starColumns = 26;
    int used = 2 * starColumns;
    for (const char* word : words) {
        used += TextColumns(word, letters);
    }
    // The two words and two stars, spread evenly round the wheel.
    int space = (WheelPicture::kColumns - used) / 4;
    int top = first + 2 + WheelPicture::kCutRows;  // PaintText takes picture rows
    int middle = (first + last) / 2;
    int column = space / 2;
    for (const char* word : words) {
        PaintText(picture, word, column, top, letters);
        column += TextColumns(word, letters) + space;
        Star(picture, column + starColumns / 2, middle, 22);
        column += starColumns + space;
    }
}

// The cut rows take the colour of the first shown row, the rows below the screen that of the
// last, so that they add no runs.
void ExtendEnds(WheelPicture& picture) {
    for (int column = 0; column < WheelPicture::kColumns; ++column) {
        uint8_t top = picture.At(column, WheelPicture::kCutRows);
        for (int row = 0; row < WheelPicture::kCutRows; ++row) {
            picture.Set(column, row, top);
        }
        int lastShown = WheelPicture::kCutRows + kShownRows - 1;
        uint8_t bottom = picture.At(column, lastShown);
        for (int row = lastShown + 1; row < WheelPicture::kRows; ++row) {
            picture.Set(column, row, bottom);
        }
    }
}

}  // namespace

void PaintWheelArt(WheelPicture& picture) {
    Rim(picture, 0, 5);
    DiamondBand(picture, 6, 27);
    Rim(picture, 28, 33);
    Lattice(picture, 34, 71);
    Rim(picture, 72, 77);
    Lettering(picture, 78, 127);
    Rim(picture, 128, 133);
    Arcade(picture, 134, 175);
    Rim(picture, 176, 181);
    Waves(picture, 182, 193);
    Rim(picture, 194, 199);
    ExtendEnds(picture);
}
