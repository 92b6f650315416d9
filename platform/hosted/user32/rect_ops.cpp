// Rectangle-list operations for visible regions and clipping.
#include "user32/rect_ops.h"

namespace hosted::user32 {

void Subtract(RectList* list, const RECT& cut) {
    if (IsEmpty(cut)) {
        return;
    }
    RectList out;
    out.reserve(list->size() + 4);
    for (const RECT& r : *list) {
        RECT overlap = Intersect(r, cut);
        if (IsEmpty(overlap)) {
            out.push_back(r);
            continue;
        }
        // Band above, band below, then the left and right parts of the middle band.
        if (r.top < overlap.top) {
            out.push_back(RECT{r.left, r.top, r.right, overlap.top});
        }
        if (overlap.bottom < r.bottom) {
            out.push_back(RECT{r.left, overlap.bottom, r.right, r.bottom});
        }
        if (r.left < overlap.left) {
            out.push_back(RECT{r.left, overlap.top, overlap.left, overlap.bottom});
        }
        if (overlap.right < r.right) {
            out.push_back(RECT{overlap.right, overlap.top, r.right, overlap.bottom});
        }
    }
    list->swap(out);
}

void IntersectAll(RectList* list, const RECT& clip) {
    // In place, so that clipping a DC allocates nothing.
    size_t kept = 0;
    for (size_t i = 0; i < list->size(); ++i) {
        RECT overlap = Intersect((*list)[i], clip);
        if (!IsEmpty(overlap)) {
            (*list)[kept++] = overlap;
        }
    }
    list->resize(kept);
}

}  // namespace hosted::user32
