// mImageBitmap: the frame-codec base. A codec is at once the file it reads (mFile), a media
// object (mImage) and a decoder of frames into a target mBitmap, which it holds by reference
// count without owning it. It also carries the row conversion shared by the BMP and PCX
// codecs: 1-, 4-, 8-, 16- and 24-bit pixels to 8-bit colour indices. Reports go out under
// class 5, or under the concrete codec's class.
#pragma once

#include "engine/bitmap/bitmap.h"
#include "engine/file/file.h"
#include "engine/image/image.h"
#include "engine/image/image_info.h"

// Entries of the deep-colour conversion table: 4 bits each of red, green and blue.
constexpr LONG kConversionTableSize = 4096;

// The part of a frame a drawing shows: columns sx .. ex - 1 and rows sy .. ey - 1 in frame
// coordinates (row 0 = the top row).
struct FrameSpan {
    LONG sx, sy, ex, ey;
};

class mImageBitmap : public virtual mFile, public virtual mImage {
public:
    // Both records cleared, current = -1, no target, no conversion table.
    mImageBitmap();

    // The virtual operations keep this slot order (0 to 11); 0 to 5 are each codec's own.
    // 1 when the header was read, 0 on failure.
    virtual LONG ReadHeader() = 0;
    virtual LONG WriteHeader() = 0;
    // Decodes frame `current` when needed and draws it into the target with its top-left
    // corner at (x, y), clipped to `clip` (target coordinates; null: the whole target).
    // Returns the frame drawn (or 0), -1 on failure.
    virtual LONG ReadFrame(LONG x, LONG y, const RECT* clip) = 0;
    virtual LONG WriteFrame(LONG x, LONG y, const RECT* rect) = 0;
    // origin 0 absolute, 1 relative to the frame last decoded, 2 back from frameCount.
    virtual LONG SeekFrame(LONG frame, LONG origin) = 0;
    // Builds the colour translation toward the target when remap is on; returns remapNeeded.
    virtual LONG PrepareRemap() = 0;
    // A new bitmap holding frame `current` at the source depth (flag set) or 8 bits, with the
    // codec's colours and its top-left pixel as key colour; the caller owns it. Null when the
    // header cannot be read or the bitmap cannot be made.
    virtual mBitmap* CreateFrameBitmap(LONG ownDepth);
    // Holds the new target (raising its count) and lets the old one go (lowering its count,
    // never destroying it). Null drops the target. Returns 1.
    virtual LONG SetTarget(mBitmap* bitmap);
    virtual void SetAutoAdvance(LONG flag);
    virtual void SetTransparent(LONG flag);
    virtual void SetKeyColor(DWORD index);  // transparent = 1, keyColor = index
    virtual void SetRemap(LONG flag);

    // Frees the conversion table, lets the target go and closes the file when still open.
    ~mImageBitmap() override;

    // With a source deeper than 8 bits (bitsPerPixel x planes) and a target of 8 bits or
    // fewer, makes the 4096-entry table of the target's nearest colours indexed by
    // red / 16 x 256 + green / 16 x 16 + blue / 16; otherwise leaves conversionTable null.
    void BuildConversionTable();
    void FreeConversionTable();

    // Converts count pixels of a source row, starting at pixel sx of the row that begins at
    // `source`, into 8-bit indices at `destination`, by bitsPerPixel and planes of FrameInfo.
    // Plane j of a planar row lies j x planeStride bytes after plane 0; 8-bit pixels in three
    // planes are red, green and blue (a fourth plane, alpha, is passed over). Deep pixels go
    // through conversionTable (index 0 without one). Returns the address just past the last source
    // byte used (of plane 0); an unsupported depth writes nothing and returns `source`.
    const BYTE* ConvertRow(const BYTE* source, BYTE* destination, LONG count, LONG planeStride,
                           LONG sx = 0) const;

    // The part of the frame that a drawing with its top-left corner at (x, y) shows through
    // the clip rectangle (null: the whole target) cut to the target. False when nothing is
    // visible or there is no target.
    bool VisibleSpan(LONG x, LONG y, const RECT* clip, FrameSpan* span) const;
    // Copies the visible part of a decoded 8-bit frame (a codec's own bitmap of the frame's
    // size) placed at (x, y) onto the target, with the routine the frame's draw flags select:
    // opaque, transparent, remapped or both. Nothing is drawn into a target of other depth.
    void DrawFrameBitmap(mBitmap* frame, LONG x, LONG y, const RECT* clip);
    // First byte of the target's row at y (counted from its top) and column x.
    BYTE* TargetPixel(LONG x, LONG y) const {
        return targetInfo->topRow + ptrdiff_t(y) * targetInfo->pitch + x;
    }

    ImageInfo* imageInfo;               // points at ownImageInfo
    FrameInfo* frameInfo;               // points at ownFrameInfo
    SurfaceInfo* targetInfo = nullptr;  // the target's record, null without a target
    mBitmap* target = nullptr;          // held by reference count, never owned
    DWORD remapNeeded = 0;              // result of the last PrepareRemap
    ImageInfo ownImageInfo{};
    FrameInfo ownFrameInfo{};
    BYTE* conversionTable = nullptr;

private:
    HGLOBAL conversionBlock = nullptr;
};
