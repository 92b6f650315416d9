// Still pictures as the programs draw them: a BMP file ("BM"), a DCX page file (its signature)
// or else a PCX file, its header read and its pages drawn onto an 8-bit stage at a place and
// with a clip taken from the input's last bytes; from a memory block or from a file read
// through a small window (inputs of odd size).
#include <cstdint>
#include <cstring>
#include <memory>

#include "engine/bitmap/bitmap.h"
#include "engine/bmp/image_bmp.h"
#include "engine/dcx/image_dcx.h"
#include "engine/pcx/image_pcx.h"
#include "fuzz/fuzz_support.h"

namespace {

constexpr LONG kMostPagesDrawn = 8;

std::unique_ptr<mImageBitmap> CodecFor(const uint8_t* data, size_t size) {
    if (size >= 2 && data[0] == 'B' && data[1] == 'M') {
        return std::make_unique<mImageBMP>();
    }
    DWORD signature = 0;
    if (size >= 4) {
        std::memcpy(&signature, data, 4);
    }
    if (signature == kDcxSignature) {
        return std::make_unique<mImageDCX>();
    }
    return std::make_unique<mImagePCX>();
}

void Draw(mImageBitmap& picture, fuzz::Tail& tail) {
    if (picture.ReadHeader() != 1) {
        return;
    }
    mBitmap stage(48, 32, 8);
    picture.SetTarget(&stage);
    const LONG x = LONG(tail.Byte()) - 128, y = LONG(tail.Byte()) - 128;
    const RECT clip{LONG(tail.Byte() % 48), LONG(tail.Byte() % 32), 40, 30};
    const LONG pages = picture.imageInfo->frameCount > 1 ? picture.imageInfo->frameCount : 1;
    for (LONG page = 0; page < pages && page < kMostPagesDrawn; ++page) {
        picture.SeekFrame(page, 0);
        picture.ReadFrame(x, y, page % 2 ? &clip : nullptr);
    }
    picture.SetTarget(nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::EnsureHost();
    fuzz::NoBlocksLeft check;
    fuzz::Tail tail(data, size);
    std::unique_ptr<mImageBitmap> picture = CodecFor(data, size);
    if (size % 2 == 0) {
        picture->OpenMemory(data, LONG(size));
        Draw(*picture, tail);
    } else {
        fuzz::InputFile input(data, size);
        picture->SetBufferSizes(64 << (tail.Byte() % 6), 16);
        if (picture->Open(input.Path().c_str(), 0) == 1) {
            Draw(*picture, tail);
        }
    }
    picture->Close();
    picture.reset();
    fuzz::ForgetRecords();
    return 0;
}
