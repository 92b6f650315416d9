// mImageFlic::SeekFrame: stepping to the next frame, looping through the ring frame, and
// replaying from the frame shown or from frame 0 for any other jump.
#include <cstdint>

#include "engine/flic/image_flic.h"

LONG mImageFlic::SeekFrame(LONG frame, LONG origin) {
    if (imageInfo->format == 0 && ReadHeader() == 0) {
        return frameInfo->current;
    }
    const int64_t t = origin == 1   ? int64_t(shown) + frame
                      : origin == 2 ? int64_t(imageInfo->frameCount) - frame
                                    : int64_t(frame);
    if (t < 0 || t >= imageInfo->frameCount) {
        return frameInfo->current;
    }
    if (t == shown) {
        frameInfo->current = shown;
        decodeAt = resume;  // a pending rewind is called off
        return shown;
    }
    if (t == shown + 1) {
        return StepTo(LONG(t));
    }
    if (t == 0 && shown == imageInfo->frameCount - 1) {
        return Loop();
    }
    return Replay(LONG(t));
}

// The next frame in play order: decoded now.
LONG mImageFlic::StepTo(LONG t) {
    frameInfo->current = t;
    decodeAt = resume;
    Prime();
    return t;
}

// From the last frame back to frame 0 through the ring frame, whose delta turns the last
// picture into frame 0's; play then goes on at the second frame. Without a ring frame (the
// data ends after the last frame) or when it cannot be decoded, frame 0 is decoded afresh by
// the next ReadFrame.
LONG mImageFlic::Loop() {
    frameInfo->current = 0;
    decodeAt = resume;
    if (resume < state->size && Prime() == 0) {
        if (frame2Offset != 0) {
            resume = decodeAt = frame2Offset;
        } else {
            shown = -1;  // the second frame is found by decoding the first again
            resume = decodeAt = frame1Offset;
        }
        return 0;
    }
    decodeAt = frame1Offset;
    frameInfo->changed = RECT{0, 0, frameInfo->width, frameInfo->height};
    return 0;
}

// Any other jump: decodes the frames before t, from the frame shown when t lies ahead of it,
// else from frame 0, so that the next ReadFrame decodes t. Stops at a frame that fails.
LONG mImageFlic::Replay(LONG t) {
    if (shown < t) {
        frameInfo->current = shown;
        decodeAt = resume;
    } else {
        frameInfo->current = 0;
        decodeAt = frame1Offset;
        failedAt = -1;  // a rewind tries damaged frames again
    }
    while (frameInfo->current < t) {
        if (frameInfo->current != shown && Prime() < 0) {
            break;
        }
        frameInfo->current += 1;
    }
    frameInfo->changed = RECT{0, 0, frameInfo->width, frameInfo->height};
    return 0;
}
