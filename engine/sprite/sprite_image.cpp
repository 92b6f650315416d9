// mSpriteImage: holding and sharing the image, binding it to the stage, stepping its frames,
// placing and drawing them.
#include "engine/sprite/sprite_image.h"

#include <algorithm>
#include <cstdint>

#include "engine/director/director.h"

namespace {

inline bool IsEmpty(const RECT& r) {
    return r.left >= r.right || r.top >= r.bottom;
}

inline bool SameRect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Values in 32-bit two's complement, as rectangles hold them.
inline LONG Wrap32(int64_t value) {
    return LONG(value);
}

}  // namespace

mSpriteImage::mSpriteImage() {
    state |= kSpriteLoop;
}

mSpriteImage::~mSpriteImage() {
    ReleaseImage();
}

void mSpriteImage::ReleaseImage() {
    mImageBitmap* held = image;
    image = nullptr;
    if (held && --held->refCount == 0) {
        mImage* media = held;  // codecs are destroyed through their mImage part
        delete media;
    }
}

void mSpriteImage::AttachImage(mImageBitmap* newImage) {
    if (newImage) {
        newImage->refCount += 1;  // first, so that attaching the image held keeps it alive
    }
    ReleaseImage();
    image = newImage;
    if (!image) {
        return;
    }
    ReadHeaderOnce();
    image->SetAutoAdvance(0);  // the sprite chooses the frames itself
    period = ScaledBySpeed(DWORD(std::max<LONG>(image->frameInfo->delay, 0)));
    if (director) {
        image->SetTarget(director);
    }
}

void mSpriteImage::CopyFrom(const mSpriteImage* other) {
    if (!other || other == this) {
        return;
    }
    mSprite::CopyFrom(other);
    useImageOrigin = other->useImageOrigin;
    AttachImage(other->image);
}

void mSpriteImage::OnAttach() {
    if (!image) {
        return;
    }
    image->SetTarget(director);
    ReadHeaderOnce();
    period = ScaledBySpeed(DWORD(std::max<LONG>(image->frameInfo->delay, 0)));
    HandColours();
    if (!(state & kSpritePaused)) {
        RunFrom(0);
    }
}

void mSpriteImage::OnDetach() {
    if (!image) {
        return;
    }
    // A target that no sprite of this stage shows any more is dropped as well, so that the
    // image never keeps a stage that may be destroyed before it.
    if (image->refCount == 1 || (image->target == director && !SharedOnStage())) {
        image->SetTarget(nullptr);
    }
    static_cast<mImage*>(image)->Stop();
}

// Whether another image sprite on this sprite's stage shows the same image.
bool mSpriteImage::SharedOnStage() const {
    if (!director || !director->renderers) {
        return false;
    }
    const mRenderer* first = director->renderers;
    const mRenderer* r = first;
    do {
        if (r != this && r->director == director) {
            const auto* sprite = dynamic_cast<const mSpriteImage*>(r);
            if (sprite && sprite->image == image) {
                return true;
            }
        }
        r = r->next;
    } while (r && r != first);
    return false;
}

// Only a remapping image has a translation to rebuild; codecs without remapping report any
// call of PrepareRemap as not implemented.
void mSpriteImage::OnPaletteChange() {
    if (image && image->frameInfo->remap) {
        image->PrepareRemap();
    }
}

// Codecs read their header from wherever their file stands, so a second read after the file
// has moved on fails (and reports so): an image whose header was read is left as it is.
void mSpriteImage::ReadHeaderOnce() {
    if (image->imageInfo->format == 0) {
        image->ReadHeader();
    }
}

void mSpriteImage::RunFrom(LONG index) {
    mSprite::RunFrom(index);
    if (image) {
        static_cast<mImage*>(image)->Play(0, 0);
    }
}

void mSpriteImage::Pause() {
    mSprite::Pause();
    if (image) {
        static_cast<mImage*>(image)->Pause();
    }
}

void mSpriteImage::Resume() {
    mSprite::Resume();
    if (image) {
        static_cast<mImage*>(image)->Play(0, 1);
    }
}

LONG mSpriteImage::FrameCount() const {
    return image ? std::max<LONG>(image->imageInfo->frameCount, 0) : 0;
}

LONG mSpriteImage::PictureLeft() const {
    int64_t left = int64_t(x) - originX;
    if (useImageOrigin && image) {
        left -= image->frameInfo->originX;
    }
    return Wrap32(left);
}

LONG mSpriteImage::PictureTop() const {
    int64_t top = int64_t(y) - originY;
    if (useImageOrigin && image) {
        top -= image->frameInfo->originY;
    }
    return Wrap32(top);
}

