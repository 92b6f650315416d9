// The AVI codec as a sprite plays it, with the platform's decompressors behind it: the
// headers and the stream choice, every frame read in order onto a stage with its sound part
// playing (the audio chunks fed to the headless device), and jumps through the index, back to
// the start and relative to the decoded frame; from a memory block or from a file read through
// a small window (inputs of odd size).
#include <algorithm>
#include <cstdint>

#include "engine/avi/image_avi.h"
#include "engine/bitmap/bitmap.h"
#include "fuzz/fuzz_support.h"

namespace {

constexpr LONG kMostFramesPlayed = 64;

void Play(mImageAVI& avi, fuzz::Tail& tail) {
    mBitmap stage(64, 48, 8);
    avi.SetTarget(&stage);
    if (avi.ReadHeader() != 1) {
        avi.SetTarget(nullptr);
        return;
    }
    if (tail.Byte() & 1) {
        avi.Play(0, 1);
    }
    avi.SetTransparent(tail.Byte() & 1);
    // A damaged header may give any count, a negative one too.
    const LONG frames = std::clamp<LONG>(avi.imageInfo->frameCount, 0, kMostFramesPlayed);
    const LONG x = LONG(tail.Byte()) - 128, y = LONG(tail.Byte()) - 128;
    for (LONG i = 0; i < frames; ++i) {
        avi.SeekFrame(i, 0);
        avi.ReadFrame(x, y, nullptr);
    }
    const RECT clip{4, 4, 40, 30};
    for (int jump = 0; jump < 4; ++jump) {
        avi.SeekFrame(LONG(tail.Byte()) % (frames + 2), tail.Byte() % 3);
        avi.ReadFrame(x, y, &clip);
    }
    avi.Stop();
    avi.SetTarget(nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::EnsureHost();
    fuzz::NoBlocksLeft check;
    fuzz::Tail tail(data, size);
    {
        mImageAVI avi;
        if (size % 2 == 0) {
            avi.OpenMemory(data, LONG(size));
            Play(avi, tail);
        } else {
            fuzz::InputFile file(data, size);
            avi.SetBufferSizes(64 << (tail.Byte() % 6), 16);
            if (avi.Open(file.Path().c_str(), 0) == 1) {
                Play(avi, tail);
            }
        }
        avi.Close();
    }
    fuzz::ForgetRecords();
    return 0;
}
