// mImageAVI::ReadFrame: the scan of the movie chunks for the next video chunk (audio chunks
// fed to the sound part on the way, palette changes applied, "LIST rec " groups read as if
// their chunks stood directly in "movi"), its decompression into frameSurface and the drawing.
#include <algorithm>
#include <cstring>

#include "engine/avi/image_avi.h"
#include "engine/object/class_ids.h"
#include "engine/object/error_ids.h"

using namespace avi;

LONG mImageAVI::ReadFrame(LONG x, LONG y, const RECT* clip) {
    if (!target) {
        return -1;
    }
    if (imageInfo->format != kFormatAVI && !ReadHeader()) {
        return -1;
    }
    if (!seeking) {
        // What a decode changes stays visible until the next drawing read, as with FLIC, so
        // that the holder can hand palette changes on after the step that made them.
        frameInfo->colorsChanged = 0;
    }
    if (frameInfo->current != decodedFrame && DecodeNextFrame() < 0) {
        return -1;
    }
    if (!seeking) {
        DrawFrameBitmap(&frameSurface, x, y, clip);
    }
    if ((frameInfo->autoAdvance || seeking) && frameInfo->current < imageInfo->frameCount - 1) {
        frameInfo->current += 1;
    }
    return decodedFrame;
}

// Finds the next video chunk and decompresses it into frameSurface; -1 when the movie ends
// first or its buffer cannot be had.
LONG mImageAVI::DecodeNextFrame() {
    if (!decompressor) {
        return -1;
    }
    SetBuffer(nullptr, 0, 0);
    const BYTE* data = nullptr;
    DWORD size = 0;
    if (!ReadFrameChunk(&data, &size)) {
        return -1;
    }
    frameInfo->frameBytes = LONG(size);
    // The decompressor reads no more than the chunk holds.
    videoFormat->bmiHeader.biSizeImage = size;
    ICDecompress(decompressor, 0, &videoFormat->bmiHeader, const_cast<BYTE*>(data),
                 &frameSurface.info->header->bmiHeader, frameSurface.info->pixels);
    decodedFrame = frameInfo->current;
    if (pickKey) {
        PickKeyColor();
    }
    return decodedFrame;
}

// Scans the chunks at the cursor. On a video chunk, its bytes are brought to *data (read into
// frameData from a disk file, in place in a memory block) and the file moves past it.
bool mImageAVI::ReadFrameChunk(const BYTE** data, DWORD* size) {
    for (DWORD id = 0;;) {
        if (!AtMovieChunk(&id)) {
            return false;
        }
        if ((id & 0xFFFF) == videoChunkPrefix && (id >> 16) == kSuffixPaletteChange) {
            FindChunk(id);
            ApplyPaletteChange();
            LeaveChunk();
        } else if ((id & 0xFFFF) == videoChunkPrefix) {
            FindChunk(id);
            // A size beyond the container (a damaged file) holds only what is there.
            *size = std::min<DWORD>(
                chunkSize, DWORD(std::max<LONG>(LONG(limits[level]) - CursorPosition(), 0)));
            if (*size == 0) {
                *data = frameData;  // an empty frame: nothing is read
            } else if (state->flags & kFileMemoryBlock) {
                *data = state->cursor;  // the block holds the frame already
                *size = std::min<DWORD>(*size, DWORD(ValidBytes()));
            } else {
                if (!GrowFrameData(*size)) {
                    return false;
                }
                SetBuffer(frameData, *size, 0);
                Refill(nullptr);
                *size = std::min<DWORD>(*size, DWORD(ValidBytes()));
                *data = frameData;
                state->cursor = state->windowEnd;
                SetBuffer(nullptr, 0, 0);
            }
            LeaveChunk();
            return true;
        } else if (id == audioChunkId && audioChunkId != 0) {
            FindChunk(id);
            FeedAudioChunk();
            LeaveChunk();
        } else if (!NextChunk()) {
            return false;
        }
    }
}

bool mImageAVI::AtMovieChunk(DWORD* id) {
    for (;;) {
        EnsureBytes(12);
        if (ValidBytes() < kChunkHeaderSize) {
            return false;  // the data ends here
        }
        *id = Le32(state->cursor);
        if (*id != kChunkList || ValidBytes() < 12 || Le32(state->cursor + 8) != kListRecord) {
            return true;
        }
        if (!FindList(kListRecord)) {
            return false;
        }
        level -= 1;  // the group's chunks count as chunks of "movi"
    }
}

LONG mImageAVI::CountVideoChunks() {
    LONG count = 0;
    Seek(LONG(moviStart), 0);
    for (DWORD id = 0; AtMovieChunk(&id);) {
        if ((id & 0xFFFF) == videoChunkPrefix && (id >> 16) != kSuffixPaletteChange) {
            ++count;
        }
        if (!NextChunk()) {
            break;
        }
    }
    return count;
}

bool mImageAVI::GrowFrameData(DWORD size) {
    if (size <= frameDataSize && frameData) {
        return true;
    }
    HGLOBAL block = GlobalAlloc(GHND, size);
    BYTE* data = block ? static_cast<BYTE*>(GlobalLock(block)) : nullptr;
    if (!data) {
        if (block) {
            GlobalFree(block);
        }
        Error(kClassImageAVI, kErrOutOfMemory);
        return false;
    }
    if (frameDataBlock) {
        GlobalUnlock(frameDataBlock);
        GlobalFree(frameDataBlock);
    }
    frameDataBlock = block;
    frameData = data;
    frameDataSize = size;
    return true;
}

// Hands the chunk at the cursor to the sound part while it plays, across as many of its
// buffers as the chunk fills (dropping the rest when none is free).
void mImageAVI::FeedAudioChunk() {
    if (!streamInfo->playing) {
        return;
    }
    LONG left = LONG(std::min<DWORD>(chunkSize, chunkEnd - DWORD(CursorPosition())));
    while (left > 0) {
        const LONG before = CursorPosition();
        FeedBuffer(DWORD(left));
        const LONG fed = CursorPosition() - before;
        if (fed <= 0 || !streamInfo->playing) {
            break;
        }
        left -= fed;
    }
    SetBuffer(nullptr, 0, 0);
}

// A palette change of the video stream: entries first .. first + count - 1 of frameSurface
// take the chunk's colours from the next picture on.
void mImageAVI::ApplyPaletteChange() {
    BYTE change[kPaletteChangeHeader + 256 * 4] = {};
    const LONG got = Read(change, LONG(std::min<DWORD>(chunkSize, sizeof change)));
    if (got < kPaletteChangeHeader) {
        return;
    }
    const LONG first = change[0];
    const LONG count =
        std::min<LONG>(change[1] == 0 ? 256 : change[1], (got - kPaletteChangeHeader) / 4);
    RGBQUAD colors[256];
    for (LONG i = 0; i < count; ++i) {
        const BYTE* entry = change + kPaletteChangeHeader + 4 * i;
        colors[i] = RGBQUAD{entry[2], entry[1], entry[0], 0};
    }
    frameSurface.SetColors(colors, first, count);
    frameInfo->colorsChanged = frameInfo->remap ? 0 : 1;
}

// The first decoded frame's top-left pixel becomes the key colour; transparency stays as set.
void mImageAVI::PickKeyColor() {
    const LONG transparent = frameInfo->transparent;
    SetKeyColor(frameSurface.info->topRow[0]);
    SetTransparent(transparent);
}
