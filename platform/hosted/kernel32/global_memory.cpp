// Global memory: movable blocks behind handles, as the engine takes its pixel, palette, format
// and buffer memory. A block never moves, so the address GlobalLock returns stays valid for the
// block's whole life; the lock count is kept for GlobalUnlock's result. Fixed blocks use their
// address as their handle.
#include "global_memory.h"

#include <cstdint>
#include <cstring>
#include <mutex>
#include <new>
#include <unordered_map>

#include "hosted_reset.h"
#include "windows.h"

namespace {

constexpr DWORD kErrorNotLocked = 158;
constexpr std::align_val_t kAlignment{16};
// Bytes of a block allocated without GMEM_ZEROINIT: a fixed pattern, so code that wrongly
// relies on zeroed memory fails the same way every run.
constexpr unsigned char kUninitialised = 0xCD;

struct Block {
    unsigned char* data = nullptr;
    size_t size = 0;
    unsigned locks = 0;
    bool movable = false;
};

struct Heap {
    std::mutex lock;
    std::unordered_map<uintptr_t, Block> blocks;     // by handle value
    std::unordered_map<uintptr_t, uintptr_t> owner;  // block address -> handle value
    uintptr_t nextHandle = 1;
    int failCountdown = 0;
};

Heap& TheHeap() {
    static Heap heap;
    return heap;
}

void Release(Block& block) {
    ::operator delete[](block.data, kAlignment);
    block.data = nullptr;
}

void ResetHeap() {
    Heap& heap = TheHeap();
    std::lock_guard<std::mutex> guard(heap.lock);
    for (auto& entry : heap.blocks) {
        Release(entry.second);
    }
    heap.blocks.clear();
    heap.owner.clear();
    heap.nextHandle = 1;
    heap.failCountdown = 0;
}

hosted::ResetRegistrar registrar(&ResetHeap);

// Movable handles have bit 3 set and the low three bits clear; block addresses are 16-byte
// aligned, so the two kinds of handle never collide.
uintptr_t NewMovableHandle(Heap& heap) {
    for (;;) {
        uintptr_t value = (heap.nextHandle++ << 4) | 8;
        if (heap.blocks.find(value) == heap.blocks.end()) {
            return value;
        }
    }
}

bool ShouldFail(Heap& heap) {
    if (heap.failCountdown <= 0) {
        return false;
    }
    return --heap.failCountdown == 0;
}

Block* Find(Heap& heap, HGLOBAL mem) {
    auto it = heap.blocks.find(reinterpret_cast<uintptr_t>(mem));
    return it == heap.blocks.end() ? nullptr : &it->second;
}

}  // namespace

namespace hosted {

void FailAllocationAfter(int n) {
    Heap& heap = TheHeap();
    std::lock_guard<std::mutex> guard(heap.lock);
    heap.failCountdown = n > 0 ? n : 0;
}

size_t GlobalBlockCount() {
    Heap& heap = TheHeap();
    std::lock_guard<std::mutex> guard(heap.lock);
    return heap.blocks.size();
}

size_t GlobalBytesInUse() {
    Heap& heap = TheHeap();
    std::lock_guard<std::mutex> guard(heap.lock);
    size_t bytes = 0;
    for (const auto& entry : heap.blocks) {
        bytes += entry.second.size;
    }
    return bytes;
}

}  // namespace hosted

HGLOBAL WINAPI GlobalAlloc(UINT flags, size_t bytes) {
    Heap& heap = TheHeap();
    std::lock_guard<std::mutex> guard(heap.lock);
    if (ShouldFail(heap) || bytes > hosted::kGlobalAllocLimit) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    // A block of 0 bytes still gets an address of its own.
    size_t reserve = bytes ? bytes : 1;
    auto* data = static_cast<unsigned char*>(::operator new[](reserve, kAlignment, std::nothrow));
    if (!data) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    std::memset(data, (flags & GMEM_ZEROINIT) ? 0 : kUninitialised, reserve);
    Block block;
    block.data = data;
    block.size = bytes;
    block.movable = (flags & GMEM_MOVEABLE) != 0;
    uintptr_t handle = block.movable ? NewMovableHandle(heap) : reinterpret_cast<uintptr_t>(data);
    heap.blocks[handle] = block;
    heap.owner[reinterpret_cast<uintptr_t>(data)] = handle;
    return reinterpret_cast<HGLOBAL>(handle);
}

LPVOID WINAPI GlobalLock(HGLOBAL mem) {
    Heap& heap = TheHeap();
    std::lock_guard<std::mutex> guard(heap.lock);
    Block* block = Find(heap, mem);
    if (!block) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    if (block->movable) {
        ++block->locks;
    }
    return block->data;
}

BOOL WINAPI GlobalUnlock(HGLOBAL mem) {
    Heap& heap = TheHeap();
    std::lock_guard<std::mutex> guard(heap.lock);
    Block* block = Find(heap, mem);
    if (!block) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (!block->movable) {
        SetLastError(ERROR_SUCCESS);
        return FALSE;
    }
    if (block->locks == 0) {
        SetLastError(kErrorNotLocked);
        return FALSE;
    }
    if (--block->locks > 0) {
        return TRUE;
    }
    SetLastError(ERROR_SUCCESS);
    return FALSE;
}

HGLOBAL WINAPI GlobalFree(HGLOBAL mem) {
    if (!mem) {
        return nullptr;
    }
    Heap& heap = TheHeap();
    std::lock_guard<std::mutex> guard(heap.lock);
    auto it = heap.blocks.find(reinterpret_cast<uintptr_t>(mem));
    if (it == heap.blocks.end()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return mem;
    }
    heap.owner.erase(reinterpret_cast<uintptr_t>(it->second.data));
    Release(it->second);
    heap.blocks.erase(it);
    return nullptr;
}

size_t WINAPI GlobalSize(HGLOBAL mem) {
    Heap& heap = TheHeap();
    std::lock_guard<std::mutex> guard(heap.lock);
    Block* block = Find(heap, mem);
    if (!block) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    return block->size;
}

HGLOBAL WINAPI GlobalHandle(LPCVOID address) {
    Heap& heap = TheHeap();
    std::lock_guard<std::mutex> guard(heap.lock);
    auto it = heap.owner.find(reinterpret_cast<uintptr_t>(address));
    if (it == heap.owner.end()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    return reinterpret_cast<HGLOBAL>(it->second);
}
