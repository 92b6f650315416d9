// The still-picture codecs as sprites use them: BMP (inputs starting with "B"), DCX (starting
// with the first byte of its signature) or PCX (all others), the header, every frame drawn onto
// a stage at a place and through a clip the input's tail chooses, and jumps between frames;
// from a memory block or from a file read through a small window (inputs of odd size).
#include <algorithm>
#include <cstdint>
#include <memory>

#include "engine/bitmap/bitmap.h"
#include "engine/bmp/image_bmp.h"
#include "engine/dcx/image_dcx.h"
#include "engine/pcx/image_pcx.h"
#include "fuzz/fuzz_support.h"

namespace {

constexpr LONG kMostFramesPlayed = 16;

mImageBitmap* CodecFor(const uint8_t* data, size_t size) {
    if (size > 0 && data[0] == 'B') {
        return new mImageBMP();
    }
    if (size > 0 && data[0] == (kDcxSignature & 0xFF)) {
        return new mImageDCX();
    }
    return new mImagePCX();
}

void Play(mImageBitmap& codec, fuzz::Tail& tail) {
    if (codec.ReadHeader() != 1) {
        return;
    }
    mBitmap stage(64, 48, 8);
    codec.SetTarget(&stage);
    const LONG frames = std::min<LONG>(codec.imageInfo->frameCount, kMostFramesPlayed);
    const LONG x = LONG(tail.Byte()) - 128, y = LONG(tail.Byte()) - 128;
    for (LONG i = 0; i < frames; ++i) {
        codec.SeekFrame(i, 0);
        codec.ReadFrame(x, y, nullptr);
    }
    const RECT clip{LONG(tail.Byte() % 64), LONG(tail.Byte() % 48), LONG(tail.Byte() % 80),
                    LONG(tail.Byte() % 60)};
    for (int jump = 0; jump < 3; ++jump) {
        codec.SeekFrame(LONG(tail.Byte()) % (frames + 2) - 1, tail.Byte() % 3);
        codec.ReadFrame(x, y, &clip);
    }
    codec.SetTarget(nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::EnsureHost();
    fuzz::NoBlocksLeft check;
    fuzz::Tail tail(data, size);
    {
        std::unique_ptr<mImageBitmap> codec(CodecFor(data, size));
        if (size % 2 == 0) {
            codec->OpenMemory(data, LONG(size));
            Play(*codec, tail);
        } else {
            fuzz::InputFile file(data, size);
            codec->SetBufferSizes(64 << (tail.Byte() % 6), 8);
            if (codec->Open(file.Path().c_str(), 0) == 1) {
                Play(*codec, tail);
            }
        }
    }
    fuzz::ForgetRecords();
    return 0;
}
