// mImageFlic's frame decoding: the 16-byte frame header, the walk over its chunks and the
// dispatch to the chunk decoders. A frame that cannot be decoded is reported once; trying it
// again at the same place fails quietly until play rewinds.
#include <algorithm>
#include <cstdint>

#include "engine/flic/flic_chunks.h"
#include "engine/flic/image_flic.h"
#include "engine/object/byte_order.h"

bool mImageFlic::MoveTo(LONG position) {
    if (CursorPosition() == position) {
        return true;
    }
    return Seek(position, 0) == position;
}

// Applies the frame at decodeAt to the work bitmap: shown becomes current, and play goes on
// after the frame. False when the frame cannot be decoded (reported the first time).
bool mImageFlic::DecodeNextFrame() {
    if (decodeAt == failedAt || !work) {
        return false;
    }
    frameInfo->changed = RECT{frameInfo->width, frameInfo->height, 0, 0};
    LONG next = 0;
    if (!MoveTo(decodeAt) || !DecodeFrame(decodeAt, &next)) {
        failedAt = decodeAt;
        Error(kClassImageFlic, kErrBadFrameHeader, state->name);
        return false;
    }
    if (decodeAt == frame1Offset && frame2Offset == 0) {
        frame2Offset = next;  // the frame after the first one, learned as it is decoded
    }
    resume = decodeAt = next;
    MoveTo(next);
    SyncPosition();
    RECT& changed = frameInfo->changed;
    changed.left = std::max<LONG>(changed.left, 0);
    changed.top = std::max<LONG>(changed.top, 0);
    changed.right = std::min(changed.right, frameInfo->width);
    changed.bottom = std::min(changed.bottom, frameInfo->height);
    shown = frameInfo->current;
    if (pickKey) {
        PickKeyColor();
    }
    return true;
}

// The frame whose header stands at `start` (the cursor). Every chunk header is checked before
// any chunk is applied, so a damaged frame leaves the last good picture. The next frame
// starts after the last chunk or at start + the frame's size, whichever lies further (writers
// pad frames without counting the pad in a chunk), but not beyond the data.
bool mImageFlic::DecodeFrame(LONG start, LONG* next) {
    if (!EnsureBytes(kFlicFrameHeaderSize)) {
        return false;
    }
    const BYTE* p = state->cursor;
    const DWORD size = Le32(p);
    if (Le16(p + 4) != kFlicFrameType || size < DWORD(kFlicFrameHeaderSize)) {
        return false;
    }
    const LONG chunkCount = Le16(p + 6);
    const LONG first = start + kFlicFrameHeaderSize;
    LONG end = first;
    WORD type = 0;
    for (LONG i = 0; i < chunkCount; ++i) {
        if (!ChunkAt(end, &type, &end)) {
            return false;
        }
    }
    frameInfo->frameBytes = LONG(size);
    chunkWarned = false;
    LONG position = first;
    for (LONG i = 0; i < chunkCount; ++i) {
        LONG chunkEnd = 0;
        ChunkAt(position, &type, &chunkEnd);
        DecodeChunk(type, chunkEnd);
        position = chunkEnd;
    }
    const LONG frameEnd = LONG(std::min<int64_t>(int64_t(start) + size, state->size));
    *next = std::max(end, frameEnd);
    return true;
}

// Reads the chunk header at `position`, leaving the cursor at the chunk's data. False when
// the header lies past the data or the chunk's size points before its data or past the end
// of the data. BLACK carries no data and its size field is not trusted: it is 6 bytes long.
bool mImageFlic::ChunkAt(LONG position, WORD* type, LONG* chunkEnd) {
    if (!MoveTo(position) || !EnsureBytes(kFlicChunkHeaderSize)) {
        return false;
    }
    const DWORD size = Le32(state->cursor);
    *type = Le16(state->cursor + 4);
    const int64_t end =
        *type == kChunkBlack ? int64_t(position) + kFlicChunkHeaderSize : int64_t(position) + size;
    if (size < DWORD(kFlicChunkHeaderSize) && *type != kChunkBlack) {
        return false;
    }
    if (end > int64_t(state->size)) {
        return false;
    }
    state->cursor += kFlicChunkHeaderSize;
    *chunkEnd = LONG(end);
    return true;
}

void mImageFlic::DecodeChunk(WORD type, LONG dataEnd) {
    flic::ChunkSource source(*this, dataEnd);
    const flic::Canvas canvas{workInfo->topRow, workInfo->pitch, workInfo->width, workInfo->height};
    RECT& changed = frameInfo->changed;
    switch (type) {
        case kChunkColor256:
            flic::DecodeColors(source, frameInfo->colors, 0);
            AfterColors();
            break;
        case kChunkColor64:
            flic::DecodeColors(source, frameInfo->colors, 2);
            AfterColors();
            break;
        case kChunkDeltaFlc:
            flic::DecodeDeltaFlc(source, canvas, changed);
            break;
        case kChunkDeltaFli:
            flic::DecodeDeltaFli(source, canvas, changed);
            break;
        case kChunkBlack:
            flic::DecodeBlack(canvas, changed);
            break;
        case kChunkByteRun:
            flic::DecodeByteRun(source, canvas, changed);
            break;
        case kChunkLiteral:
            Warning(kClassImageFlic, kErrNotTested, "LITERAL");
            flic::DecodeLiteral(source, canvas, changed);
            break;
        case kChunkPostageStamp:
            break;
        default:
            if (!chunkWarned) {  // once per frame, however many such chunks it holds
                chunkWarned = true;
                Warning(kClassImageFlic, kErrBadChunkType, state->name);
            }
            break;
    }
}

// The colours changed in place: the stage palette should follow (unless colours are
// remapped), and a remap table built from the old colours is stale.
void mImageFlic::AfterColors() {
    if (!frameInfo->remap) {
        frameInfo->colorsChanged = 1;
    }
    work->SetColors(frameInfo->colors, 0, 0);
}

// The first decoded frame chooses the key colour, its top-left pixel, without switching
// transparency on.
void mImageFlic::PickKeyColor() {
    const LONG wasTransparent = frameInfo->transparent;
    SetKeyColor(workInfo->topRow[0]);
    SetTransparent(wasTransparent);
}
