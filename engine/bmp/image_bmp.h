// mImageBMP: the codec of single pictures in the device-independent bitmap file format with the
// 40-byte information header. It keeps no decoded copy: every ReadFrame reads the visible rows
// from the file and writes them straight into the target, 8-bit pixels as they are and 1-, 4-,
// 16- (5-5-5) and 24-bit pixels through the row conversion. Run-length pictures (8 and 4 bits)
// are decoded whole and their visible part copied. Reports go out under class 6, no detail.
#pragma once

#include <cstdint>

#include "engine/image/image_bitmap.h"

constexpr LONG kBmpFileHeaderSize = 14;
constexpr LONG kBmpInfoHeaderSize = 40;
constexpr WORD kBmpType = 0x4D42;  // "BM"

// Compression field values the codec draws; any other is refused.
enum BmpCompression : DWORD {
    kBmpUncompressed = 0,
    kBmpRle8 = 1,
    kBmpRle4 = 2,
};

class mImageBMP : public mImageBitmap {
public:
    mImageBMP() = default;
    // Frees the colour table and lets the target go; the bases close the file.
    ~mImageBMP() override;

    // Reads both headers and the colour table at the file's current position. 1 on success;
    // 0 after "File type error" (no "BM", another information header, a short header, a
    // compression other than none or run-length of the matching depth, a negative width or a
    // row size or data extent beyond 31 bits) or "Out of memory" (the colour table).
    LONG ReadHeader() override;
    LONG WriteHeader() override;  // "Not implemented"; 0
    // Draws the visible part of the picture with its top-left corner at (x, y), clipped.
    // 0, also when nothing is visible or the depth is not drawn; -1 when the header cannot be
    // read, without a target ("Bitmap error"), when a row cannot be read (one report) or a
    // buffer cannot be had ("Out of memory").
    LONG ReadFrame(LONG x, LONG y, const RECT* clip) override;
    LONG WriteFrame(LONG x, LONG y, const RECT* rect) override;  // "Not implemented"; 0
    // Seeks the file to the pixel data; the arguments are not used. 0.
    LONG SeekFrame(LONG frame, LONG origin) override;
    LONG PrepareRemap() override;             // "Not implemented"; 0
    void SetTransparent(LONG flag) override;  // "Not implemented"
    void SetKeyColor(DWORD index) override;   // "Not implemented"
    void SetRemap(LONG flag) override;        // "Not implemented"

    HGLOBAL colorBlock = nullptr;  // 256-entry colour table, kept from the first header with one
    LONG dataOffset = 0;           // file position of the pixel data
    LONG rowBytes = 0;             // bytes per pixel row in the file (whole 32-bit words)
    DWORD compression = kBmpUncompressed;
    LONG imageSize = 0;  // the header's image size: 0 when not given

private:
    bool CheckSizes(const BYTE* file, const BYTE* info, int64_t start);
    bool ReadColors(DWORD used);
    LONG DrawRows(LONG x, LONG y, const FrameSpan& span);
    bool DrawRowsInWindow(LONG x, LONG y, const FrameSpan& span, LONG pixelBytes);
    LONG DrawConverted(LONG x, LONG y, const FrameSpan& span);
    LONG DrawRunLength(LONG x, LONG y, const FrameSpan& span);
    bool SeekRow(LONG row, LONG byteOffset);
    LONG RowFailed();
};
