// mFile: construction, opening and closing, the window, Refill, Read, Write and Seek.
#include "engine/file/file.h"

#include <cstdint>
#include <cstring>

#include "engine/object/memory_routines.h"

namespace {

// Reads a platform file or a caller's memory block through a window of valid bytes, with cursor at
// the next byte to hand out and windowPosition as the file offset of the window's first byte. Read
// drains the window and calls Refill for more; EnsureBytes has Refill carry unread bytes into the
// wrap area, so that they stay contiguous with the new ones. Seek moves the cursor inside the
// window, or empties the window and leaves loading to the next read. A memory block is one final
// window, and Write goes straight to the platform.
DWORD RoundUp4(DWORD value, DWORD fallback) {
    // 5 becomes 8 and 8 stays 8. 0, and values above 0xFFFFFFFC, whose sum wraps, come out as 0
    // and take the fallback.
    DWORD rounded = (value + 3) & ~DWORD(3);
    return rounded != 0 ? rounded : fallback;
}

// The largest LONG, kept in 64 bits so that sums can be compared with it before they are narrowed.
constexpr int64_t kLargestBlock = 0x7FFFFFFF;

}  // namespace

mFile::mFile() : state(&fileState) {
    SetBufferSizes(kFileDefaultBufferSize, kFileDefaultWrapSize);
}

mFile::~mFile() {
    if (state->isOpen) {
        // Comes before Close, which frees the block that holds the name of an opened file.
        Warning(kClassFile, kErrFileNotClosed, state->name);
        Close();
    }
}

// Ignored while open, because Open has laid out its block by these sizes. Close restores the
// defaults, and Open on an open file goes through Close, so custom sizes must be set between Close
// and Open.
void mFile::SetBufferSizes(DWORD bufferSize, DWORD wrapSize) {
    if (state->isOpen) {
        return;
    }
    state->bufferSize = RoundUp4(bufferSize, kFileDefaultBufferSize);
    state->wrapSize = RoundUp4(wrapSize, kFileDefaultWrapSize);
}

// Leaves no valid bytes but puts windowEnd at bufferLimit, which Read takes as "more may follow".
// A windowEnd short of bufferLimit means that the data has ended.
void mFile::EmptyWindow() {
    state->cursor = state->windowStart = state->windowEnd = state->bufferLimit;
}

// The platform is given only the part from bufferStart on, so its reads never touch the bytes kept
// in the wrap area. The record is fetched afterwards to pick up the new buffer.
void mFile::AttachPlatformBuffer() {
    mmioSetBuffer(state->handle, reinterpret_cast<LPSTR>(state->bufferStart),
                  LONG(state->bufferLimit - state->bufferStart), 0);
    mmioGetInfo(state->handle, state->ioInfo, 0);
}

BYTE* mFile::OwnWrapArea() const {
    return reinterpret_cast<BYTE*>(state->ioInfo) + sizeof(MMIOINFO);
}

void mFile::ResetRiff() {
    // Until OpenRiff the whole data is the one container.
    level = 0;
    std::memset(limits, 0, sizeof limits);
    limits[0] = DWORD(state->size);
    chunkEnd = chunkSize = 0;
}

LONG mFile::Open(const char* name, DWORD mode) {
    if (state->isOpen) {
        Close();
    }
    if (name == nullptr) {
        Error(kClassFile, kErrFileOpen, nullptr);
        return 0;
    }
    // Block layout: name (rounded so that the platform record is aligned), platform record,
    // wrap area, buffer.
    size_t nameLength = std::strlen(name) + 1;
    // With an alignment of 8, a name of 13 bytes including its terminator takes 16.
    size_t nameBytes = (nameLength + alignof(MMIOINFO) - 1) & ~(alignof(MMIOINFO) - 1);
    // Summed in 64 bits, since two large DWORD sizes could wrap to a small total and pass the
    // check below.
    int64_t total =
        int64_t(nameBytes) + int64_t(sizeof(MMIOINFO)) + state->wrapSize + state->bufferSize;
    HGLOBAL block = total <= kLargestBlock ? GlobalAlloc(GHND, size_t(total)) : nullptr;
    if (block == nullptr) {
        Error(kClassFile, kErrOutOfMemory, name);
        return 0;
    }
    auto* base = static_cast<BYTE*>(GlobalLock(block));
    if (base == nullptr) {
        Error(kClassFile, kErrMemLock, name);
        GlobalFree(block);
        return 0;
    }
    std::memcpy(base, name, nameLength);
    // The platform takes a writable string, so it gets the copy in the block. MMIO_ALLOCBUF is
    // masked out because the buffer comes from that block too.
    HMMIO handle = mmioOpenA(reinterpret_cast<LPSTR>(base), nullptr, mode & ~MMIO_ALLOCBUF);
    if (handle == nullptr) {
        Error(kClassFile, kErrFileOpen, name);
        GlobalUnlock(block);
        GlobalFree(block);
        state->size = 0;
        state->isOpen = 0;
        return 0;
    }
    memory = block;
    state->name = reinterpret_cast<char*>(base);
    state->handle = handle;
    state->ioInfo = reinterpret_cast<MMIOINFO*>(base + nameBytes);
    LONG end = mmioSeek(handle, 0, SEEK_END);
    state->size = end > 0 ? end : 0;
    mmioSeek(handle, 0, SEEK_SET);

    state->position = state->windowPosition = 0;
    state->wrapArea = OwnWrapArea();
    state->bufferStart = state->wrapArea + state->wrapSize;
    state->bufferLimit = state->bufferStart + state->bufferSize;
    state->isOpen = 1;
    state->flags = 0;
    AttachPlatformBuffer();
    EmptyWindow();
    ResetRiff();
    return 1;
}

