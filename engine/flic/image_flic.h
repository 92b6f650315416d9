// mImageFlic: the FLIC animation codec (FLI, magic 0xAF11, and FLC, magic 0xAF12). It keeps an
// 8-bit work bitmap holding the picture of the last decoded frame; decoding applies the next
// frame's chunks to it, drawing copies it into the target with the copy routine its draw
// flags select. Played as a sprite plays it, frame 0 comes from ReadHeader, SeekFrame(i, 0)
// decodes each following frame, and SeekFrame(0, 0) after the last one applies the ring frame
// and goes on at the second frame. Reports go out under class 7.
#pragma once

#include "engine/image/image_bitmap.h"

constexpr LONG kFlicHeaderSize = 128;
constexpr LONG kFlicFrameHeaderSize = 16;
constexpr LONG kFlicChunkHeaderSize = 6;
constexpr WORD kFlicMagicFli = 0xAF11;
constexpr WORD kFlicMagicFlc = 0xAF12;
constexpr WORD kFlicFrameType = 0xF1FA;

// Chunk types.
enum FlicChunk : WORD {
    kChunkColor256 = 4,
    kChunkDeltaFlc = 7,
    kChunkColor64 = 11,
    kChunkDeltaFli = 12,
    kChunkBlack = 13,
    kChunkByteRun = 15,
    kChunkLiteral = 16,
    kChunkPostageStamp = 18,
};

class mImageFlic : public mImageBitmap {
public:
    // No header read, no work bitmap, shown -1, current -1, pickKey 1, no target.
    mImageFlic();
    // Unload, let the target go, warn "Still in use" when holders are left.
    ~mImageFlic() override;

    // Reads the 128-byte header at the file's position, makes the work bitmap and decodes
    // frame 0 into it. 1 on success; 0 when the file is not open, the header was read before,
    // or the file is refused ("File type error": wrong magic, short header, no width or
    // height; the codec is then unloaded) or no work bitmap can be made.
    LONG ReadHeader() override;
    LONG WriteHeader() override;  // "Not implemented" / "WriteHeader()"; 0
    // Decodes frame `current` when it is not the one shown, advances current when autoAdvance
    // is on, and draws the work bitmap at (x, y) clipped to `clip` and the target. Returns
    // the frame shown, -1 when the header or the frame cannot be read.
    LONG ReadFrame(LONG x, LONG y, const RECT* clip) override;
    LONG WriteFrame(LONG x, LONG y, const RECT* rect) override;  // "Not implemented"; -1
    // Makes a frame the next one ReadFrame shows: origin 0 absolute, 1 from the frame shown,
    // 2 back from frameCount. The next frame is decoded at once; frame 0 after the last frame
    // comes from the ring frame; any other jump replays from the frame shown or from frame 0
    // and leaves the target frame to the next ReadFrame. A target outside the animation
    // changes nothing. Returns the frame (0 after a jump), or current when nothing changed.
    LONG SeekFrame(LONG frame, LONG origin) override;
    // With remap on and a target: the work bitmap's remap table toward the target.
    LONG PrepareRemap() override;
    // The base, then: a bitmap whose depth or planes differ from the animation's is refused
    // ("Bitmap wrong format", 0, though still held); the work bitmap takes its row order.
    LONG SetTarget(mBitmap* bitmap) override;
    void SetTransparent(LONG flag) override;
    void SetKeyColor(DWORD index) override;  // also ends the automatic key pick
    void SetRemap(LONG flag) override;       // colorsChanged = !flag

    // Drops the work bitmap, closes the file and forgets the header (format 0).
    void Unload();

    BYTE header[kFlicHeaderSize] = {};  // the file header as read
    mBitmap* work = nullptr;            // the work bitmap, owned
    SurfaceInfo* workInfo = nullptr;
    LONG shown = -1;   // frame whose picture work holds, -1 before any
    LONG priming = 0;  // 1 during a decode that draws nothing
    LONG pickKey = 1;  // 1 until a key colour has been set

private:
    bool MakeWorkBitmap();
    void ReadOffsets();
    LONG Prime();
    void Draw(LONG x, LONG y, const RECT* clip);
    LONG StepTo(LONG t);
    LONG Loop();
    LONG Replay(LONG t);

    // Frame decoding (flic_frame.cpp).
    bool DecodeNextFrame();
    bool DecodeFrame(LONG start, LONG* next);
    bool ChunkAt(LONG position, WORD* type, LONG* chunkEnd);
    void DecodeChunk(WORD type, LONG dataEnd);
    void AfterColors();
    void PickKeyColor();
    bool MoveTo(LONG position);

    LONG frame1Offset = 0;     // file position of the first frame (rewinding)
    LONG frame2Offset = 0;     // of the second frame (after the ring frame); 0 until known
    LONG resume = 0;           // file position of the frame that follows `shown` in play order
    LONG decodeAt = 0;         // file position of the frame the next decode applies
    LONG failedAt = -1;        // file position of the frame that failed last, -1 for none
    bool chunkWarned = false;  // "Bad chunk type" reported for the frame being decoded
};
