// mImageFrameList: the frame-list image ("BMAP"). A frame codec whose frames are parts of 8-bit
// bitmaps, kept as a ring of frame records in the order they were added, each with its own
// source rectangle, hot spot, display time and changed rectangle. A sprite descriptor fills
// it (ParseDescriptor), opening each picture it names with the image factory
// (CreateImageForFile). Frames are drawn from their bitmaps with the copy their draw flags
// select; by default the key colour of each picture (its top-left pixel) is not drawn, as with
// animations. Reports go out under class 5.
#pragma once

#include "engine/file/file.h"
#include "engine/image/image_bitmap.h"

// ImageInfo::format of the frame-list image.
constexpr DWORD kFormatFrameList = FourCC("BMAP");

// One frame: a part of a bitmap and how it is shown.
struct FrameRecord {
    mBitmap* bitmap;  // one reference held
    RECT source;      // the part of the bitmap shown, inside the bitmap, never empty
    RECT changed;     // what differs from the frame before, in frame coordinates, never empty
    LONG originX;     // hot spot
    LONG originY;
    DWORD time;      // display time, ms
    DWORD reserved;  // 0
    FrameRecord* next;
    FrameRecord* prev;
};

class mImageFrameList : public mImageBitmap {
public:
    // No frames, format "BMAP", transparent drawing.
    mImageFrameList();
    // Releases every frame record and its bitmap reference (bitmaps go with their last frame).
    ~mImageFrameList() override;

    // There is no header to read: 1. The current frame's colours count as changed, so that a
    // sprite that (re)starts the image hands them to its stage.
    LONG ReadHeader() override;
    LONG WriteHeader() override;  // "Not implemented"; 0
    // Draws the current frame's part of its bitmap into the target at (x, y), clipped to
    // `clip` and the target. 0; -1 without a frame or a target.
    LONG ReadFrame(LONG x, LONG y, const RECT* clip) override;
    LONG WriteFrame(LONG x, LONG y, const RECT* rect) override;  // "Not implemented"; 0
    // Moves along the ring of frames: origin 0 counts from the first frame, 1 from the current
    // one, 2 back from frameCount; positions wrap round the ring. FrameInfo then describes the
    // frame (its size, hot spot, time as delay, changed rectangle, colours). Returns the new
    // current frame, -1 without frames.
    LONG SeekFrame(LONG frame, LONG origin) override;
    // With remap on and a target: each frame bitmap's remap table toward the target.
    LONG PrepareRemap() override;
    // Stored, and applied to every frame bitmap.
    void SetTransparent(LONG flag) override;
    void SetKeyColor(DWORD index) override;
    void SetRemap(LONG flag) override;

    // A new, closed codec for a picture file chosen by its extension (the characters after the
    // first dot, at most three, upper-cased): BMP, AVI, FLI, FLC, PCX, DCX in that order.
    // Null without a report when there is no memory for it; null after "File type error"
    // (detail: the extension) for any other extension. The caller owns the codec.
    mImageBitmap* CreateImageForFile(const char* name);

    // Reads a sprite descriptor at the file's cursor and appends its frames. 1 when it ended at
    // END or at the end of the data; 0 when the file is not open or it gave up (RECT, TILE or
    // SOURCEFRAME without a picture: "File type error", detail: the keyword).
    LONG ParseDescriptor(mFile* file);

    // Appends a frame showing `source` of the bitmap (null: all of it; cut to the bitmap) with
    // `changed` (null: the whole frame; cut to the frame). An empty rectangle after the cut
    // reports "Bad rectangle" and adds nothing; so does a missing record ("Out of memory").
    // The frame holds one reference on the bitmap, which takes the image's transparency and
    // remap settings.
    void AddFrame(mBitmap* bitmap, const RECT* source, LONG originX, LONG originY, DWORD time,
                  const RECT* changed);

    FrameRecord* currentFrameRecord = nullptr;  // the frame shown; the first once one exists
    FrameRecord* frames = nullptr;              // the first frame of the ring

private:
    void Show(FrameRecord* record, LONG index);
    void ReleaseFrames();
};

// The image factory's extension of a file name: up to three characters after the first dot,
// upper-cased; empty without a dot. `extension` holds at least 4 characters.
void ImageExtension(const char* name, char* extension);
// Whether the image factory makes a codec for the name.
bool ImageFactoryKnows(const char* name);
// The image factory itself, as mImageFrameList::CreateImageForFile describes it, for any
// caller.
mImageBitmap* CreateImageForFile(const char* name);
