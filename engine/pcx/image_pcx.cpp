// mImagePCX: destruction, the header with its colours, the trailer palette, and the slots it
// does not implement.
#include "engine/pcx/image_pcx.h"

#include "engine/image/global_buffer.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

inline LONG Le16(const BYTE* p) {
    return LONG(p[0]) | LONG(p[1]) << 8;
}

// Header offsets.
constexpr int kManufacturer = 0;
constexpr int kEncoding = 2;
constexpr int kBitsPerPixel = 3;
constexpr int kXMin = 4;
constexpr int kYMin = 6;
constexpr int kXMax = 8;
constexpr int kYMax = 10;
constexpr int kColors = 16;
constexpr int kPlanes = 65;
constexpr int kBytesPerLine = 66;

constexpr LONG kColorEntries = 256;

// Palette entries from red, green, blue triplets.
void TakeTriplets(RGBQUAD* entries, const BYTE* triplets, LONG count) {
    for (LONG i = 0; i < count; ++i, triplets += 3) {
        entries[i] = RGBQUAD{triplets[2], triplets[1], triplets[0], 0};
    }
}

}  // namespace

mImagePCX::~mImagePCX() {
    FreeLocked(&paletteBlock);
    mImageBitmap::SetTarget(nullptr);
}

bool mImagePCX::CheckHeader(const BYTE* header, LONG got) const {
    if (got != kPcxHeaderSize || header[kManufacturer] != kPcxManufacturer ||
        header[kEncoding] != kPcxRunLength) {
        return false;
    }
    const int64_t width = int64_t(Le16(header + kXMax)) - Le16(header + kXMin) + 1;
    const int64_t height = int64_t(Le16(header + kYMax)) - Le16(header + kYMin) + 1;
    const int64_t bytesPerLine = Le16(header + kBytesPerLine);
    // A line must hold the picture's width, or the conversion would read past it.
    return header[kPlanes] != 0 && bytesPerLine != 0 && width > 0 && height > 0 &&
           bytesPerLine * 8 >= width * header[kBitsPerPixel];
}

LONG mImagePCX::ReadHeader() {
    BYTE header[kPcxHeaderSize];
    const LONG got = Read(header, kPcxHeaderSize);
    dataStart = state->position;
    if (!CheckHeader(header, got)) {
        Error(kClassImagePCX, kErrFileType);
        return 0;
    }
    const LONG width = Le16(header + kXMax) - Le16(header + kXMin) + 1;
    const LONG height = Le16(header + kYMax) - Le16(header + kYMin) + 1;
    bytesPerPlane = Le16(header + kBytesPerLine);
    lineBytes = header[kPlanes] * bytesPerPlane;
    frameInfo->current = 0;
    frameInfo->frameBytes = LONG(std::min<int64_t>(int64_t(height) * bytesPerPlane, INT32_MAX));
    frameInfo->delay = 0;
    frameInfo->width = width;
    frameInfo->height = height;
    frameInfo->bitsPerPixel = header[kBitsPerPixel];
    frameInfo->planes = header[kPlanes];
    frameInfo->originX = frameInfo->originY = 0;
    frameInfo->changed = RECT{0, 0, width, height};
    if (!paletteBlock) {
        palette =
            static_cast<RGBQUAD*>(AllocLocked(&paletteBlock, kColorEntries * sizeof(RGBQUAD)));
        if (!palette) {
            Error(kClassImagePCX, kErrOutOfMemory);
            return 0;
        }
    }
    TakeTriplets(palette, header + kColors, kPcxHeaderColors);
    MonochromeColors();
    frameInfo->colors = palette;
    frameInfo->colorsChanged = 1;
    imageInfo->frameCount = 1;
    imageInfo->format = kFormatPCX;
    imageInfo->kindCode = 0;
    // Sizes of up to 16.7 million bytes a line over 65536 lines: held at the largest value.
    imageInfo->dataSize = DWORD(std::min<int64_t>(int64_t(height) * lineBytes, INT32_MAX));
    imageInfo->sourceWidth = width;
    imageInfo->sourceHeight = height;
    if (trailerOff) {
        return 1;
    }
    if (!TakePalette(state->size - kPcxPaletteSize)) {
        NoPalette();
    }
    return 1;
}

// Monochrome files often leave the header's colours blank; two equal entries cannot be what
// the picture means, so it is shown in black and white.
void mImagePCX::MonochromeColors() {
    const bool same = std::memcmp(&palette[0], &palette[1], sizeof(RGBQUAD)) == 0;
    if (frameInfo->bitsPerPixel * frameInfo->planes == 1 && same) {
        palette[0] = RGBQUAD{0, 0, 0, 0};
        palette[1] = RGBQUAD{255, 255, 255, 0};
    }
}

bool mImagePCX::TakePalette(LONG at) {
    // Only a palette after this picture's header counts; a file too short for one has none.
    if (at < dataStart || int64_t(at) + kPcxPaletteSize > state->size || Seek(at, SEEK_SET) < 0) {
        return false;
    }
    BYTE trailer[kPcxPaletteSize];
    if (Read(trailer, kPcxPaletteSize) != kPcxPaletteSize || trailer[0] != kPcxPaletteMarker) {
        return false;
    }
    TakeTriplets(palette, trailer + 1, kColorEntries);
    return true;
}

void mImagePCX::NoPalette() {
    if (frameInfo->bitsPerPixel * frameInfo->planes > 8) {
        frameInfo->colors = nullptr;
        frameInfo->colorsChanged = 0;
    }
}

LONG mImagePCX::SeekFrame(LONG, LONG) {
    Seek(dataStart, SEEK_SET);
    return 0;
}

LONG mImagePCX::WriteHeader() {
    Error(kClassImagePCX, kErrNotImplemented);
    return 0;
}

LONG mImagePCX::WriteFrame(LONG, LONG, const RECT*) {
    Error(kClassImagePCX, kErrNotImplemented);
    return 0;
}

LONG mImagePCX::PrepareRemap() {
    Error(kClassImagePCX, kErrNotImplemented);
    return 0;
}

void mImagePCX::SetTransparent(LONG) {
    Error(kClassImagePCX, kErrNotImplemented);
}

void mImagePCX::SetKeyColor(DWORD) {
    Error(kClassImagePCX, kErrNotImplemented);
}

void mImagePCX::SetRemap(LONG) {
    Error(kClassImagePCX, kErrNotImplemented);
}
