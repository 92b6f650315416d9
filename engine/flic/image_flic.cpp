// mImageFlic: construction and destruction, the header, Unload, ReadFrame with its drawing,
// and the codec options that also apply to the work bitmap.
#include "engine/flic/image_flic.h"

#include "engine/object/byte_order.h"

#include <algorithm>
#include <cstdint>

namespace {

// Header byte offsets.
constexpr int kHeaderSize = 0;
constexpr int kHeaderMagic = 4;
constexpr int kHeaderFrames = 6;
constexpr int kHeaderWidth = 8;
constexpr int kHeaderHeight = 10;
constexpr int kHeaderDepth = 12;
constexpr int kHeaderSpeed = 16;
constexpr int kHeaderFrame1 = 80;
constexpr int kHeaderFrame2 = 84;

}  // namespace

mImageFlic::mImageFlic() = default;

mImageFlic::~mImageFlic() {
    Unload();
    mImageBitmap::SetTarget(nullptr);
    if (refCount != 0) {
        Warning(kClassImageFlic, kErrStillInUse);
        refCount = 0;  // reported once, here
    }
}

LONG mImageFlic::ReadHeader() {
    if (!state->isOpen || imageInfo->format != 0) {
        return 0;
    }
    const LONG got = Read(header, kFlicHeaderSize);
    const LONG magic = Le16(header + kHeaderMagic);
    const DWORD format = magic == kFlicMagicFli   ? kFormatFLI
                         : magic == kFlicMagicFlc ? kFormatFLC
                                                  : 0;
    const LONG width = Le16(header + kHeaderWidth);
    const LONG height = Le16(header + kHeaderHeight);
    if (got != kFlicHeaderSize || format == 0 || width == 0 || height == 0) {
        Error(kClassImageFlic, kErrFileType, state->name);
        Unload();
        return 0;
    }
    ReadOffsets();
    if (state->position != frame1Offset) {
        Seek(frame1Offset, 0);
    }
    imageInfo->format = format;
    imageInfo->dataSize = Le32(header + kHeaderSize);
    imageInfo->frameCount = Le16(header + kHeaderFrames);
    imageInfo->sourceWidth = width;
    imageInfo->sourceHeight = height;
    imageInfo->kindCode = kKindCodeFlic;
    frameInfo->width = width;
    frameInfo->height = height;
    frameInfo->bitsPerPixel = Le16(header + kHeaderDepth);
    frameInfo->planes = 1;
    const int64_t speed = int32_t(Le32(header + kHeaderSpeed));
    // FLI counts in 1/70 s, FLC in milliseconds. A damaged speed holds the longest delay
    // instead of wrapping round.
    frameInfo->delay =
        LONG(std::min<int64_t>(format == kFormatFLI ? speed * 100 / 7 : speed, INT32_MAX));
    frameInfo->current = 0;
    frameInfo->frameBytes = 0;
    shown = -1;
    failedAt = -1;
    resume = decodeAt = frame1Offset;
    if (!MakeWorkBitmap()) {
        Unload();
        return 0;
    }
    Prime();
    frameInfo->current = 0;
    return 1;
}

// Frame offsets that do not point into the data after the header are not used: the first
// frame then follows the header, and the second is found by decoding the first.
void mImageFlic::ReadOffsets() {
    const LONG headerEnd = state->position;
    auto inData = [&](DWORD offset) {
        return offset >= DWORD(headerEnd) && offset < DWORD(state->size);
    };
    const DWORD frame1 = Le32(header + kHeaderFrame1);
    const DWORD frame2 = Le32(header + kHeaderFrame2);
    frame1Offset = inData(frame1) ? LONG(frame1) : headerEnd;
    frame2Offset = inData(frame2) && LONG(frame2) > frame1Offset ? LONG(frame2) : 0;
}

bool mImageFlic::MakeWorkBitmap() {
    delete work;
    work = new mBitmap();
    if (!work->Allocate(frameInfo->width, frameInfo->height, 8)) {
        delete work;  // Allocate has reported "Out of memory"
        work = nullptr;
        workInfo = nullptr;
        return false;
    }
    workInfo = work->info;
    if (targetInfo) {
        work->SetRowOrder(targetInfo->topDown);
    }
    if (frameInfo->transparent) {
        work->SetKeyColor(frameInfo->keyColor);
    }
    if (frameInfo->remap) {
        work->SetRemap(1);
    }
    frameInfo->colors = workInfo->colors;
    return true;
}

void mImageFlic::Unload() {
    delete work;
    work = nullptr;
    workInfo = nullptr;
    frameInfo->colors = nullptr;
    if (state->isOpen) {
        Close();
    }
    imageInfo->format = 0;
    shown = -1;
    failedAt = -1;
}

LONG mImageFlic::WriteHeader() {
    Error(kClassImageFlic, kErrNotImplemented, "WriteHeader()");
    return 0;
}

LONG mImageFlic::WriteFrame(LONG, LONG, const RECT*) {
    Error(kClassImageFlic, kErrNotImplemented, "WriteFrame()");
    return -1;
}

LONG mImageFlic::Prime() {
    priming = 1;
    const LONG result = ReadFrame(0, 0, nullptr);
    priming = 0;
    return result;
}

LONG mImageFlic::ReadFrame(LONG x, LONG y, const RECT* clip) {
    if (imageInfo->format == 0 && ReadHeader() == 0) {
        return -1;
    }
    if (!priming) {
        frameInfo->colorsChanged = 0;
    }
    if (frameInfo->current != shown && !DecodeNextFrame()) {
        return -1;
    }
    if (frameInfo->autoAdvance && !priming && frameInfo->current + 1 < imageInfo->frameCount) {
        frameInfo->current += 1;  // the animation stops on its last frame
    }
    if (!priming && target) {
        Draw(x, y, clip);
    }
    return shown;
}

// Copies the visible part of the work bitmap: the clip rectangle within the target, cut to
// the frame placed at (x, y).
void mImageFlic::Draw(LONG x, LONG y, const RECT* clip) {
    if (work) {
        DrawFrameBitmap(work, x, y, clip);
    }
}

LONG mImageFlic::PrepareRemap() {
    if (frameInfo->remap && target && work) {
        remapNeeded = work->PrepareRemap(target);
    }
    return LONG(remapNeeded);
}

LONG mImageFlic::SetTarget(mBitmap* bitmap) {
    mImageBitmap::SetTarget(bitmap);
    if (!bitmap) {
        return 1;
    }
    // The check needs the header; before it is read any bitmap is taken.
    if (imageInfo->format != 0 && (bitmap->info->bitsPerPixel != frameInfo->bitsPerPixel ||
                                   bitmap->info->planes != frameInfo->planes)) {
        Error(kClassImageFlic, kErrBitmap, "Bitmap wrong format");
        return 0;
    }
    if (work) {
        work->SetRowOrder(bitmap->info->topDown);
    }
    return 1;
}

void mImageFlic::SetTransparent(LONG flag) {
    mImageBitmap::SetTransparent(flag);
    if (work) {
        work->SetTransparent(flag);
    }
}

void mImageFlic::SetKeyColor(DWORD index) {
    mImageBitmap::SetKeyColor(index);
    if (work) {
        work->SetKeyColor(index);
    }
    pickKey = 0;
}

void mImageFlic::SetRemap(LONG flag) {
    mImageBitmap::SetRemap(flag);
    if (work) {
        work->SetRemap(flag);
    }
    frameInfo->colorsChanged = flag ? 0 : 1;
}
