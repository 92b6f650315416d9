// Rectangle arithmetic shared by the window manager and GDI: right and bottom are exclusive,
// and a rectangle with no area is empty.
#pragma once

#include <vector>

#include "windows.h"

namespace hosted::user32 {

inline bool IsEmpty(const RECT& r) {
    return r.left >= r.right || r.top >= r.bottom;
}

inline RECT MakeRect(LONG left, LONG top, LONG right, LONG bottom) {
    return RECT{left, top, right, bottom};
}

// The overlap of a and b; empty (all zero) when they do not overlap with positive area.
inline RECT Intersect(const RECT& a, const RECT& b) {
    RECT r{a.left > b.left ? a.left : b.left, a.top > b.top ? a.top : b.top,
           a.right < b.right ? a.right : b.right, a.bottom < b.bottom ? a.bottom : b.bottom};
    return IsEmpty(r) ? RECT{0, 0, 0, 0} : r;
}

// The smallest rectangle holding both; an empty operand is ignored.
inline RECT Union(const RECT& a, const RECT& b) {
    if (IsEmpty(a)) {
        return IsEmpty(b) ? RECT{0, 0, 0, 0} : b;
    }
    if (IsEmpty(b)) {
        return a;
    }
    return RECT{a.left < b.left ? a.left : b.left, a.top < b.top ? a.top : b.top,
                a.right > b.right ? a.right : b.right, a.bottom > b.bottom ? a.bottom : b.bottom};
}

inline RECT Offset(const RECT& r, LONG dx, LONG dy) {
    return RECT{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}

inline bool Contains(const RECT& r, LONG x, LONG y) {
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

// A set of non-overlapping rectangles (a window's visible region, a DC's clip).
using RectList = std::vector<RECT>;

// Removes `cut` from every rectangle of `list`, splitting them into at most four pieces each.
void Subtract(RectList* list, const RECT& cut);

// Keeps only the parts of `list` inside `clip`.
void IntersectAll(RectList* list, const RECT& clip);

}  // namespace hosted::user32
