// mFile: RIFF chunk navigation. A chunk is a four-character id, a 32-bit little-endian size
// and that many data bytes plus a pad byte when the size is odd; "RIFF" and "LIST" chunks
// begin their data with a four-character type. Ends are computed in 64 bits so that a damaged
// size cannot wrap round, and no end lies past the data itself.
#include "engine/file/file.h"

#include <algorithm>
#include <cstdint>

namespace {
constexpr LONG kChunkHeader = 8;
constexpr LONG kRiffHeader = 12;
constexpr LONG kTypeSize = 4;
}  // namespace

DWORD mFile::ReadDword(LONG offset) const {
    const BYTE* p = state->cursor + offset;
    return DWORD(p[0]) | DWORD(p[1]) << 8 | DWORD(p[2]) << 16 | DWORD(p[3]) << 24;
}

// The end of a chunk whose header starts at `start`. A chunk inside its container ends with it
// at the latest; one found outside (a container whose own size is damaged) ends with the data.
DWORD mFile::ChunkEndAt(LONG start, DWORD size) const {
    int64_t end = int64_t(start) + kChunkHeader + size + (size & 1);
    int64_t container = start < LONG(limits[level]) ? int64_t(limits[level]) : state->size;
    return DWORD(std::min(end, container));
}

LONG mFile::OpenRiff(DWORD form) {
    if (!state->isOpen || !EnsureBytes(kRiffHeader)) {
        return 0;
    }
    if (ReadDword(0) != FourCC("RIFF")) {
        return 0;
    }
    level = 0;
    // The RIFF chunk is taken to start at position 0; a size past the data ends with it.
    limits[0] = DWORD(std::min<int64_t>(int64_t(ReadDword(4)) + kChunkHeader, state->size));
    if (ReadDword(8) != form) {
        return 0;
    }
    state->cursor += kRiffHeader;
    return 1;
}

LONG mFile::FindChunk(DWORD id) {
    if (!state->isOpen) {
        return 0;
    }
    for (;;) {
        if (!EnsureBytes(kChunkHeader)) {
            return 0;
        }
        if (ReadDword(0) == id) {
            chunkSize = ReadDword(4);
            chunkEnd = ChunkEndAt(CursorPosition(), chunkSize);
            state->cursor += kChunkHeader;
            return 1;
        }
        if (!NextChunk()) {
            return 0;
        }
    }
}

LONG mFile::NextChunk() {
    if (!state->isOpen || !EnsureBytes(kChunkHeader)) {
        return 0;
    }
    DWORD size = ReadDword(4);
    int64_t next = int64_t(CursorPosition()) + kChunkHeader + size + (size & 1);
    LONG containerEnd = LONG(limits[level]);
    if (next < containerEnd) {
        return Seek(LONG(next), SEEK_SET) >= 0 ? 1 : 0;
    }
    Seek(containerEnd, SEEK_SET);
    return 0;
}

LONG mFile::FindList(DWORD type) {
    for (;;) {
        if (!FindChunk(FourCC("LIST"))) {
            return 0;
        }
        DWORD end = chunkEnd;
        // The type must lie inside the LIST; a LIST too short to hold one matches nothing.
        if (EnsureBytes(kTypeSize) && int64_t(CursorPosition()) + kTypeSize <= end &&
            ReadDword(0) == type) {
            if (level + 1 >= kRiffMaxDepth) {
                return 0;  // nested deeper than the container stack holds
            }
            ++level;
            limits[level] = end;
            state->cursor += kTypeSize;
            return 1;
        }
        if (Seek(LONG(end), SEEK_SET) < 0) {
            return 0;
        }
    }
}

LONG mFile::LeaveList() {
    LONG result = Seek(LONG(limits[level]), SEEK_SET);
    if (level > 0) {
        --level;
    }
    return result;
}

LONG mFile::LeaveChunk() {
    return Seek(LONG(chunkEnd), SEEK_SET);
}
