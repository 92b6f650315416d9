// WindowPainter: change detection, the scaled area and the row painting.
#include "wheelview/host/window_painter.h"

#include <cstring>

#include "wheelview/dos/dos.h"

namespace {

// The rows and columns in which two frames differ, as a rectangle of screen pixels.
PaintArea ChangedPixels(const uint8_t* before, const uint8_t* after) {
    // An inverted, empty rectangle: the first differing row replaces all four bounds.
    int top = kScreenHeight, bottom = -1, left = kScreenWidth, right = -1;
    for (int y = 0; y < kScreenHeight; ++y) {
        const uint8_t* a = before + y * kScreenWidth;
        const uint8_t* b = after + y * kScreenWidth;
        if (std::memcmp(a, b, kScreenWidth) == 0) {
            continue;
        }
        top = top < y ? top : y;
        // Rows are visited downwards, so the latest differing row is the lowest.
        bottom = y;
        int x = 0;
        // Neither scan needs a bound, because memcmp has just found a difference in this row.
        while (a[x] == b[x]) {
            ++x;
        }
        left = left < x ? left : x;
        x = kScreenWidth - 1;
        while (a[x] == b[x]) {
            --x;
        }
        right = right > x ? right : x;
    }
    PaintArea area;
    // Equal frames leave bottom at -1 and the area empty. The bounds are inclusive, hence the + 1:
    // changes at columns 90 and 100 give x 90, width 11.
    if (bottom >= 0) {
        area = {left, top, right - left + 1, bottom - top + 1};
    }
    return area;
}

// For each of count window pixels, the screen pixel it shows, and for each screen pixel (and
// one past the last) the first window pixel showing it.
void NearestMap(int count, int screen, std::vector<int>& source, std::vector<int>& first) {
    source.resize(count);
    first.assign(screen + 1, count);
    // Counting down leaves the lowest window pixel in first: with 960 over 320, pixels 272, 271
    // and 270 all show screen pixel 90, and 270 is written last.
    for (int i = count - 1; i >= 0; --i) {
        source[i] = int(int64_t(i) * screen / count);
        first[source[i]] = i;
    }
    // A window smaller than the screen skips some screen pixels, whose entries still hold count.
    // They take the start of the next one, which makes their range empty: with 265 over 320,
    // window pixels 4 and 5 show screen pixels 4 and 6, so first[5] becomes 5, the same as
    // first[6].
    for (int s = screen - 1; s >= 0; --s) {
        first[s] = first[s] < first[s + 1] ? first[s] : first[s + 1];
    }
}

}  // namespace

void WindowPainter::Resize(int width, int height) {
    width_ = width > 0 ? width : 0;
    height_ = height > 0 ? height : 0;
    // The largest 4:3 area, centred.
    int w = width_, h = height_;
    // Too wide for 4:3, so the height decides: 1000 x 600 gives 3000 > 2400 and a picture 800 wide
    // with bars of 100.
    if (int64_t(w) * 3 > int64_t(h) * 4) {
        w = int(int64_t(h) * 4 / 3);
    } else {
        h = int(int64_t(w) * 3 / 4);
    }
    picture_ = {(width_ - w) / 2, (height_ - h) / 2, w, h};
    NearestMap(w, kScreenWidth, sourceColumn_, firstColumn_);
    NearestMap(h, kScreenHeight, sourceRow_, firstRow_);
    // The maps have changed, so the next Paint must not rely on what was painted with the old
    // ones.
    painted_ = false;
}

PaintArea WindowPainter::Paint(const uint8_t* frame, const uint32_t (&colours)[256],
                               uint32_t background, uint32_t* target, int pitchBytes) {
    PaintArea changed;  // in screen pixels
    // A palette change alters pixels whose register numbers stay the same, so it needs a full
    // repaint too. Before the first Paint lastFrame_ is empty, and painted_ keeps ChangedPixels
    // from reading it.
    bool everything = !painted_ || std::memcmp(colours, lastColours_, sizeof(lastColours_)) != 0;
    if (everything) {
        changed = {0, 0, kScreenWidth, kScreenHeight};
    } else {
        changed = ChangedPixels(lastFrame_.data(), frame);
        if (changed.empty()) {
            return PaintArea();
        }
    }
    lastFrame_.assign(frame, frame + kScreenBytes);
    std::memcpy(lastColours_, colours, sizeof(lastColours_));
    painted_ = true;
    if (picture_.empty()) {
        return PaintArea();
    }
    // From screen pixels to picture pixels; the maps' extra entry serves a change that reaches the
    // last column or row. At 960 x 720, columns 90 to 100 start at 270 and end before first[101] =
    // 303, so the width is 33.
    PaintArea area = {firstColumn_[changed.x], firstRow_[changed.y], 0, 0};
    area.width = firstColumn_[changed.x + changed.width] - area.x;
    area.height = firstRow_[changed.y + changed.height] - area.y;
    PaintRows(frame, colours, target, pitchBytes, area);
    // A partial repaint leaves the bars and the rest of the picture alone, so target must still
    // hold what earlier calls painted.
    if (everything) {
        FillBars(background, target, pitchBytes);
        return PaintArea{0, 0, width_, height_};
    }
    return PaintArea{picture_.x + area.x, picture_.y + area.y, area.width, area.height};
}

// area counts from the picture's corner, not the window's. Rows are stepped in bytes, since the
// pitch may be longer than the visible row.
void WindowPainter::PaintRows(const uint8_t* frame, const uint32_t (&colours)[256],
                              uint32_t* target, int pitchBytes, PaintArea area) const {
    auto windowRow = [&](int y) {
        return reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(target) +
                                           size_t(picture_.y + y) * pitchBytes) +
               picture_.x;
    };
    for (int y = area.y; y < area.y + area.height; ++y) {
        uint32_t* out = windowRow(y);
        // The first test also keeps y - 1 from becoming -1 when the area starts at row 0.
        if (y > area.y && sourceRow_[y] == sourceRow_[y - 1]) {
            // The same screen row as the window row above: copy it.
            std::memcpy(out + area.x, windowRow(y - 1) + area.x, area.width * sizeof(uint32_t));
            continue;
        }
        const uint8_t* source = frame + sourceRow_[y] * kScreenWidth;
        const int* column = sourceColumn_.data();
        for (int x = area.x; x < area.x + area.width; ++x) {
            out[x] = colours[source[column[x]]];
        }
    }
}

void WindowPainter::FillBars(uint32_t background, uint32_t* target, int pitchBytes) const {
    for (int y = 0; y < height_; ++y) {
        uint32_t* row = reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(target) +
                                                    size_t(y) * pitchBytes);
        bool inside = y >= picture_.y && y < picture_.y + picture_.height;
        for (int x = 0; x < width_; ++x) {
            if (!inside || x < picture_.x || x >= picture_.x + picture_.width) {
                row[x] = background;
            }
        }
    }
}
