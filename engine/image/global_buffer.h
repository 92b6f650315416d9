// Locked GlobalAlloc blocks of the codecs: AllocLocked and FreeLocked for blocks a codec keeps
// (colour tables), and GlobalBuffer, a block that lives for one operation (a row or line
// buffer) and is unlocked and freed when it goes out of scope.
#pragma once

#include <cstdint>

#include <windows.h>

// A zero-filled movable block of `bytes`, locked; its address, or null (and *block null) when
// it cannot be had.
inline void* AllocLocked(HGLOBAL* block, size_t bytes) {
    *block = GlobalAlloc(GHND, bytes);
    void* address = *block ? GlobalLock(*block) : nullptr;
    if (*block && !address) {
        GlobalFree(*block);
        *block = nullptr;
    }
    return address;
}

// Unlocks and frees a block from AllocLocked (null is left alone); *block becomes null.
inline void FreeLocked(HGLOBAL* block) {
    if (*block) {
        GlobalUnlock(*block);
        GlobalFree(*block);
        *block = nullptr;
    }
}

class GlobalBuffer {
public:
    // A zero-filled block of `bytes` (at least 1); bytes() is null when it cannot be had,
    // including sizes beyond 31 bits.
    explicit GlobalBuffer(int64_t bytes) {
        if (bytes < 0 || bytes > INT32_MAX) {
            return;
        }
        bytes_ = static_cast<BYTE*>(AllocLocked(&block_, size_t(bytes > 0 ? bytes : 1)));
    }
    ~GlobalBuffer() { FreeLocked(&block_); }
    GlobalBuffer(const GlobalBuffer&) = delete;
    GlobalBuffer& operator=(const GlobalBuffer&) = delete;

    BYTE* bytes() const { return bytes_; }

private:
    HGLOBAL block_ = nullptr;
    BYTE* bytes_ = nullptr;
};
