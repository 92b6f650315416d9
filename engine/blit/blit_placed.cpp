// mBitmap::BlitPlaced: a part of a surface placed on another at a position, clipped, with the
// copy routine that the source's draw flags select.
#include <algorithm>
#include <cstdint>

#include "engine/bitmap/bitmap.h"

void mBitmap::BlitPlaced(mBitmap* destination, LONG x, LONG y, const RECT* source,
                         const RECT* clip) {
    if (!destination) {
        return;
    }
    // The source part, cut to this surface.
    int64_t sl = 0, st = 0, sr = surface.width, sb = surface.height;
    if (source) {
        sl = std::max<int64_t>(sl, source->left);
        st = std::max<int64_t>(st, source->top);
        sr = std::min<int64_t>(sr, source->right);
        sb = std::min<int64_t>(sb, source->bottom);
    }
    // Where it lands, cut to the clip and the destination.
    const SurfaceInfo& to = *destination->info;
    int64_t left = std::max<int64_t>(0, x), top = std::max<int64_t>(0, y);
    int64_t right = std::min<int64_t>(to.width, int64_t(x) + (sr - sl));
    int64_t bottom = std::min<int64_t>(to.height, int64_t(y) + (sb - st));
    if (clip) {
        left = std::max<int64_t>(left, clip->left);
        top = std::max<int64_t>(top, clip->top);
        right = std::min<int64_t>(right, clip->right);
        bottom = std::min<int64_t>(bottom, clip->bottom);
    }
    if (left >= right || top >= bottom) {
        return;
    }
    const RECT rect{LONG(left), LONG(top), LONG(right), LONG(bottom)};
    const LONG sx = LONG(sl + (left - x));
    const LONG sy = LONG(st + (top - y));
    switch (surface.drawFlags & (kDrawTransparent | kDrawRemap)) {
        case kDrawTransparent:
            BlitTransparent(destination, &rect, sx, sy);
            break;
        case kDrawRemap:
            BlitRemapped(destination, &rect, sx, sy);
            break;
        case kDrawTransparent | kDrawRemap:
            BlitTransparentRemapped(destination, &rect, sx, sy);
            break;
        default:
            BlitOpaque(destination, &rect, sx, sy);
            break;
    }
}
