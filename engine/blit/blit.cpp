// The four rectangle copies of mBitmap, called on the source surface: opaque, transparent
// (pixels equal to the key colour are skipped), remapped (indices translated through the
// source's remap table toward the destination's colours) and both. Rows are addressed through
// topRow and pitch, so surfaces of opposite row orders copy upright.
//
// Callers clip first: the destination rectangle lies inside the destination and the area of
// the same size at (sourceX, sourceY) inside the source. The copies clip once more against
// both surfaces so that a careless caller can never read or write outside them.
#include <algorithm>
#include <cstdint>

#include "engine/bitmap/bitmap.h"
#include "engine/blit/blit_rows.h"

namespace {

using CopySpan = blit::Span;

// Both surfaces 8-bit, the rectangle cut to what both hold; false when nothing is left.
bool PlanCopy(const SurfaceInfo& src, const SurfaceInfo& dst, const RECT* rect, LONG sourceX,
              LONG sourceY, CopySpan* span) {
    if (!rect || src.bitsPerPixel != 8 || dst.bitsPerPixel != 8) {
        return false;
    }
    int64_t left = rect->left, top = rect->top, right = rect->right, bottom = rect->bottom;
    int64_t sx = sourceX, sy = sourceY;
    const int64_t cutLeft = std::max<int64_t>({0, -left, -sx});
    const int64_t cutTop = std::max<int64_t>({0, -top, -sy});
    left += cutLeft, sx += cutLeft, top += cutTop, sy += cutTop;
    right = std::min<int64_t>({right, dst.width, left + (src.width - sx)});
    bottom = std::min<int64_t>({bottom, dst.height, top + (src.height - sy)});
    if (left >= right || top >= bottom) {
        return false;
    }
    span->dst = dst.topRow + top * dst.pitch + left;
    span->src = src.topRow + sy * src.pitch + sx;
    span->dstPitch = dst.pitch;
    span->srcPitch = src.pitch;
    span->width = static_cast<size_t>(right - left);
    span->rows = static_cast<long>(bottom - top);
    return true;
}

}  // namespace

void mBitmap::BlitOpaque(mBitmap* destination, const RECT* rect, LONG sourceX, LONG sourceY) {
    CopySpan s;
    if (!destination || !PlanCopy(surface, *destination->info, rect, sourceX, sourceY, &s)) {
        return;
    }
    blit::CopyRect(s);
}

void mBitmap::BlitTransparent(mBitmap* destination, const RECT* rect, LONG sourceX, LONG sourceY) {
    CopySpan s;
    if (!destination || !PlanCopy(surface, *destination->info, rect, sourceX, sourceY, &s)) {
        return;
    }
    blit::TransparentRect(s, static_cast<uint8_t>(surface.keyColor));
}

void mBitmap::BlitRemapped(mBitmap* destination, const RECT* rect, LONG sourceX, LONG sourceY) {
    CopyRemapped(destination, rect, sourceX, sourceY, false);
}

void mBitmap::BlitTransparentRemapped(mBitmap* destination, const RECT* rect, LONG sourceX,
                                      LONG sourceY) {
    CopyRemapped(destination, rect, sourceX, sourceY, true);
}

// The remap table is valid while it was built for this destination at its current colours.
bool mBitmap::RemapCurrent(const mBitmap* destination) const {
    return destination == remapTarget && destination->surface.colorStamp == remapStamp;
}

void mBitmap::CopyRemapped(mBitmap* destination, const RECT* rect, LONG sourceX, LONG sourceY,
                           bool transparent) {
    if (!destination) {
        return;
    }
    if (!RemapCurrent(destination)) {
        PrepareRemap(destination);
    }
    if (!surface.remapNeeded || !surface.remapTable) {
        if (transparent) {
            BlitTransparent(destination, rect, sourceX, sourceY);
        } else {
            BlitOpaque(destination, rect, sourceX, sourceY);
        }
        return;
    }
    CopySpan s;
    if (!PlanCopy(surface, *destination->info, rect, sourceX, sourceY, &s)) {
        return;
    }
    if (transparent) {
        blit::TransparentRemapRect(s, static_cast<uint8_t>(surface.keyColor), surface.remapTable);
    } else {
        blit::RemapRect(s, surface.remapTable);
    }
}
