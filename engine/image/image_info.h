// ImageInfo and FrameInfo: the public records of a frame codec (mImageBitmap). Sprites and the
// sprite-descriptor reader read them through the codec's `imageInfo` and `frameInfo` pointers;
// only the codec writes them.
#pragma once

#include <windows.h>

// ImageInfo::format: the codec's tag as a little-endian four-byte word; 0 = header not read.
constexpr DWORD kFormatFLI = DWORD('F') | DWORD('L') << 8 | DWORD('I') << 16;
constexpr DWORD kFormatFLC = DWORD('F') | DWORD('L') << 8 | DWORD('C') << 16;
constexpr DWORD kFormatBMP = DWORD('B') | DWORD('M') << 8 | DWORD('P') << 16;
constexpr DWORD kFormatPCX = DWORD('P') | DWORD('C') << 8 | DWORD('X') << 16;
constexpr DWORD kFormatAVI = DWORD('A') | DWORD('V') << 8 | DWORD('I') << 16 | DWORD(' ') << 24;

// ImageInfo::kindCode of the FLIC codec (the other codecs have 0).
constexpr DWORD kKindCodeFlic = 4;

struct ImageInfo {
    LONG frameCount;   // number of frames
    DWORD format;      // kFormat... tag, 0 while the header has not been read
    DWORD dataSize;    // a size each codec keeps (FLIC: the file length from its header)
    LONG sourceWidth;  // as the file gives them
    LONG sourceHeight;
    DWORD kindCode;  // kKindCodeFlic for FLIC, 0 otherwise
};

struct FrameInfo {
    LONG current;     // index of the frame to show next, -1 when none
    LONG frameBytes;  // size of the current frame's data in the file
    LONG delay;       // milliseconds each frame stays on screen
    LONG width;       // frame size in pixels
    LONG height;
    LONG bitsPerPixel;  // per plane, of the source
    LONG planes;        // colour planes of the source
    LONG originX;       // hot spot placed at the sprite's position (0, 0 for every codec here)
    LONG originY;
    RECT changed;        // part of the frame changed by the last decode, right/bottom exclusive
    LONG transparent;    // 1: pixels equal to keyColor are not drawn
    DWORD keyColor;      // transparent colour index
    RGBQUAD* colors;     // 256-entry colour table (blue, green, red, 0)
    LONG colorsChanged;  // 1: the last decode changed colors, the stage palette should follow
    LONG remap;          // 1: colours are translated to the target's colour table
    LONG autoAdvance;    // 1: each drawn frame moves current on by one
};
