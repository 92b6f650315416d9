// mImageFrameList: the ring of frame records, moving along it, drawing a frame, the settings
// applied to every frame bitmap, and appending frames.
#include "engine/descriptor/image_frame_list.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>

namespace {

// Show compares whole tables, so this is 256 entries of 4 bytes, 1024 bytes.
constexpr LONG kColorTableBytes = 256 * sizeof(RGBQUAD);

// An inverted rectangle counts as empty too, for example left 10 with right 5.
bool IsEmpty(const RECT& r) {
    return r.left >= r.right || r.top >= r.bottom;
}

// r cut to (0, 0, width, height).
RECT ClampTo(const RECT& r, LONG width, LONG height) {
    // Edges are only moved inward, so a rectangle wholly outside comes out empty or inverted:
    // {100, 0, 120, 10} cut to 100 x 100 gives {100, 0, 100, 10}. AddFrame relies on IsEmpty to
    // catch that.
    return RECT{std::max<LONG>(r.left, 0), std::max<LONG>(r.top, 0), std::min(r.right, width),
                std::min(r.bottom, height)};
}

// Gives up one reference. Several records may share a bitmap, so only the last of them deletes it.
void Release(mBitmap* bitmap) {
    if (--bitmap->refCount == 0) {
        delete bitmap;
    }
}

}  // namespace

mImageFrameList::mImageFrameList() {
    imageInfo->format = kFormatFrameList;
    // AddFrame hands this setting to each bitmap it takes in.
    frameInfo->transparent = 1;
    frameInfo->bitsPerPixel = 8;
    frameInfo->planes = 1;
}

mImageFrameList::~mImageFrameList() {
    ReleaseFrames();
}

void mImageFrameList::ReleaseFrames() {
    FrameRecord* record = frames;
    // The ring has no null end, so the count stops the walk; the next pointer is saved before its
    // record is deleted.
    for (LONG i = 0; record && i < imageInfo->frameCount; ++i) {
        FrameRecord* next = record->next;
        Release(record->bitmap);
        delete record;
        record = next;
    }
    frames = currentFrameRecord = nullptr;
    imageInfo->frameCount = 0;
}

// Nothing to read. A holder that (re)starts the image takes the current frame's colours.
LONG mImageFrameList::ReadHeader() {
    // Stays 0 while FrameInfo holds no colour table.
    frameInfo->colorsChanged = frameInfo->colors != nullptr;
    return 1;
}

LONG mImageFrameList::WriteHeader() {
    Error(kClassImageBitmap, kErrNotImplemented);
    return 0;
}

LONG mImageFrameList::WriteFrame(LONG, LONG, const RECT*) {
    Error(kClassImageBitmap, kErrNotImplemented);
    return 0;
}

LONG mImageFrameList::ReadFrame(LONG x, LONG y, const RECT* clip) {
    if (!currentFrameRecord || !target) {
        return -1;
    }
    const FrameRecord& record = *currentFrameRecord;
    DrawFrameBitmap(record.bitmap, x, y, clip, record.source.left, record.source.top);
    // The step comes after drawing and stops at the last frame; without the bound SeekFrame would
    // wrap from the last frame to the first.
    if (frameInfo->autoAdvance && frameInfo->current < imageInfo->frameCount - 1) {
        SeekFrame(1, 1);
    }
    return 0;
}

LONG mImageFrameList::SeekFrame(LONG frame, LONG origin) {
    const LONG count = imageInfo->frameCount;
    if (!frames || count <= 0) {
        return -1;
    }
    // Without a current record the walk below starts at the first frame, so its index has to be 0
    // to match.
    const LONG current = currentFrameRecord ? frameInfo->current : 0;
    // 64 bits, so that adding the current index to a large step cannot overflow a LONG.
    int64_t wanted = frame;
    if (origin == 1) {
        wanted += current;
    } else if (origin == 2) {
        wanted = int64_t(count) - frame;
    }
    // % keeps the sign of the dividend, hence the second round. With 4 frames, -9 gives -1, then
    // 3; 6 gives 2.
    const LONG index = LONG(((wanted % count) + count) % count);
    // Walk from the current record the shorter way round the ring.
    FrameRecord* record = currentFrameRecord ? currentFrameRecord : frames;
    // Steps forward to the wanted frame. With 4 frames, going from 3 to 0 is 1 step ahead; going
    // from 0 to 3 is 3 ahead, more than half, so one step back is taken instead.
    const LONG ahead = (index - current + count) % count;
    if (ahead <= count / 2) {
        for (LONG i = 0; i < ahead; ++i) {
            record = record->next;
        }
    } else {
        for (LONG i = 0; i < count - ahead; ++i) {
            record = record->prev;
        }
    }
    Show(record, index);
    return index;
}