// The data is not copied, so the caller must keep it alive until Close, which does not free it.
// Null data or a negative length opens as empty.
LONG mFile::OpenMemory(const void* data, LONG length) {
    if (state->isOpen) {
        Close();
    }
    if (data == nullptr || length < 0) {
        length = 0;
    }
    // The block is never written through mFile except by ReadKeyword's value terminators.
    // Without a block the data is empty, but the window still needs an address to point at.
    static BYTE noData = 0;
    auto* bytes = data != nullptr ? static_cast<BYTE*>(const_cast<void*>(data)) : &noData;
    state->wrapArea = state->bufferStart = state->windowStart = state->cursor = bytes;
    state->windowEnd = bytes + length;
    state->bufferLimit = bytes + length + 1;  // one beyond: the window is final from the start
    state->size = length;
    state->position = state->windowPosition = 0;
    state->isOpen = 1;
    state->flags = kFileMemoryBlock;
    ResetRiff();
    return 1;
}

void mFile::Close() {
    if (state->isOpen && !IsMemoryBlock() && state->handle != nullptr) {
        mmioClose(state->handle, 0);
    }
    if (memory != nullptr) {
        GlobalUnlock(memory);
        GlobalFree(memory);
        memory = nullptr;
    }
    // Comes after the platform handle is closed, as that handle still uses the buffer in the
    // block. SetBufferSizes below has an effect only once isOpen is cleared here.
    fileState = FileState{};
    ResetRiff();
    valueLength = 0;
    SetBufferSizes(kFileDefaultBufferSize, kFileDefaultWrapSize);
}

void mFile::SetBuffer(void* buffer, DWORD size, DWORD wrap) {
    if (!state->isOpen || IsMemoryBlock()) {
        return;
    }
    mmioSetInfo(state->handle, state->ioInfo, 0);
    // With the window used up, the next byte simply follows it: 256 bytes at offset 1000 give
    // 1256. Otherwise bytes read ahead would be lost with the old buffer, so the platform seeks
    // back to the cursor.
    if (state->cursor == state->windowEnd) {
        state->windowPosition += LONG(state->windowEnd - state->windowStart);
    } else {
        LONG target = CursorPosition();
        LONG result = mmioSeek(state->handle, target, SEEK_SET);
        if (result < 0) {
            Error(kClassFile, kErrFileSeek, state->name);
            result = target;
        }
        state->windowPosition = result;
    }
    if (buffer != nullptr) {
        state->wrapArea = static_cast<BYTE*>(buffer);
        state->bufferStart = state->wrapArea + wrap;
        state->bufferLimit = state->bufferStart + size;
    } else {
        state->wrapArea = OwnWrapArea();
        state->bufferStart = state->wrapArea + state->wrapSize;
        state->bufferLimit = state->bufferStart + state->bufferSize;
    }
    AttachPlatformBuffer();
    EmptyWindow();
    state->position = state->windowPosition;
}

// Loads the next stretch of the file. Bytes from keep to the window's end are moved directly in
// front of the buffer and become the start of the new window; null keeps nothing. The result is
// the new cursor, so pointers into the old window must be rebased on it. A tail larger than the
// wrap area is reported and not kept.
BYTE* mFile::Refill(BYTE* keep) {
    if (!state->isOpen) {
        Error(kClassFile, kErrFileRead, state->name);
        return nullptr;
    }
    if (IsMemoryBlock()) {
        return state->cursor;  // nothing more can come
    }
    BYTE* oldStart = state->windowStart;
    BYTE* oldEnd = state->windowEnd;
    // Steps over the whole old window first; kept bytes are taken off again below. A window of 256
    // at 1000 with 6 kept goes to 1256, then 1250.
    state->windowPosition += LONG(oldEnd - oldStart);
    state->windowStart = state->bufferStart;
    if (keep != nullptr) {
        if (keep < oldStart) {
            keep = oldStart;  // only bytes of the window belong to the file here
        }
        LONG kept = LONG(oldEnd - keep);
        if (kept > 0) {
            // The wrap area actually in front of the buffer (a caller's buffer has its own).
            LONG wrap = LONG(state->bufferStart - state->wrapArea);
            if (kept > wrap) {
                Error(kClassFile, kErrValueOutOfRange, "Wrap Block");
            } else {
                // The tail may overlap the bytes it moves to (a short window near the front).
                std::memmove(state->bufferStart - kept, keep, size_t(kept));
                state->windowStart -= kept;
                state->windowPosition -= kept;
            }
        }
    }
    // Overwrites the buffer, so the tail must have been moved before this.
    if (mmioAdvance(state->handle, state->ioInfo, MMIO_READ) != MMSYSERR_NOERROR) {
        Error(kClassFile, kErrFileRead, state->name);
    }
    // The engine consumes the buffer itself. A record the platform left outside the buffer
    // counts as nothing read.
    auto* endRead = reinterpret_cast<BYTE*>(state->ioInfo->pchEndRead);
    if (endRead < state->bufferStart || endRead > state->bufferLimit) {
        endRead = state->bufferStart;
    }
    state->ioInfo->pchNext = state->ioInfo->pchEndRead;
    state->windowEnd = endRead;
    state->position = state->windowPosition;
    state->cursor = state->windowStart;
    return state->cursor;
}

