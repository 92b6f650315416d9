// Buffered file input and output over POSIX descriptors.
#include "winmm/mmio_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>

namespace hosted {
namespace {

// Puts a movable buffer over a file descriptor and keeps its state in an MMIOINFO, so callers can
// also work through the buffer pointers themselves. lBufOffset is the file offset of the buffer's
// first byte, and pchNext marks the current position inside it. Operations that move or replace
// the buffer call Flush first, because EmptyAt forgets unsaved content. ReadAt and WriteAt pass
// explicit offsets, so the descriptor's own position plays no part.
constexpr int64_t kLongMax = INT32_MAX;

}  // namespace

std::unique_ptr<MmioFile> MmioFile::Open(const char* name, DWORD flags, UINT* error) {
    // MMIO_READ is zero, so read access shows as neither bit set; both bits together are refused.
    DWORD access = flags & (MMIO_WRITE | MMIO_READWRITE);
    if (!name || access == (MMIO_WRITE | MMIO_READWRITE)) {
        *error = MMIOERR_CANNOTOPEN;
        return nullptr;
    }
    int mode = access == MMIO_WRITE ? O_WRONLY : access == MMIO_READWRITE ? O_RDWR : O_RDONLY;
    if (flags & MMIO_CREATE) {
        // A file created for reading is opened read/write underneath; reads still work.
        mode = (mode == O_RDONLY ? O_RDWR : mode) | O_CREAT | O_TRUNC;
    }
    int fd = ::open(name, mode | O_CLOEXEC, 0666);
    if (fd < 0) {
        *error = errno == ENOENT ? MMIOERR_FILENOTFOUND : MMIOERR_CANNOTOPEN;
        return nullptr;
    }
    struct stat st;
    // Opening a directory for reading succeeds on POSIX, so it has to be turned away here.
    if (fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        ::close(fd);
        *error = MMIOERR_CANNOTOPEN;
        return nullptr;
    }
    return std::unique_ptr<MmioFile>(new MmioFile(fd, access));
}

MmioFile::MmioFile(int fd, DWORD access) : fd_(fd), access_(access), info_() {
    // No buffer is set yet, so the file works unbuffered until SetBuffer is called.
    info_.dwFlags = access;
}

MmioFile::~MmioFile() {
    // Closes the descriptor without flushing; buffered output reaches the disk through Close.
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

MMRESULT MmioFile::Close() {
    MMRESULT result = Flush();
    // The descriptor is closed even after a failed flush, but the flush error is the one returned.
    if (fd_ >= 0 && ::close(fd_) != 0 && result == MMSYSERR_NOERROR) {
        result = MMIOERR_CANNOTCLOSE;
    }
    // Keeps the destructor from closing the descriptor a second time.
    fd_ = -1;
    return result;
}

int64_t MmioFile::Position() const {
    // A buffer at offset 8192 with pchNext 100 bytes in gives 8292. Unbuffered, both pointers are
    // null and lBufOffset alone is the position.
    return int64_t{info_.lBufOffset} + (info_.pchNext - info_.pchBuffer);
}

char* MmioFile::ContentEnd() const {
    // Writing through the pointers can carry pchNext past the bytes that were read, and those
    // count as content too.
    return info_.pchNext > info_.pchEndRead ? info_.pchNext : info_.pchEndRead;
}

void MmioFile::EmptyAt(int64_t position) {
    info_.lBufOffset = static_cast<LONG>(position);
    info_.lDiskOffset = static_cast<LONG>(position);
    info_.pchNext = info_.pchBuffer;
    info_.pchEndRead = info_.pchBuffer;
    info_.pchEndWrite = info_.pchBuffer ? info_.pchBuffer + info_.cchBuffer : nullptr;
    // Drops the unsaved mark together with the content, so callers flush beforehand.
    info_.dwFlags &= ~MMIO_DIRTY;
}

int64_t MmioFile::ReadAt(char* buffer, int64_t count, int64_t offset) {
    int64_t total = 0;
    while (total < count) {
        ssize_t n =
            ::pread(fd_, buffer + total, static_cast<size_t>(count - total), offset + total);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            // Bytes already read are reported as a short count; -1 means that nothing was read.
            return total > 0 ? total : -1;
        }
        if (n == 0) {
            break;
        }
        total += n;
    }
    return total;
}

int64_t MmioFile::WriteAt(const char* buffer, int64_t count, int64_t offset) {
    int64_t total = 0;
    while (total < count) {
        ssize_t n =
            ::pwrite(fd_, buffer + total, static_cast<size_t>(count - total), offset + total);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        // Zero progress counts as failure too, otherwise the loop would never end.
        if (n <= 0) {
            return total > 0 ? total : -1;
        }
        total += n;
    }
    return total;
}

MMRESULT MmioFile::Flush() {
    if (!(info_.dwFlags & MMIO_DIRTY) || !info_.pchBuffer) {
        return MMSYSERR_NOERROR;
    }
    // Cleared before the write, so a failed flush is reported once and not repeated by the next
    // call.
    info_.dwFlags &= ~MMIO_DIRTY;
    char* end = ContentEnd();
    int64_t count = end - info_.pchBuffer;
    // Writes all content from the start of the buffer, not just the changed part; a short write is
    // a failure.
    if (count > 0 && WriteAt(info_.pchBuffer, count, info_.lBufOffset) != count) {
        return MMIOERR_CANNOTWRITE;
    }
    // Everything written now matches the disk and can be read back from the buffer.
    info_.pchEndRead = end;
    info_.lDiskOffset = static_cast<LONG>(int64_t{info_.lBufOffset} + count);
    return MMSYSERR_NOERROR;
}

LONG MmioFile::Read(char* buffer, LONG count) {
    if (!buffer || count < 0 || !CanRead()) {
        return -1;
    }
    if (Flush() != MMSYSERR_NOERROR) {
        return -1;
    }
    if (!info_.pchBuffer) {
        int64_t n = ReadAt(buffer, count, Position());
        // At end of file or on an error the position stays where it was.
        if (n > 0) {
            EmptyAt(Position() + n);
        }
        return static_cast<LONG>(n);
    }
    LONG total = 0;
    while (total < count) {
        LONG available = info_.pchEndRead > info_.pchNext
                             ? static_cast<LONG>(info_.pchEndRead - info_.pchNext)
                             : 0;
        LONG take = available < count - total ? available : count - total;
        std::memcpy(buffer + total, info_.pchNext, static_cast<size_t>(take));
        info_.pchNext += take;
        total += take;
        if (total == count) {
            break;
        }
        // With an 8192-byte buffer holding 100 unread bytes, a request for 10000 copies 100 and
        // reads the other 9900 directly.
        if (count - total >= info_.cchBuffer) {
            // Large remainders go straight to the caller; the buffer restarts after them.
            int64_t position = int64_t{info_.lBufOffset} + (info_.pchEndRead - info_.pchBuffer);
            int64_t n = ReadAt(buffer + total, count - total, position);
            if (n < 0) {
                return total > 0 ? total : -1;
            }
            EmptyAt(position + n);
            total += static_cast<LONG>(n);
            break;
        }
        // Refills the buffer with the next stretch of the file; no caller structure needs
        // updating.
        if (Advance(nullptr, MMIO_READ) != MMSYSERR_NOERROR) {
            return total > 0 ? total : -1;
        }
        if (info_.pchEndRead == info_.pchBuffer) {
            break;  // end of file
        }
    }
    return total;
}

LONG MmioFile::Write(const char* buffer, LONG count) {
    if (!buffer || count < 0 || !CanWrite()) {
        return -1;
    }
    // Earlier changes in the buffer must reach the disk first, or they could later overwrite these
    // bytes.
    if (Flush() != MMSYSERR_NOERROR) {
        return -1;
    }
    int64_t position = Position();
    int64_t n = WriteAt(buffer, count, position);
    if (n < 0) {
        return -1;
    }
    // Data went straight to disk, so the buffer restarts behind it and cannot serve outdated
    // bytes.
    EmptyAt(position + n);
    return static_cast<LONG>(n);
}

LONG MmioFile::Seek(LONG offset, int origin) {
    // Also needed for SEEK_END: the file size read below must include bytes that were still in the
    // buffer.
    if (Flush() != MMSYSERR_NOERROR) {
        return -1;
    }
    int64_t base = 0;
    if (origin == SEEK_CUR) {
        base = Position();
    } else if (origin == SEEK_END) {
        struct stat st;
        if (fstat(fd_, &st) != 0) {
            return -1;
        }
        base = st.st_size;
    } else if (origin != SEEK_SET) {
        return -1;
    }
    // The 64-bit sum cannot overflow, so the range test sees the true target. A target beyond the
    // end of the file is accepted.
    int64_t target = base + offset;
    if (target < 0 || target > kLongMax) {
        return -1;
    }
    EmptyAt(target);
    return static_cast<LONG>(target);
}

MMRESULT MmioFile::SetBuffer(char* buffer, LONG size) {
    if (size < 0) {
        return MMSYSERR_INVALPARAM;
    }
    MMRESULT flushed = Flush();
    if (flushed != MMSYSERR_NOERROR) {
        return flushed;
    }
    // Taken before the pointers change, since it is computed from them.
    int64_t position = Position();
    if (!buffer && size > 0) {
        own_.assign(static_cast<size_t>(size), 0);
        buffer = own_.data();
        info_.dwFlags |= MMIO_ALLOCBUF;
    } else {
        own_.clear();
        own_.shrink_to_fit();
        info_.dwFlags &= ~MMIO_ALLOCBUF;
    }
    // Size zero turns buffering off even when a pointer was passed.
    if (size == 0) {
        buffer = nullptr;
    }
    info_.pchBuffer = buffer;
    info_.cchBuffer = buffer ? size : 0;
    EmptyAt(position);
    return MMSYSERR_NOERROR;
}

void MmioFile::GetInfo(MMIOINFO* info) const {
    *info = info_;
}

MMRESULT MmioFile::SetInfo(const MMIOINFO& info) {
    const uintptr_t begin = reinterpret_cast<uintptr_t>(info_.pchBuffer);
    const uintptr_t limit = begin ? begin + static_cast<uintptr_t>(info_.cchBuffer) : 0;
    auto inside = [&](const char* p) {
        uintptr_t at = reinterpret_cast<uintptr_t>(p);
        // The limit itself is allowed because a pointer just past the last byte means a full or
        // used-up buffer. Unbuffered, both bounds are zero and only null passes.
        return at >= begin && at <= limit;
    };
    if (info.pchBuffer != info_.pchBuffer || !inside(info.pchNext) || !inside(info.pchEndRead)) {
        return MMSYSERR_INVALPARAM;
    }
    info_.pchNext = info.pchNext;
    info_.pchEndRead = info.pchEndRead;
    // In a write-only file, moving pchNext off the start counts as writing, even if the caller did
    // not set MMIO_DIRTY.
    bool dirty =
        (info.dwFlags & MMIO_DIRTY) || (access_ == MMIO_WRITE && info_.pchNext > info_.pchBuffer);
    if (dirty && CanWrite()) {
        info_.dwFlags |= MMIO_DIRTY;
    }
    return MMSYSERR_NOERROR;
}

MMRESULT MmioFile::Advance(MMIOINFO* info, UINT flags) {
    if (info) {
        // Takes over the caller's pointers first, so that the flush below covers what was written
        // through them.
        MMRESULT stored = SetInfo(*info);
        if (stored != MMSYSERR_NOERROR) {
            return stored;
        }
    }
    if (!info_.pchBuffer) {
        return MMIOERR_UNBUFFERED;
    }
    bool reading = (flags & MMIO_WRITE) == 0;
    if (reading && !CanRead()) {
        return MMIOERR_CANNOTREAD;
    }
    if (!reading && !CanWrite()) {
        return MMIOERR_CANNOTWRITE;
    }
    MMRESULT result = Flush();
    // The next stretch begins where the content ends: a buffer at 8192 holding 100 bytes moves on
    // to 8292, not 16384.
    int64_t next = int64_t{info_.lBufOffset} + (ContentEnd() - info_.pchBuffer);
    if (next > kLongMax) {
        next = kLongMax;
    }
    EmptyAt(next);
    if (result == MMSYSERR_NOERROR && reading) {
        int64_t room = info_.cchBuffer;
        // Shortens the read so that the end offset still fits in a LONG.
        if (next + room > kLongMax) {
            room = kLongMax - next;
        }
        int64_t n = ReadAt(info_.pchBuffer, room, next);
        if (n < 0) {
            result = MMIOERR_CANNOTREAD;
        } else {
            info_.pchEndRead = info_.pchBuffer + n;
            info_.lDiskOffset = static_cast<LONG>(next + n);
        }
    }
    // The caller gets the new pointers even when the flush or the read failed; the earlier returns
    // leave its structure unchanged.
    if (info) {
        GetInfo(info);
    }
    return result;
}

}  // namespace hosted
