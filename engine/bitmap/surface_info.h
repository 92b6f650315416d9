// SurfaceInfo: the public record of an mBitmap. Codecs, renderers, sprites and the stage keep a
// pointer to it and read the fields directly. Pixels of displayed row r start at
// topRow + r * pitch, whatever the order of the rows in memory.
#pragma once

#include "platform/windows.h"

// Bits of SurfaceInfo::drawFlags; together they choose the copy routine of a source surface.
enum DrawFlag : DWORD {
    kDrawTransparent = 1u << 0,  // pixels equal to keyColor are not copied
    kDrawRemap = 1u << 1,        // pixels are translated into the destination's colours
};

struct SurfaceInfo {
    LONG width;          // pixels
    LONG height;         // pixels, always positive
    LONG bitsPerPixel;   // 8 in every use; 16, 24 and 32 have no colour table
    LONG planes;         // always 1
    LONG stride;         // bytes per row in memory, a multiple of 4
    LONG pitch;          // address step from a displayed row to the one below: +/- stride
    DWORD topDown;       // 1: the top displayed row is the first in memory
    BYTE* pixels;        // lowest address of the pixel block (height * stride bytes)
    BYTE* topRow;        // first byte of the top displayed row
    RGBQUAD* colors;     // 2^bitsPerPixel entries, or null
    DWORD colorStamp;    // raised by every SetColors, 0 after Free
    DWORD keyColor;      // transparent index; only the low 8 bits are compared
    DWORD drawFlags;     // DrawFlag bits
    BYTE* remapTable;    // destination index per source index, built by PrepareRemap
    DWORD remapNeeded;   // 1 when remapTable is not the identity
    HDC memoryDC;        // memory DC of a section-backed surface, else null
    BITMAPINFO* header;  // packed DIB header of a memory-backed surface, else null
};
