// mImageAVI: AVI video as sprite animations. The video stream is decompressed frame by frame
// through the platform's installable decompressors into an 8-bit surface the codec owns,
// which is then copied onto the target; the audio stream, if there is one, plays through the
// sound part (the mAudioWAV base), fed from the interleaved audio chunks as frames are read.
// Reports go out under class 8.
#pragma once

#include <windows.h>

#include <vfw.h>

#include "engine/audio/audio_wav.h"
#include "engine/avi/avi_layout.h"
#include "engine/image/image_bitmap.h"

class mImageAVI : public mAudioWAV, public mImageBitmap {
public:
    // Nothing read, no decompressor, decodedFrame -1, pickKey 1; the sound part is fed only by
    // the audio chunks (autoFeed 0).
    mImageAVI();
    // Frees the blocks, ends and closes the decompressor, lets the target go, warns "Still in
    // use" when holders are left; then the sound part stops and closes the file.
    ~mImageAVI() override;

    // Reads the RIFF headers at the file's position: the main header, the streams (the video
    // and audio streams of the highest priority, the later one on ties, the earlier choice kept
    // when read again), the video format, the buffers, frameSurface and its decompressor with
    // its colours, the "movi" list and the index. 1 with the file at the first movie chunk;
    // 0 when a part is missing, no decompressor takes the video, or memory runs out ("Out of
    // memory").
    LONG ReadHeader() override;
    LONG WriteHeader() override;  // "Not implemented"; 0
    // Decodes the next video chunk when `current` is not the frame in frameSurface (feeding
    // the audio chunks on the way to the sound part while it plays, applying palette changes),
    // then, unless seeking, draws frameSurface at (x, y) clipped to `clip` and the target.
    // Returns decodedFrame; -1 without a target, header or further video chunk.
    LONG ReadFrame(LONG x, LONG y, const RECT* clip) override;
    LONG WriteFrame(LONG x, LONG y, const RECT* rect) override;  // "Not implemented"; 0
    // Makes a frame the next one ReadFrame shows: origin 0 absolute, 1 from decodedFrame, 2
    // back from frameCount. The next frame is left to ReadFrame; longer jumps decode their way
    // there without drawing, from a key frame of the index (forward jumps of more than 10
    // frames), the decoded frame or the start. Returns current unchanged for a frame outside
    // the video, the frame for the next one, else 0.
    LONG SeekFrame(LONG frame, LONG origin) override;
    LONG PrepareRemap() override;  // frameSurface's remap table toward the target
    void SetTransparent(LONG flag) override;
    void SetKeyColor(DWORD index) override;  // also ends the key-colour pick
    void SetRemap(LONG flag) override;       // colorsChanged = !flag
    // Chooses audio stream `index` (its chunks and priority 99). Returns index.
    LONG SetPosition(LONG index) override;

    DWORD moviStart = 0;   // file position of the first chunk inside "movi"
    DWORD indexStart = 0;  // file position of the "idx1" data; 0 without a usable index
    BYTE mainHeader[avi::kMainHeaderSize] = {};
    DWORD audioPriority = 0;
    DWORD videoPriority = 0;
    DWORD audioStream = 0;
    DWORD videoStream = 0;
    DWORD audioChunkId = 0;
    DWORD videoChunkPrefix = 0;  // the video stream's digits as the low 16 bits of a chunk id
    HGLOBAL formatBlock = nullptr;
    BITMAPINFO* videoFormat = nullptr;  // the locked formatBlock, kFormatBlockSize bytes
    HIC decompressor = nullptr;
    mBitmap frameSurface;  // the decompressor's output
    DWORD frameDataSize = 0;
    HGLOBAL frameDataBlock = nullptr;
    BYTE* frameData = nullptr;
    LONG decodedFrame = -1;  // frame now in frameSurface
    LONG seeking = 0;        // 1 while SeekFrame decodes its way to a frame
    LONG pickKey = 1;        // 1 until a key colour has been set

private:
    DWORD MainField(int offset) const { return Le32(mainHeader + offset); }

    // Header reading (avi_header.cpp).
    bool ReadMainHeader();
    bool ReadStreamList(DWORD index);
    bool TakeVideoStream(DWORD index, const BYTE* header, DWORD formatSize);
    bool ReserveFrameData(DWORD suggested);
    bool OpenDecompressor(DWORD handler);
    void CloseDecompressor();
    void TakeAudioStream(DWORD index, const BYTE* header, DWORD formatSize);
    bool FindMovieAndIndex();

    // Frame decoding (avi_frame.cpp).
    LONG DecodeNextFrame();
    bool ReadFrameChunk(const BYTE** data, DWORD* size);
    // At the next chunk header of the movie (the chunks of "LIST rec " groups count as chunks
    // of "movi"), its id in *id; false at the end of the data.
    bool AtMovieChunk(DWORD* id);
    LONG CountVideoChunks();
    bool GrowFrameData(DWORD size);
    void FeedAudioChunk();
    void ApplyPaletteChange();
    void PickKeyColor();

    // Seeking (avi_seek.cpp).
    bool StartFromKeyFrame(LONG t, LONG* start);
    bool ChunkIdAt(LONG position, DWORD id);
};
