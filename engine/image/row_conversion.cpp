// mImageBitmap's pixel conversions: the deep-colour lookup table and ConvertRow, which turns a
// row of 1-, 4-, 8-, 16- or 24-bit pixels (packed or planar) into 8-bit colour indices.
#include "engine/image/image_bitmap.h"

#include "engine/image/global_buffer.h"
#include "engine/object/memory_routines.h"

namespace {

// Index of the conversion table for a colour: the top four bits of red, green and blue.
inline LONG TableIndex(BYTE red, BYTE green, BYTE blue) {
    return LONG(red >> 4) << 8 | LONG(green >> 4) << 4 | LONG(blue >> 4);
}

inline BYTE Lookup(const BYTE* table, LONG index) {
    return table ? table[index] : 0;
}

// 1 bit per plane: pixel i takes bit 7 - i mod 8 of each plane's byte; plane j adds 2^j.
const BYTE* ConvertBits(const BYTE* source, BYTE* out, LONG count, LONG planes, LONG stride,
                        LONG sx) {
    const BYTE* byte = source + sx / 8;
    LONG bit = 7 - sx % 8;
    for (LONG i = 0; i < count; ++i) {
        BYTE index = 0;
        for (LONG j = 0; j < planes; ++j) {
            index |= BYTE(((byte[j * stride] >> bit) & 1) << j);
        }
        out[i] = index;
        if (--bit < 0) {
            bit = 7;
            ++byte;
        }
    }
    return bit == 7 ? byte : byte + 1;
}

// 4 bits: even pixels take the high half of a byte, odd pixels the low half.
const BYTE* ConvertNibbles(const BYTE* source, BYTE* out, LONG count, LONG sx) {
    const BYTE* byte = source + sx / 2;
    bool low = (sx & 1) != 0;
    for (LONG i = 0; i < count; ++i) {
        out[i] = low ? BYTE(*byte & 0x0F) : BYTE(*byte >> 4);
        if (low) {
            ++byte;
        }
        low = !low;
    }
    return low ? byte + 1 : byte;
}

// 8 bits in three planes: red, green and blue bytes through the table.
const BYTE* ConvertPlanarRgb(const BYTE* source, BYTE* out, LONG count, LONG stride, LONG sx,
                             const BYTE* table) {
    const BYTE* red = source + sx;
    for (LONG i = 0; i < count; ++i, ++red) {
        out[i] = Lookup(table, TableIndex(red[0], red[stride], red[2 * stride]));
    }
    return red;
}

// 16 bits: little-endian 5-5-5 words (blue bits 0-4, green 5-9, red 10-14).
const BYTE* ConvertWords(const BYTE* source, BYTE* out, LONG count, LONG sx, const BYTE* table) {
    const BYTE* p = source + 2 * sx;
    for (LONG i = 0; i < count; ++i, p += 2) {
        const unsigned word = unsigned(p[0]) | unsigned(p[1]) << 8;
        const LONG index =
            LONG((word >> 11) & 0xF) << 8 | LONG((word >> 6) & 0xF) << 4 | LONG((word >> 1) & 0xF);
        out[i] = Lookup(table, index);
    }
    return p;
}

// 24 bits: blue, green, red bytes.
const BYTE* ConvertTriplets(const BYTE* source, BYTE* out, LONG count, LONG sx, const BYTE* table) {
    const BYTE* p = source + 3 * sx;
    for (LONG i = 0; i < count; ++i, p += 3) {
        out[i] = Lookup(table, TableIndex(p[2], p[1], p[0]));
    }
    return p;
}

}  // namespace

void mImageBitmap::BuildConversionTable() {
    FreeConversionTable();
    const LONG source = frameInfo->bitsPerPixel * frameInfo->planes;
    if (source <= 8 || !targetInfo || targetInfo->bitsPerPixel * targetInfo->planes > 8) {
        return;
    }
    conversionTable = static_cast<BYTE*>(AllocLocked(&conversionBlock, kConversionTableSize));
    if (!conversionTable) {
        Error(kClassImageBitmap, kErrOutOfMemory);
        return;
    }
    for (LONG i = 0; i < kConversionTableSize; ++i) {
        RGBQUAD color{BYTE((i % 16) * 16), BYTE(((i / 16) % 16) * 16), BYTE((i / 256) * 16), 0};
        conversionTable[i] = BYTE(target->NearestColor(&color));
    }
}

void mImageBitmap::FreeConversionTable() {
    FreeLocked(&conversionBlock);
    conversionTable = nullptr;
}

const BYTE* mImageBitmap::ConvertRow(const BYTE* source, BYTE* destination, LONG count,
                                     LONG planeStride, LONG sx) const {
    if (count <= 0 || sx < 0) {
        return source;
    }
    switch (frameInfo->bitsPerPixel) {
        case 1:
            // An index byte holds at most eight planes.
            return ConvertBits(source, destination, count,
                               frameInfo->planes < 1   ? 1
                               : frameInfo->planes > 8 ? 8
                                                       : frameInfo->planes,
                               planeStride, sx);
        case 4:
            return ConvertNibbles(source, destination, count, sx);
        case 8:
            // A fourth plane (alpha) is passed over: its bytes are no colour index.
            if (frameInfo->planes == 3 || frameInfo->planes == 4) {
                return ConvertPlanarRgb(source, destination, count, planeStride, sx,
                                        conversionTable);
            }
            CopyBytes(destination, source + sx, count);
            return source + sx + count;
        case 16:
            return ConvertWords(source, destination, count, sx, conversionTable);
        case 24:
            return ConvertTriplets(source, destination, count, sx, conversionTable);
        default:
            return source;
    }
}
