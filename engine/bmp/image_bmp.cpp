// mImageBMP: destruction, the headers and colour table, and the slots it does not implement.
#include "engine/bmp/image_bmp.h"

#include "engine/image/global_buffer.h"
#include "engine/object/byte_order.h"

#include <cstdint>
#include <cstdlib>

namespace {

// File header offsets.
constexpr int kFileType = 0;
constexpr int kFileDataOffset = 10;
// Information header offsets.
constexpr int kInfoSize = 0;
constexpr int kInfoWidth = 4;
constexpr int kInfoHeight = 8;
constexpr int kInfoBits = 14;
constexpr int kInfoCompression = 16;
constexpr int kInfoImageSize = 20;
constexpr int kInfoColorsUsed = 32;

constexpr LONG kColorEntries = 256;
constexpr int64_t kLargest = INT32_MAX;

}  // namespace

mImageBMP::~mImageBMP() {
    FreeLocked(&colorBlock);
    mImageBitmap::SetTarget(nullptr);
}

LONG mImageBMP::ReadHeader() {
    const int64_t start = Seek(0, SEEK_CUR);
    BYTE file[kBmpFileHeaderSize];
    BYTE info[kBmpInfoHeaderSize];
    if (start < 0 || Read(file, kBmpFileHeaderSize) != kBmpFileHeaderSize ||
        Le16(file + kFileType) != kBmpType ||
        Read(info, kBmpInfoHeaderSize) != kBmpInfoHeaderSize ||
        Le32(info + kInfoSize) != DWORD(kBmpInfoHeaderSize) || !CheckSizes(file, info, start)) {
        Error(kClassImageBMP, kErrFileType);
        return 0;
    }
    frameInfo->current = 0;
    frameInfo->delay = 0;
    frameInfo->width = LONG(Le32(info + kInfoWidth));
    frameInfo->height = LONG(Le32(info + kInfoHeight));
    frameInfo->bitsPerPixel = LONG(Le16(info + kInfoBits));
    frameInfo->planes = 1;
    frameInfo->originX = frameInfo->originY = 0;
    frameInfo->changed = RECT{0, 0, frameInfo->width, frameInfo->height};
    imageSize = LONG(Le32(info + kInfoImageSize));
    // CheckSizes made sure that rowBytes x |height| fits.
    frameInfo->frameBytes = imageSize != 0 ? imageSize : rowBytes * frameInfo->height;
    if (!ReadColors(Le32(info + kInfoColorsUsed))) {
        return 0;
    }
    imageInfo->sourceWidth = frameInfo->width;
    imageInfo->sourceHeight = frameInfo->height;
    imageInfo->frameCount = 1;
    imageInfo->format = kFormatBMP;
    imageInfo->kindCode = 0;
    return 1;
}

// The compression, the row size and the extent of the pixel data, all in 64 bits: rowBytes and
// dataOffset are set when they fit 31 bits together with the data they describe.
bool mImageBMP::CheckSizes(const BYTE* file, const BYTE* info, int64_t start) {
    const int64_t width = int32_t(Le32(info + kInfoWidth));
    const int64_t height = int32_t(Le32(info + kInfoHeight));
    const int64_t bits = Le16(info + kInfoBits);
    const DWORD method = Le32(info + kInfoCompression);
    const bool runLength = (method == kBmpRle8 && bits == 8) || (method == kBmpRle4 && bits == 4);
    if ((method != kBmpUncompressed && !runLength) || width < 0) {
        return false;
    }
    const int64_t row = (bits * width + 31) / 32 * 4;
    const int64_t offset = start + Le32(file + kFileDataOffset);
    if (row > kLargest || offset > kLargest || offset + row * std::abs(height) > kLargest) {
        return false;
    }
    compression = method;
    rowBytes = LONG(row);
    dataOffset = LONG(offset);
    return true;
}

// Reads the colour table that follows the headers: `used` entries, or 2^bits when 0, none above
// 8 bits; at most the 256 the table holds. Entries beyond keep what they held.
bool mImageBMP::ReadColors(DWORD used) {
    const LONG bits = frameInfo->bitsPerPixel;
    LONG count = used != 0 ? (used > DWORD(kColorEntries) ? kColorEntries : LONG(used))
                           : (bits <= 8 ? LONG(1) << bits : 0);
    if (bits > 8) {
        count = 0;
    }
    if (count == 0) {
        return true;
    }
    if (!colorBlock) {
        frameInfo->colors =
            static_cast<RGBQUAD*>(AllocLocked(&colorBlock, kColorEntries * sizeof(RGBQUAD)));
        if (!frameInfo->colors) {
            Error(kClassImageBMP, kErrOutOfMemory);
            return false;
        }
    }
    // A short table (a cut file) leaves the rest as it was; the rows will be missing too.
    Read(frameInfo->colors, count * LONG(sizeof(RGBQUAD)));
    frameInfo->colorsChanged = 1;
    return true;
}

LONG mImageBMP::SeekFrame(LONG, LONG) {
    Seek(dataOffset, SEEK_SET);
    return 0;
}

LONG mImageBMP::WriteHeader() {
    Error(kClassImageBMP, kErrNotImplemented);
    return 0;
}

LONG mImageBMP::WriteFrame(LONG, LONG, const RECT*) {
    Error(kClassImageBMP, kErrNotImplemented);
    return 0;
}

LONG mImageBMP::PrepareRemap() {
    Error(kClassImageBMP, kErrNotImplemented);
    return 0;
}

void mImageBMP::SetTransparent(LONG) {
    Error(kClassImageBMP, kErrNotImplemented);
}

void mImageBMP::SetKeyColor(DWORD) {
    Error(kClassImageBMP, kErrNotImplemented);
}

void mImageBMP::SetRemap(LONG) {
    Error(kClassImageBMP, kErrNotImplemented);
}
