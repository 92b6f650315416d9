// mFile: the engine's buffered reader over a named disk file (through the platform's mmio
// services) or over a caller's memory block, with one face for both: a window of bytes that
// parsers read in place through a cursor, copying reads, seeks and a write, RIFF chunk
// navigation and a keyword-line reader for the engine's text files. Every codec derives from
// it, so a codec object is itself the file it decodes. Reports go out under class 3.
#pragma once

#include "engine/file/file_state.h"
#include "engine/object/object.h"

// Four-character codes as the little-endian 32-bit words read from a file.
constexpr DWORD FourCC(const char (&code)[5]) {
    return DWORD(BYTE(code[0])) | DWORD(BYTE(code[1])) << 8 | DWORD(BYTE(code[2])) << 16 |
           DWORD(BYTE(code[3])) << 24;
}

constexpr DWORD kFileDefaultBufferSize = 8192;
constexpr DWORD kFileDefaultWrapSize = 2048;
constexpr int kRiffMaxDepth = 10;  // entries of the container stack `limits`

class mFile : public virtual mObject {
public:
    // A closed file with the default buffer sizes.
    mFile();
    // Warns "File not closed" (with the name) when still open, then closes.
    ~mFile() override;

    // Buffer and wrap-area sizes for the next Open, each rounded up to a multiple of 4; a size
    // that rounds to 0 selects its default. Ignored while open; Close restores the defaults.
    void SetBufferSizes(DWORD bufferSize, DWORD wrapSize);

    // Opens a disk file with the platform's mode flags (0 reads). One allocation holds the name,
    // the platform record, the wrap area and the buffer. 1 on success; 0 after reporting
    // "Out of memory", "Mem lock error" or "File open error" (detail: the name).
    LONG Open(const char* name, DWORD mode = 0);

    // Reads a block the caller holds (and keeps unchanged until Close); no allocation, no copy.
    // ReadKeyword writes into the block, so it must then be writable. Returns 1.
    LONG OpenMemory(const void* data, LONG length);

    // Lets the platform read straight into a caller's buffer (`size` bytes after `wrap` bytes of
    // wrap area), or with null returns to the file's own buffer. The window becomes empty at the
    // cursor's position. Does nothing when closed or for a memory block.
    void SetBuffer(void* buffer, DWORD size, DWORD wrap);

    // Brings the next bytes into the buffer; the unread tail from `keep` (a pointer into the
    // window, or null) is retained in front of them so that a record stays contiguous. Keeping
    // more than the wrap area holds reports "Value out of range" / "Wrap Block" and keeps
    // nothing.
    // Returns the new cursor; null (after "File read error") when closed. A memory block is
    // left as it is.
    BYTE* Refill(BYTE* keep);

    // Copies up to count bytes to destination. Returns the bytes copied (a short count at the
    // end of the data), 0 when nothing was asked or the file is closed ("File read error"),
    // -1 when the data had already ended.
    LONG Read(void* destination, LONG count);

    // Writes count bytes through the platform; returns the platform's result (bytes written,
    // or <= 0). "File write error" when closed.
    LONG Write(const void* source, LONG count);

    // Moves the cursor: origin 0 from the start, 1 from the cursor, 2 from the end. Returns the
    // new position, or -1 after "File seek error".
    LONG Seek(LONG offset, int origin);

    // Detaches the file or memory block, releases the block and restores the default sizes.
    void Close();

    // RIFF navigation. Container ends are stacked in `limits`, innermost at `level`; ends are
    // computed in 64 bits, and a chunk that claims to run past its container (or a RIFF past
    // the data) ends with it. All return 0 at the end of the data or of the current container;
    // a header that the valid bytes do not hold whole is the end of the data.
    LONG OpenRiff(DWORD form);  // 1 when the data starts with a RIFF of that form type
    LONG FindChunk(DWORD id);   // 1 with the cursor at the chunk's data (chunkSize, chunkEnd)
    LONG NextChunk();           // 1 with the cursor at the next chunk's header
    // 1 when a LIST of that type was found and entered; 0 also when entering it would nest
    // deeper than the kRiffMaxDepth entries of `limits`.
    LONG FindList(DWORD type);
    LONG LeaveList();   // result of the Seek to the end of the current container
    LONG LeaveChunk();  // result of the Seek to chunkEnd

    // Reads the next keyword of a keyword text. `table` lists upper-case keywords, ended by an
    // empty string. Returns the index of the keyword found, with the cursor at its value (a
    // NUL-terminated string inside the buffer, valid until the next refill; its length is in
    // valueLength), or -1 at the end of the data.
    LONG ReadKeyword(const char* const* table);

    // Window helpers for parsers. ValidBytes: bytes that may be read at the cursor.
    // CursorPosition: the file position of the cursor. EnsureBytes: the refill idiom (refill,
    // keeping the unread tail, when fewer than count bytes fit before bufferLimit); true when
    // count valid bytes now stand at the cursor, false at the end of the data. count may be
    // at most the wrap area + 1 (the tail kept is shorter than count).
    LONG ValidBytes() const { return LONG(state->windowEnd - state->cursor); }
    LONG CursorPosition() const {
        return state->windowPosition + LONG(state->cursor - state->windowStart);
    }
    bool EnsureBytes(LONG count);
    // Brings `position` up to date after a parser moved the cursor itself.
    void SyncPosition() { state->position = CursorPosition(); }

    FileState* state;                  // points at fileState
    FileState fileState{};             // the public state
    HGLOBAL memory = nullptr;          // the block allocated by Open
    LONG level = 0;                    // index in limits of the innermost open RIFF container
    DWORD limits[kRiffMaxDepth] = {};  // file positions just after each open container
    DWORD chunkEnd = 0;                // file position just after the last chunk FindChunk found
    DWORD chunkSize = 0;               // size field of that chunk, as the file gives it
    LONG valueLength = 0;              // length of the value found by the last ReadKeyword

private:
    bool IsMemoryBlock() const { return (state->flags & kFileMemoryBlock) != 0; }
    void EmptyWindow();
    void AttachPlatformBuffer();
    DWORD ReadDword(LONG offset) const;
    BYTE* OwnWrapArea() const;
    void ResetRiff();
    DWORD ChunkEndAt(LONG start, DWORD size) const;
    LONG MatchKeyword(const char* const* table) const;
    void SkipWhile(LONG limit, bool (*match)(BYTE));
};
