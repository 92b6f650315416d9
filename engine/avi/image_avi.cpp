// mImageAVI: construction and destruction, the write slots, the drawing options that also
// apply to frameSurface, and the choice of the audio stream.
#include "engine/avi/image_avi.h"

#include "engine/object/class_ids.h"
#include "engine/object/error_ids.h"

mImageAVI::mImageAVI() {
    autoFeed = 0;  // the sound is fed from the audio chunks only, never read on its own
}

mImageAVI::~mImageAVI() {
    if (streamInfo->playing) {
        Stop();
    }
    if (formatBlock) {
        GlobalUnlock(formatBlock);
        GlobalFree(formatBlock);
        formatBlock = nullptr;
        videoFormat = nullptr;
    }
    if (frameDataBlock) {
        GlobalUnlock(frameDataBlock);
        GlobalFree(frameDataBlock);
        frameDataBlock = nullptr;
        frameData = nullptr;
    }
    CloseDecompressor();
    mImageBitmap::SetTarget(nullptr);
    if (refCount != 0) {
        Warning(kClassImageAVI, kErrStillInUse);
        refCount = 0;  // reported once, here
    }
}

LONG mImageAVI::WriteHeader() {
    Error(kClassImageAVI, kErrNotImplemented);
    return 0;
}

LONG mImageAVI::WriteFrame(LONG, LONG, const RECT*) {
    Error(kClassImageAVI, kErrNotImplemented);
    return 0;
}

LONG mImageAVI::PrepareRemap() {
    if (frameInfo->remap && target) {
        remapNeeded = frameSurface.PrepareRemap(target);
    }
    return LONG(remapNeeded);
}

void mImageAVI::SetTransparent(LONG flag) {
    frameInfo->transparent = flag;
    frameSurface.SetTransparent(flag);
}

void mImageAVI::SetKeyColor(DWORD index) {
    frameInfo->transparent = 1;
    frameInfo->keyColor = index;
    frameSurface.SetKeyColor(index);
    pickKey = 0;
}

void mImageAVI::SetRemap(LONG flag) {
    frameInfo->remap = flag;
    frameSurface.SetRemap(flag);
    frameInfo->colorsChanged = flag ? 0 : 1;
}

LONG mImageAVI::SetPosition(LONG index) {
    streamInfo->current = index;
    audioStream = DWORD(index);
    audioChunkId = avi::StreamDigits(DWORD(index)) | avi::kSuffixWave << 16;
    audioPriority = avi::kPriorityChosen;
    return index;
}
