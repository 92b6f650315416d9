// FileState: the public record of an mFile. Parsers and codecs read the window of bytes in
// place through these pointers: the byte at `cursor` is at file position
// windowPosition + (cursor - windowStart), and windowStart <= cursor <= windowEnd <= bufferLimit.
// Only the bytes in [windowStart, windowEnd) are valid; a window whose windowEnd lies before
// bufferLimit is final (the data ended inside it).
#pragma once

#include <windows.h>

#include <mmsystem.h>

// FileState::flags bits.
enum FileFlags : DWORD {
    kFileMemoryBlock = 1u << 0,  // the window is a caller's memory block
};

struct FileState {
    DWORD isOpen;         // 1 while a file or memory block is attached
    LONG size;            // length of the file or memory block in bytes
    char* name;           // the object's own copy of the file name; null for a memory block
    LONG position;        // file position of the cursor as of the last Read/Seek/Refill/Write
    BYTE* cursor;         // next unread byte of the window
    BYTE* windowStart;    // first valid byte of the window
    BYTE* windowEnd;      // one past the last valid byte of the window
    DWORD flags;          // FileFlags
    HMMIO handle;         // platform buffered-I/O handle (null for a memory block)
    MMIOINFO* ioInfo;     // the platform's buffer-state record, kept in the file's block
    BYTE* wrapArea;       // start of the wrap area
    BYTE* bufferStart;    // start of the buffer proper, directly after the wrap area
    BYTE* bufferLimit;    // end of the buffer proper
    LONG windowPosition;  // file position of the byte at windowStart
    DWORD bufferSize;     // buffer size in bytes, default 8192
    DWORD wrapSize;       // wrap-area size in bytes, default 2048
};
