// mImagePCX: the codec of single run-length encoded PCX pictures: the 128-byte header with its
// 16 colours, the optional 256-colour trailer at the end of the file, and scan lines decoded
// from the file window at every ReadFrame, straight into the target when the depth matches and
// through a line buffer and the row conversion otherwise. The DCX codec reuses the header
// reader and the decoder for each page. Reports go out under class 17, no detail.
#pragma once

#include "engine/image/image_bitmap.h"

constexpr LONG kPcxHeaderSize = 128;
constexpr BYTE kPcxManufacturer = 10;
constexpr BYTE kPcxRunLength = 1;          // the encoding byte
constexpr BYTE kPcxPaletteMarker = 12;     // first byte of the 256-colour trailer
constexpr LONG kPcxPaletteSize = 1 + 768;  // marker and 256 red, green, blue triplets
constexpr LONG kPcxHeaderColors = 16;

// The visible span of one scan line: the bytes from `from` to `to` (exclusive) of the decoded
// line go to `out` (the byte for `from` first); the rest is dropped.
struct PcxLineSpan {
    BYTE* out;
    LONG from, to;
};

class mImagePCX : public mImageBitmap {
public:
    mImagePCX() = default;
    // Frees the palette block and lets the target go; the bases close the file.
    ~mImagePCX() override;

    // Reads the 128-byte header at the file's position and the 16 header colours, then (unless
    // trailerOff) the 256-colour trailer. 1 on success; 0 after "File type error" (a short
    // header, wrong manufacturer or encoding, no planes or bytes per line, bytes per line too
    // few for the width, a window whose end lies before its start) or "Out of memory".
    LONG ReadHeader() override;
    LONG WriteHeader() override;  // "Not implemented"; 0
    // Decodes the picture from the start of its data and draws the visible part at (x, y),
    // clipped. 0, also when nothing is visible or the data ends early (lines not decoded stay
    // as they were); -1 when the header cannot be read, without a target ("Bitmap error"),
    // when the data cannot be reached or a line buffer cannot be had ("Out of memory").
    LONG ReadFrame(LONG x, LONG y, const RECT* clip) override;
    LONG WriteFrame(LONG x, LONG y, const RECT* rect) override;  // "Not implemented"; 0
    // Returns to the start of the encoded data; the arguments are not used. 0.
    LONG SeekFrame(LONG frame, LONG origin) override;
    LONG PrepareRemap() override;             // "Not implemented"; 0
    void SetTransparent(LONG flag) override;  // "Not implemented"
    void SetKeyColor(DWORD index) override;   // "Not implemented"
    void SetRemap(LONG flag) override;        // "Not implemented"

    LONG trailerOff = 0;             // 1: ReadHeader does not look for the 256-colour trailer
    HGLOBAL paletteBlock = nullptr;  // 1024 bytes, from the first header on
    RGBQUAD* palette = nullptr;      // the locked paletteBlock
    LONG dataStart = 0;              // file position of the first encoded byte
    LONG lineBytes = 0;              // decoded bytes per scan line: planes x bytesPerPlane
    LONG bytesPerPlane = 0;          // bytes of one plane's part of a scan line

protected:
    // Draws the picture whose header was read, as ReadFrame does after its header check.
    LONG DrawPicture(LONG x, LONG y, const RECT* clip);
    // Takes the 256-colour palette at the file position `at` when its marker is there and its
    // 769 bytes can be had; true when it was taken.
    bool TakePalette(LONG at);
    // Without a 256-colour palette a deep picture has no usable colour table.
    void NoPalette();

private:
    bool CheckHeader(const BYTE* header, LONG got) const;
    void MonochromeColors();
    void DrawSameDepth(LONG x, LONG y, const FrameSpan& span);
    LONG DrawConverted(LONG x, LONG y, const FrameSpan& span);
    bool SkipLines(LONG count);
    bool DecodeLine(const PcxLineSpan& line);
};