// Makes the record the current frame and describes it in FrameInfo. Colours count as changed
// when the frame comes with another colour table than the frame before it.
void mImageFrameList::Show(FrameRecord* record, LONG index) {
    const RGBQUAD* colors = record->bitmap->info->colors;
    // Has to be worked out before FrameInfo takes the new table below. The same pointer settles it
    // without comparing bytes, a first table counts as changed, and a bitmap without a table does
    // not.
    frameInfo->colorsChanged =
        colors &&
        (!frameInfo->colors || (colors != frameInfo->colors &&
                                std::memcmp(colors, frameInfo->colors, kColorTableBytes) != 0));
    currentFrameRecord = record;
    frameInfo->current = index;
    frameInfo->width = record->source.right - record->source.left;
    frameInfo->height = record->source.bottom - record->source.top;
    // One byte per pixel, as the frames are 8-bit.
    frameInfo->frameBytes = frameInfo->width * frameInfo->height;
    // The time is unsigned and the delay signed, so larger times are capped instead of turning
    // negative.
    frameInfo->delay = LONG(std::min<DWORD>(record->time, 0x7FFFFFFFu));
    frameInfo->originX = record->originX;
    frameInfo->originY = record->originY;
    frameInfo->changed = record->changed;
    frameInfo->keyColor = record->bitmap->info->keyColor;
    // A pointer, not a copy: the next call compares through it, so the bitmap of the frame shown
    // before must still exist then. The reference held by its record ensures that.
    frameInfo->colors = record->bitmap->info->colors;
}

// Gathers the answers of the bitmaps, so the result is nonzero as soon as one of them reports a
// remap; it is 0 when remap is off or there is no target or frame.
LONG mImageFrameList::PrepareRemap() {
    remapNeeded = 0;
    if (!frameInfo->remap || !target || !frames) {
        return 0;
    }
    const FrameRecord* record = frames;
    const mBitmap* previous = nullptr;
    for (LONG i = 0; i < imageInfo->frameCount; ++i, record = record->next) {
        // Only neighbours are compared: frames from pictures a, a, b prepare a once, while a, b, a
        // prepare it twice.
        if (record->bitmap != previous) {  // frames cut from one picture share its table
            remapNeeded |= record->bitmap->PrepareRemap(target);
            previous = record->bitmap;
        }
    }
    return LONG(remapNeeded);
}

// On an empty list only the stored setting changes; AddFrame passes it to bitmaps that come later.
void mImageFrameList::SetTransparent(LONG flag) {
    mImageBitmap::SetTransparent(flag);
    const FrameRecord* record = frames;
    for (LONG i = 0; i < imageInfo->frameCount; ++i, record = record->next) {
        record->bitmap->SetTransparent(flag);
    }
}

// Reaches the bitmaps of frames already in the ring. AddFrame passes on transparency and remap but
// no key colour, so a bitmap added later keeps its own.
void mImageFrameList::SetKeyColor(DWORD index) {
    mImageBitmap::SetKeyColor(index);
    const FrameRecord* record = frames;
    for (LONG i = 0; i < imageInfo->frameCount; ++i, record = record->next) {
        record->bitmap->SetKeyColor(index);
    }
}

void mImageFrameList::SetRemap(LONG flag) {
    mImageBitmap::SetRemap(flag);
    const FrameRecord* record = frames;
    for (LONG i = 0; i < imageInfo->frameCount; ++i, record = record->next) {
        record->bitmap->SetRemap(flag);
    }
}

void mImageFrameList::AddFrame(mBitmap* bitmap, const RECT* source, LONG originX, LONG originY,
                               DWORD time, const RECT* changed) {
    if (!bitmap) {
        return;  // the picture could not be made; its codec has reported why
    }
    auto* record = new (std::nothrow) FrameRecord{};
    if (!record) {
        Error(kClassImageBitmap, kErrOutOfMemory);
        return;
    }
    const LONG width = bitmap->info->width;
    const LONG height = bitmap->info->height;
    record->source = source ? ClampTo(*source, width, height) : RECT{0, 0, width, height};
    const LONG w = record->source.right - record->source.left;
    const LONG h = record->source.bottom - record->source.top;
    // The changed rectangle is cut to the frame's size, not the bitmap's: a source of {10, 20, 42,
    // 52} makes a 32 x 32 frame, so {0, 0, 64, 64} becomes {0, 0, 32, 32}.
    record->changed = changed ? ClampTo(*changed, w, h) : RECT{0, 0, w, h};
    // Refused before the reference is taken or the ring touched, so the bitmap's count is
    // unchanged and it stays with the caller.
    if (IsEmpty(record->source) || IsEmpty(record->changed)) {
        Error(kClassImageBitmap, kErrBadRectangle);
        delete record;
        return;
    }
    bitmap->refCount += 1;
    record->bitmap = bitmap;
    record->originX = originX;
    record->originY = originY;
    record->time = time;
    // Must be raised before the SeekFrame calls below, which wrap positions by this count.
    imageInfo->frameCount += 1;
    // Width and height grow separately: frames of 48 x 16 and 16 x 40 give 48 x 40, a size no
    // single frame has.
    imageInfo->sourceWidth = std::max(imageInfo->sourceWidth, w);
    imageInfo->sourceHeight = std::max(imageInfo->sourceHeight, h);
    bitmap->SetTransparent(frameInfo->transparent);
    bitmap->SetRemap(frameInfo->remap);
    if (!frames) {
        // A lone record is its own neighbour on both sides, so next and prev can be followed
        // without null checks.
        record->next = record->prev = record;
        frames = currentFrameRecord = record;
        frameInfo->current = 0;
        // Moves nowhere, but goes through Show and so fills FrameInfo for the first frame.
        SeekFrame(0, 1);
        return;
    }
    // Links the record in between the last frame and the first. The old last frame is reached
    // through frames->prev, so that pointer is replaced last.
    record->next = frames;
    record->prev = frames->prev;
    frames->prev->next = record;
    frames->prev = record;
    // One step on from the current frame, which is the new one if the former last frame was
    // current.
    SeekFrame(1, 1);
    // The image has changed: a holder takes the colours of the frame now current.
    frameInfo->colorsChanged = frameInfo->colors != nullptr;
}
