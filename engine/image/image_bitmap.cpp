// mImageBitmap: construction, destruction and the base bodies of the codec slots 6 to 11.
#include "engine/image/image_bitmap.h"

#include <algorithm>
#include <cstdint>

// Connects a codec to the bitmap it decodes into and places finished frames on it.
// CreateFrameBitmap makes a bitmap of the frame's size, borrows the target slot while ReadFrame
// fills it, then restores the former target. DrawFrameBitmap clips a frame through VisibleSpan and
// hands the visible part to the blit that matches the frame's draw flags. SetTarget keeps target,
// targetInfo and the reference count in step, so both pointers should change only there.
mImageBitmap::mImageBitmap() : imageInfo(&ownImageInfo), frameInfo(&ownFrameInfo) {
    ownFrameInfo.current = -1;
}

mImageBitmap::~mImageBitmap() {
    FreeConversionTable();
    // Gives back the reference this object holds on its target.
    mImageBitmap::SetTarget(nullptr);
    if (state->isOpen) {
        Close();  // the codec owns its file; closing it here is no fault
    }
}

mBitmap* mImageBitmap::CreateFrameBitmap(LONG ownDepth) {
    // A format of 0 makes the header be read first, because the size, depth and colours below come
    // from frameInfo.
    if (imageInfo->format == 0 && ReadHeader() == 0) {
        return nullptr;
    }
    const LONG depth = ownDepth ? frameInfo->bitsPerPixel : 8;
    auto* bitmap = new mBitmap();
    if (!bitmap->Allocate(frameInfo->width, frameInfo->height, depth)) {
        delete bitmap;
        return nullptr;
    }
    if (frameInfo->colors) {
        bitmap->SetColors(frameInfo->colors, 0, 256);
    }
    if (frameInfo->transparent) {
        // Key-coloured pixels are not copied: start from the key so that they keep it.
        const RECT all{0, 0, bitmap->info->width, bitmap->info->height};
        bitmap->FillRects(frameInfo->keyColor, &all, 1);
    }
    // A plain pointer with no count of its own: the next call drops the old target's reference,
    // and the later SetTarget(remembered) takes it again.
    mBitmap* remembered = target;
    SetTarget(bitmap);
    ReadFrame(0, 0, nullptr);
    // Must follow ReadFrame, since the key is taken from the first byte of the decoded top row.
    bitmap->SetKeyColor(bitmap->info->topRow[0]);
    SetTarget(remembered);
    return bitmap;
}

LONG mImageBitmap::SetTarget(mBitmap* bitmap) {
    // Dropping before adding leaves the count unchanged when the same bitmap is set again.
    if (target) {
        target->refCount -= 1;  // never destroyed here: the target belongs to someone else
    }
    if (bitmap) {
        bitmap->refCount += 1;
        targetInfo = bitmap->info;
        target = bitmap;
    } else {
        targetInfo = nullptr;
        target = nullptr;
    }
    return 1;
}

void mImageBitmap::SetAutoAdvance(LONG flag) {
    frameInfo->autoAdvance = flag;
}

void mImageBitmap::SetTransparent(LONG flag) {
    frameInfo->transparent = flag;
}

void mImageBitmap::SetKeyColor(DWORD index) {
    frameInfo->transparent = 1;
    frameInfo->keyColor = index;
}

void mImageBitmap::SetRemap(LONG flag) {
    frameInfo->remap = flag;
}

// The span is in frame coordinates with exclusive ends. A frame 100 wide at x = -20 on a target 64
// wide gives sx = 20 and ex = 84. When nothing is visible, *span is left unwritten.
bool mImageBitmap::VisibleSpan(LONG x, LONG y, const RECT* clip, FrameSpan* span) const {
    if (!targetInfo) {
        return false;
    }
    int64_t left = 0, top = 0, right = targetInfo->width, bottom = targetInfo->height;
    if (clip) {
        left = std::max<int64_t>(left, clip->left);
        top = std::max<int64_t>(top, clip->top);
        right = std::min<int64_t>(right, clip->right);
        bottom = std::min<int64_t>(bottom, clip->bottom);
    }
    // In 64 bits: a picture placed far outside the target must not wrap into view.
    const int64_t sx = std::max<int64_t>(left - x, 0);
    const int64_t sy = std::max<int64_t>(top - y, 0);
    const int64_t ex = std::min<int64_t>(right - x, frameInfo->width);
    const int64_t ey = std::min<int64_t>(bottom - y, frameInfo->height);
    if (sx >= ex || sy >= ey) {
        return false;
    }
    *span = FrameSpan{LONG(sx), LONG(sy), LONG(ex), LONG(ey)};
    return true;
}

void mImageBitmap::DrawFrameBitmap(mBitmap* frame, LONG x, LONG y, const RECT* clip) {
    FrameSpan span;
    if (!frame || !targetInfo || targetInfo->bitsPerPixel != 8 || !VisibleSpan(x, y, clip, &span)) {
        return;
    }
    // Inside the target, so these sums fit.
    const RECT rect{x + span.sx, y + span.sy, x + span.ex, y + span.ey};
    // The flags are those of the frame bitmap, not of frameInfo, and must match exactly: any
    // further bit set means nothing is drawn.
    switch (frame->info->drawFlags) {
        case 0:
            frame->BlitOpaque(target, &rect, span.sx, span.sy);
            break;
        case kDrawTransparent:
            frame->BlitTransparent(target, &rect, span.sx, span.sy);
            break;
        case kDrawRemap:
            frame->BlitRemapped(target, &rect, span.sx, span.sy);
            break;
        case kDrawTransparent | kDrawRemap:
            frame->BlitTransparentRemapped(target, &rect, span.sx, span.sy);
            break;
        default:
            break;
    }
}
