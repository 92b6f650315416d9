// Helpers shared by the installed decompressors.
#include "msvfw32/decompressor.h"

#include <algorithm>
#include <cstring>

namespace hosted {

LRESULT Decompressor::Begin(const BITMAPINFOHEADER& in, const BITMAPINFOHEADER& out) {
    // A header of another size would move the colour table beyond the 1064 bytes that a
    // stream format holds at most.
    const bool plainHeader = in.biSize == sizeof(BITMAPINFOHEADER);
    return plainHeader && Accepts(in) && IsEightBitOutput(out) ? ICERR_OK : ICERR_BADFORMAT;
}

bool IsEightBitOutput(const BITMAPINFOHEADER& out) {
    // A negative height is allowed and means rows from the top down. The lowest LONG is refused
    // because its absolute value does not fit a LONG, and the frame output is built from that
    // absolute value.
    return out.biBitCount == 8 && out.biCompression == BI_RGB && out.biWidth > 0 &&
           out.biHeight != 0 && out.biHeight != LONG(0x80000000u);
}

const RGBQUAD* ColorTable(const BITMAPINFOHEADER& header) {
    return reinterpret_cast<const RGBQUAD*>(reinterpret_cast<const BYTE*>(&header) + header.biSize);
}

DWORD ColorCount(const BITMAPINFOHEADER& header) {
    if (header.biClrUsed != 0) {
        // The cap keeps a copy within a table of 256 entries: 17 used colours give 17, 1000 give
        // 256. With no count set, 4 bits give 16.
        return std::min<DWORD>(header.biClrUsed, 256);
    }
    return header.biBitCount <= 8 ? DWORD(1) << header.biBitCount : 0;
}

void CopyInputColors(const BITMAPINFOHEADER& in, BITMAPINFOHEADER* out) {
    RGBQUAD* table = const_cast<RGBQUAD*>(ColorTable(*out));
    // The caller must provide room for the copied entries right after the output header.
    std::memcpy(table, ColorTable(in), ColorCount(in) * sizeof(RGBQUAD));
}

size_t DibStride(LONG width, WORD bits) {
    if (width <= 0 || width > (1 << 24) || bits == 0 || bits > 32) {
        return 0;
    }
    // Rounds the bits up to whole 32-bit words: 5 pixels of 8 bits are 40 bits, (40 + 31) / 32 is
    // 2 words, so 8 bytes.
    return (size_t(width) * bits + 31) / 32 * 4;
}

DWORD UpperFourCC(DWORD code) {
    DWORD upper = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        BYTE c = BYTE(code >> shift);
        if (c >= 'a' && c <= 'z') {
            c = BYTE(c - 'a' + 'A');
        }
        upper |= DWORD(c) << shift;
    }
    return upper;
}

}  // namespace hosted