void mSpriteImage::Draw(const RECT* rects, LONG count) {
    if ((state & kSpriteHidden) || !image || FrameCount() == 0) {
        return;
    }
    if (director && image->target != director) {
        image->SetTarget(director);  // the image is shared with a sprite of another stage
    }
    if (image->frameInfo->current != LONG(frame)) {
        image->SeekFrame(LONG(frame), 0);
    }
    const LONG left = PictureLeft();
    const LONG top = PictureTop();
    for (LONG i = 0; i < count; ++i) {
        image->ReadFrame(left, top, &rects[i]);
    }
}

void mSpriteImage::Tick(DWORD overshoot) {
    if (state & kSpritePaused) {
        return;
    }
    ticking = true;
    tickChanged = RECT{0, 0, 0, 0};
    for (LONG repeats = 0;; ++repeats) {
        period = 0;
        const DWORD from = frame;
        if (script) {
            RunScriptStep();  // may set period (DELAY), frame, position and more
        } else {
            frame += 1;
        }
        if (!StepFrame(from)) {
            break;  // a non-looping animation ended: period stays 0, the stage stops ticking
        }
        if (period == 0 && image) {
            period = DWORD(std::max<LONG>(image->frameInfo->delay, 0));
        }
        if (speed != kSpriteNormalSpeed) {
            period = ScaledBySpeed(period);
        }
        state &= ~DWORD(kSpriteRepeat);
        if (state & kSpriteCatchUp) {
            // A period of 0 never uses up lateness: one step. A script that paused the
            // sprite stops the catching up too.
            if (overshoot >= period) {
                if (period != 0 && repeats < kSpriteMaxCatchUp && !(state & kSpritePaused)) {
                    overshoot -= period;
                    state |= kSpriteRepeat;
                }
            } else {
                period -= overshoot;  // the next tick comes earlier by the lateness
            }
        }
        if (!(state & kSpriteRepeat)) {
            break;
        }
    }
    MoveTo(x, y, depth);
    ticking = false;
    HandColours();
}

// Brings the image to `frame` after a step from frame `from`: wraps with Loop, otherwise holds
// the last frame and reports the end. An image without frames keeps frame 0. Collects what
// the step changed in the sprite's picture.
bool mSpriteImage::StepFrame(DWORD from) {
    const DWORD count = DWORD(FrameCount());
    bool more = true;
    if (frame >= count) {
        if (state & kSpriteLoop) {
            frame = 0;
        } else {
            frame = count ? count - 1 : 0;
            more = false;
        }
    }
    if (count == 0) {
        return more;
    }
    image->SeekFrame(LONG(frame), 0);
    if (frame == from) {
        return more;
    }
    // The codec's changed rectangle is what the frame changed over the one before it in play
    // order (or the whole frame after a jump); any other move repaints the whole frame.
    const bool next = frame == from + 1 || (frame == 0 && from == count - 1);
    AddChanged(next ? image->frameInfo->changed
                    : RECT{0, 0, image->frameInfo->width, image->frameInfo->height});
    return more;
}

void mSpriteImage::AddChanged(const RECT& r) {
    if (IsEmpty(r)) {
        return;
    }
    if (IsEmpty(tickChanged)) {
        tickChanged = r;
        return;
    }
    tickChanged =
        RECT{std::min(tickChanged.left, r.left), std::min(tickChanged.top, r.top),
             std::max(tickChanged.right, r.right), std::max(tickChanged.bottom, r.bottom)};
}

void mSpriteImage::MoveTo(LONG newX, LONG newY, LONG newDepth) {
    x = newX;
    y = newY;
    if (newDepth > 0 && newDepth != depth) {
        depth = newDepth;
        if (director) {
            director->Resort(this);
        }
    }
    if (!image) {
        return;
    }
    const LONG left = PictureLeft();
    const LONG top = PictureTop();
    const RECT placed{left, top, Wrap32(int64_t(left) + image->frameInfo->width),
                      Wrap32(int64_t(top) + image->frameInfo->height)};
    if (!(state & kSpriteHidden) && director) {
        if (SameRect(placed, bounds)) {
            const RECT& c = ticking ? tickChanged : image->frameInfo->changed;
            const RECT changed{Wrap32(int64_t(c.left) + left), Wrap32(int64_t(c.top) + top),
                               Wrap32(int64_t(c.right) + left), Wrap32(int64_t(c.bottom) + top)};
            director->Invalidate(&changed, 1);
        } else {
            director->Invalidate(&placed, 1);
            director->Invalidate(&bounds, 1);
        }
    }
    bounds = placed;
    collisionRect = placed;
}

// The stage follows colours that the last decode changed, unless they are remapped.
void mSpriteImage::HandColours() {
    const FrameInfo* info = image ? image->frameInfo : nullptr;
    if (director && info && info->colorsChanged && !info->remap && info->colors) {
        director->SetPalette(info->colors, 0, 256);
    }
}
