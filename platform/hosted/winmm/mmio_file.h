// One file opened by mmioOpenA: a POSIX file descriptor and the buffer-state record the
// caller reads and moves (MMIOINFO). The buffer, when there is one, is the caller's (given
// with mmioSetBuffer) or the platform's own (MMIO_ALLOCBUF).
//
// Positions: the buffer's first byte is at file offset lBufOffset; the logical position is
// lBufOffset + (pchNext - pchBuffer) (without a buffer both pointers are null and the
// position is lBufOffset). The buffer's contents end at the larger of pchEndRead and pchNext;
// mmioAdvance moves the buffer to the bytes that follow that end.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "mmsystem.h"

namespace hosted {

class MmioFile {
public:
    // Opens `name` with the MMIO_READ / MMIO_WRITE / MMIO_READWRITE / MMIO_CREATE flags.
    // On failure returns null and stores an MMIOERR_ code in *error.
    static std::unique_ptr<MmioFile> Open(const char* name, DWORD flags, UINT* error);
    ~MmioFile();

    MmioFile(const MmioFile&) = delete;
    MmioFile& operator=(const MmioFile&) = delete;

    // Writes what is dirty and closes the descriptor.
    MMRESULT Close();
    LONG Read(char* buffer, LONG count);
    LONG Write(const char* buffer, LONG count);
    LONG Seek(LONG offset, int origin);
    // A null buffer with a size gives the file a buffer of its own; size 0 removes the buffer.
    MMRESULT SetBuffer(char* buffer, LONG size);
    void GetInfo(MMIOINFO* info) const;
    MMRESULT SetInfo(const MMIOINFO& info);
    MMRESULT Advance(MMIOINFO* info, UINT flags);

    void SetHandle(HMMIO handle) { info_.hmmio = handle; }

private:
    MmioFile(int fd, DWORD access);

    bool CanRead() const { return access_ != MMIO_WRITE; }
    bool CanWrite() const { return access_ != MMIO_READ; }
    int64_t Position() const;
    char* ContentEnd() const;
    // Makes the buffer empty at file offset `position`.
    void EmptyAt(int64_t position);
    // Writes the buffer's contents when they are dirty; they stay in the buffer as read data.
    MMRESULT Flush();
    // Reads up to `count` bytes at `offset`; -1 on error.
    int64_t ReadAt(char* buffer, int64_t count, int64_t offset);
    int64_t WriteAt(const char* buffer, int64_t count, int64_t offset);

    int fd_;
    DWORD access_;  // MMIO_READ, MMIO_WRITE or MMIO_READWRITE
    MMIOINFO info_;
    std::vector<char> own_;  // the platform's own buffer (MMIO_ALLOCBUF)
};

}  // namespace hosted
