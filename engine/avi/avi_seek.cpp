// mImageAVI::SeekFrame: the next frame is left to ReadFrame; longer jumps decode their way to
// the frame without drawing, starting from a key frame found in the index, from the decoded
// frame or from the first frame.
#include <cstdint>
#include <initializer_list>

#include "engine/avi/image_avi.h"

using namespace avi;

namespace {

constexpr LONG kIndexJump = 10;  // forward jumps longer than this look in the index

}  // namespace

LONG mImageAVI::SeekFrame(LONG frame, LONG origin) {
    const int64_t wanted = origin == 1   ? int64_t(decodedFrame) + frame
                           : origin == 2 ? int64_t(imageInfo->frameCount) - frame
                                         : int64_t(frame);
    if (wanted >= imageInfo->frameCount || wanted < 0) {
        return frameInfo->current;
    }
    const LONG t = LONG(wanted);
    if (t == decodedFrame || t == decodedFrame + 1) {
        frameInfo->current = t;
        return t;
    }
    LONG start = decodedFrame;
    if (t > decodedFrame) {
        if (indexStart != 0 && t - decodedFrame > kIndexJump && !StartFromKeyFrame(t, &start)) {
            return 0;  // the index ends before the frame: nothing changes
        }
    } else {
        start = 0;
        Seek(LONG(moviStart), 0);
    }
    seeking = 1;
    frameInfo->current = start;
    for (LONG i = start; i < t; ++i) {
        if (ReadFrame(0, 0, nullptr) < 0) {
            break;  // the movie ends early: the last picture stays
        }
    }
    seeking = 0;
    frameInfo->current = t;
    return 0;
}

// Looks in the index for the last key frame up to video chunk t. A key frame after the
// decoded one: *start = its number, the file at its chunk. Otherwise the decoded frame stays
// the start and the file where it was. False (the file back where it was) when the index
// ends before chunk t.
bool mImageAVI::StartFromKeyFrame(LONG t, LONG* start) {
    const LONG resume = CursorPosition();
    Seek(LONG(indexStart), 0);
    LONG video = -1;
    LONG key = -1;
    DWORD keyOffset = 0;
    DWORD keyId = 0;
    BYTE entry[kIndexEntrySize];
    while (video < t) {
        if (Read(entry, kIndexEntrySize) != kIndexEntrySize) {
            Seek(resume, 0);
            return false;
        }
        const DWORD id = Le32(entry);
        if ((id & 0xFFFF) != videoChunkPrefix || (id >> 16) == kSuffixPaletteChange) {
            continue;
        }
        ++video;
        if (Le32(entry + kEntryFlags) & kEntryKeyFrame) {
            key = video;
            keyOffset = Le32(entry + kEntryOffset);
            keyId = id;
        }
    }
    // Offsets count from the "movi" list type; some writers count from the file's start.
    if (key > decodedFrame) {
        for (const int64_t position : {int64_t(moviStart) - 4 + keyOffset, int64_t(keyOffset)}) {
            if (position >= 0 && position <= INT32_MAX && ChunkIdAt(LONG(position), keyId)) {
                *start = key;
                return true;
            }
        }
    }
    Seek(resume, 0);
    return true;
}

// Whether the chunk at `position` has the id; the file is left there.
bool mImageAVI::ChunkIdAt(LONG position, DWORD id) {
    if (int64_t(position) + kChunkHeaderSize > state->size || Seek(position, 0) != position ||
        !EnsureBytes(kChunkHeaderSize)) {
        return false;
    }
    return Le32(state->cursor) == id;
}
