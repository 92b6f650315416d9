// The FLIC codec as a sprite plays it: the header and frame 0, every following frame drawn
// onto a stage, the ring frame and the loop, and jumps back and forth; from a memory block or
// from a file read through a small window (inputs of odd size).
#include <algorithm>
#include <cstdint>

#include "engine/bitmap/bitmap.h"
#include "engine/flic/image_flic.h"
#include "fuzz/fuzz_support.h"

namespace {

constexpr LONG kMostFramesPlayed = 48;

void Play(mImageFlic& flic, fuzz::Tail& tail) {
    if (flic.ReadHeader() != 1) {
        return;
    }
    mBitmap stage(64, 48, 8);
    flic.SetTarget(&stage);
    flic.SetTransparent(tail.Byte() & 1);
    const LONG frames = std::min<LONG>(flic.imageInfo->frameCount, kMostFramesPlayed);
    const LONG x = LONG(tail.Byte()) - 128, y = LONG(tail.Byte()) - 128;
    for (int loop = 0; loop < 2; ++loop) {
        for (LONG i = 1; i < frames; ++i) {
            flic.SeekFrame(i, 0);
            flic.ReadFrame(x, y, nullptr);
        }
        flic.SeekFrame(0, 0);  // the ring frame, then on at frame 1
        flic.ReadFrame(x, y, nullptr);
    }
    const RECT clip{4, 4, 40, 30};
    for (int jump = 0; jump < 3; ++jump) {
        flic.SeekFrame(LONG(tail.Byte()) % (frames + 2), tail.Byte() % 3);
        flic.ReadFrame(x, y, &clip);
    }
    flic.SetTarget(nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::EnsureHost();
    fuzz::NoBlocksLeft check;
    fuzz::Tail tail(data, size);
    mImageFlic flic;
    if (size % 2 == 0) {
        flic.OpenMemory(data, LONG(size));
        Play(flic, tail);
    } else {
        fuzz::InputFile file(data, size);
        flic.SetBufferSizes(64 << (tail.Byte() % 6), 8);
        if (flic.Open(file.Path().c_str(), 0) == 1) {
            Play(flic, tail);
        }
    }
    flic.Unload();
    fuzz::ForgetRecords();
    return 0;
}