// Compares with bufferLimit, not windowEnd: a window that ends short has no more data behind it,
// so a refill is pointless and the result is false. A refill moves the cursor and makes earlier
// pointers stale.
bool mFile::EnsureBytes(LONG count) {
    if (!state->isOpen) {
        return false;
    }
    if (state->bufferLimit - state->cursor < count) {
        Refill(state->cursor);
    }
    return state->windowEnd - state->cursor >= count;
}

// Returns the bytes copied, fewer than count if the data ends on the way, and -1 if a short window
// was already used up. When a file ends exactly with a full buffer, the next Read still tries a
// refill and returns 0; the one after returns -1.
LONG mFile::Read(void* destination, LONG count) {
    if (!state->isOpen) {
        Error(kClassFile, kErrFileRead, state->name);
        return 0;
    }
    if (count <= 0 || destination == nullptr) {
        return 0;
    }
    LONG available = ValidBytes();
    if (available == 0 && state->windowEnd != state->bufferLimit) {
        return -1;  // the data had already ended
    }
    auto* out = static_cast<BYTE*>(destination);
    LONG remaining = count;
    while (remaining > available) {
        CopyBytes(out, state->cursor, available);
        out += available;
        state->cursor += available;
        remaining -= available;
        Refill(nullptr);
        available = ValidBytes();
        if (available == 0) {
            SyncPosition();
            return count - remaining;
        }
    }
    CopyBytes(out, state->cursor, remaining);
    state->cursor += remaining;
    SyncPosition();
    return count;
}

LONG mFile::Write(const void* source, LONG count) {
    if (!state->isOpen) {
        Error(kClassFile, kErrFileWrite, state->name);
        return 0;
    }
    if (IsMemoryBlock()) {
        return -1;  // a memory block has no platform file to write to
    }
    LONG written = mmioWrite(state->handle, static_cast<const char*>(source), count);
    mmioGetInfo(state->handle, state->ioInfo, 0);  // keep the record in step for a later Seek
    if (written > 0) {
        state->windowPosition += written;
        state->position = state->windowPosition;
        // The size grows only when a write ends beyond it: 20 bytes at offset 90 of a 100-byte
        // file make it 110.
        if (state->windowPosition > state->size) {
            state->size = state->windowPosition;
        }
    }
    return written;
}

LONG mFile::Seek(LONG offset, int origin) {
    if (!state->isOpen) {
        Error(kClassFile, kErrFileSeek, state->name);
        return -1;
    }
    int64_t target = offset;
    if (origin == SEEK_CUR) {
        target += CursorPosition();
    } else if (origin == SEEK_END) {
        target += state->size;
    }
    int64_t windowLength = state->windowEnd - state->windowStart;
    // The window's end is excluded: with 256 bytes at 1000, 1100 just moves the cursor, while 1256
    // goes on to the platform. A memory block therefore accepts its end separately below.
    if (target >= state->windowPosition && target < state->windowPosition + windowLength) {
        state->cursor = state->windowStart + (target - state->windowPosition);
        state->position = LONG(target);
        return LONG(target);
    }
    if (IsMemoryBlock()) {
        if (target != state->size) {
            Error(kClassFile, kErrFileSeek, state->name);
            return -1;
        }
        state->cursor = state->windowEnd;
        state->position = LONG(target);
        return LONG(target);
    }
    if (target < 0 || target > kLargestBlock) {
        Error(kClassFile, kErrFileSeek, state->name);
        return -1;
    }
    mmioSetInfo(state->handle, state->ioInfo, 0);
    LONG result = mmioSeek(state->handle, LONG(target), SEEK_SET);
    if (result < 0) {
        Error(kClassFile, kErrFileSeek, state->name);
        return -1;
    }
    state->windowPosition = result;
    // Renews the record after the seek; the empty window then makes the next Read load from the
    // new offset.
    AttachPlatformBuffer();
    EmptyWindow();
    state->position = LONG(target);
    return LONG(target);
}
