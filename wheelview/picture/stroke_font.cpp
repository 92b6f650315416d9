// Stroke font: each capital a few segments in a box 4 units wide and 6 tall, y downwards.
#include "wheelview/picture/stroke_font.h"

#include <cmath>
#include <vector>

namespace {

// Strokes stay in font units, and PaintGlyph brings each cell centre into the same units before
// measuring. A style's height therefore changes only the scale, not the tables of points.
struct Point {
    double x, y;
};

struct Segment {
    Point a, b;
};

using Strokes = std::vector<Segment>;

// Every letter has the same box, even a narrow one such as I, so spacing does not depend on the
// letter. Strokes run along the box's edges, and their thickness reaches beyond it.
constexpr double kBoxWidth = 4;
constexpr double kBoxHeight = 6;
constexpr double kPi = 3.14159265358979323846;

// An elliptical arc from angle `from` to `to` (radians, 0 along +x, y downwards) as segments.
void AddArc(Strokes& strokes, Point centre, double rx, double ry, double from, double to) {
    // The joints lie on the curve and the pieces cut slightly inside it. For the full turn of O
    // each piece spans 22.5 degrees.
    const int pieces = 16;
    Point last = {centre.x + rx * std::cos(from), centre.y + ry * std::sin(from)};
    for (int i = 1; i <= pieces; ++i) {
        double t = from + (to - from) * i / pieces;
        Point next = {centre.x + rx * std::cos(t), centre.y + ry * std::sin(t)};
        strokes.push_back({last, next});
        last = next;
    }
}

// Joins the points in order, so n points give n - 1 segments and a single point gives none.
void AddLines(Strokes& strokes, std::initializer_list<Point> points) {
    const Point* previous = nullptr;
    for (const Point& point : points) {
        if (previous) {
            strokes.push_back({*previous, point});
        }
        previous = &point;
    }
}

Strokes GlyphStrokes(char letter) {
    Strokes s;
    switch (letter) {
        case 'A':
            AddLines(s, {{0, 6}, {2, 0}, {4, 6}});
            AddLines(s, {{0.8, 3.9}, {3.2, 3.9}});
            break;
        case 'E':
            AddLines(s, {{4, 0}, {0, 0}, {0, 6}, {4, 6}});
            AddLines(s, {{0, 3}, {3, 3}});
            break;
        case 'H':
            AddLines(s, {{0, 0}, {0, 6}});
            AddLines(s, {{4, 0}, {4, 6}});
            AddLines(s, {{0, 3}, {4, 3}});
            break;
        case 'I':
            AddLines(s, {{2, 0}, {2, 6}});
            AddLines(s, {{1, 0}, {3, 0}});
            AddLines(s, {{1, 6}, {3, 6}});
            break;
        case 'L':
            AddLines(s, {{0, 0}, {0, 6}, {4, 6}});
            break;
        case 'M':
            AddLines(s, {{0, 6}, {0, 0}, {2, 3.6}, {4, 0}, {4, 6}});
            break;
        case 'O':
            AddArc(s, {2, 3}, 2, 3, 0, 2 * kPi);
            break;
        case 'R':
            AddLines(s, {{0, 6}, {0, 0}, {2.4, 0}});
            // With y downwards, -kPi / 2 is the top: the bowl runs from (2.4, 0) through (4, 1.5)
            // to (2.4, 3), where the next line takes over.
            AddArc(s, {2.4, 1.5}, 1.6, 1.5, -kPi / 2, kPi / 2);
            AddLines(s, {{2.4, 3}, {0, 3}});
            AddLines(s, {{1.8, 3}, {4, 6}});
            break;
        case 'V':
            AddLines(s, {{0, 0}, {2, 6}, {4, 0}});
            break;
        case 'W':
            AddLines(s, {{0, 0}, {1, 6}, {2, 2.4}, {3, 6}, {4, 0}});
            break;
        default:
            break;  // space and anything unknown: nothing drawn
    }
    return s;
}

double Distance(Point p, const Segment& segment) {
    double dx = segment.b.x - segment.a.x, dy = segment.b.y - segment.a.y;
    double length = dx * dx + dy * dy;
    // length is the squared length, so t is the fraction along the segment nearest to p; a segment
    // without length uses its first point.
    double t = length > 0 ? ((p.x - segment.a.x) * dx + (p.y - segment.a.y) * dy) / length : 0;
    // Beyond an end, the end itself is nearest, which gives strokes round caps: from (4, 3) to the
    // segment (0, 3) to (3, 3), t is 1.33, becomes 1, and the distance is 1.
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    double ex = p.x - (segment.a.x + t * dx), ey = p.y - (segment.a.y + t * dy);
    return std::sqrt(ex * ex + ey * ey);
}

double Scale(const TextStyle& style) {
    return style.height / kBoxHeight;  // screen-pixel widths per font unit
}

// Rounded to whole cells once per letter, so all letters stand equally far apart and TextColumns
// agrees with PaintText.
int AdvanceColumns(const TextStyle& style) {
    return int(std::lround((kBoxWidth * Scale(style) + style.gap) / kColumnSpan));
}

// Paints the cells of one glyph lying within `reach` of its strokes.
void PaintGlyph(WheelPicture& picture, char letter, int column, int row, const TextStyle& style,
                double reach, uint8_t code) {
    Strokes strokes = GlyphStrokes(letter);
    double scale = Scale(style);
    // Always the margin of the outlined letter, whatever reach is. Both passes then use the same
    // grid, and the ink lands in the middle of its outline. It also makes column and row the
    // corner of the outline, not of the font box.
    double margin = style.stroke / 2 + style.outline;
    // Rounded up with one cell to spare; cells too far from a stroke are left as they are.
    int columns = int(std::ceil((kBoxWidth * scale + 2 * margin) / kColumnSpan)) + 1;
    int rows = int(std::ceil((kBoxHeight * scale + 2 * margin) / kRowSpan)) + 1;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            // Cell centre, in font units from the box's top left corner.
            Point p = {((c + 0.5) * kColumnSpan - margin) / scale,
                       ((r + 0.5) * kRowSpan - margin) / scale};
            for (const Segment& segment : strokes) {
                // The distance is in font units and reach is in the style's units, hence the
                // scale.
                if (Distance(p, segment) * scale <= reach) {
                    picture.Set(column + c, row + r, code);
                    break;
                }
            }
        }
    }
}

}  // namespace

// Counts one advance per character, spaces and undrawn characters included, so the gap after the
// last letter is part of the result. Empty text gives 0.
int TextColumns(const char* text, const TextStyle& style) {
    int count = 0;
    while (text[count] != '\0') {
        ++count;
    }
    return count * AdvanceColumns(style);
}

void PaintText(WheelPicture& picture, const char* text, int column, int row,
               const TextStyle& style) {
    // Outlines first for the whole line, so that no letter's outline covers its neighbour's ink.
    for (int pass = 0; pass < 2; ++pass) {
        // Half the stroke lies on each side of its centre line; the first pass reaches further by
        // the outline's width.
        double reach = style.stroke / 2 + (pass == 0 ? style.outline : 0);
        uint8_t code = pass == 0 ? style.edge : style.ink;
        for (int i = 0; text[i] != '\0'; ++i) {
            PaintGlyph(picture, text[i], column + i * AdvanceColumns(style), row, style, reach,
                       code);
        }
    }
}
