// Test hooks of the global memory of the hosted kernel (GlobalAlloc and friends).
#pragma once

#include <cstddef>

namespace hosted {

// Makes the n-th GlobalAlloc from now fail (1: the next one); 0 disarms the hook. The hook
// fires once, so every "Out of memory" branch can be reached on its own.
void FailAllocationAfter(int n);

// Number of global memory blocks currently allocated (for leak checks in tests).
size_t GlobalBlockCount();
// Bytes of all global memory blocks currently allocated (for memory bounds in tests).
size_t GlobalBytesInUse();

// The largest block GlobalAlloc grants: requests above it fail as a 32-bit system's would.
constexpr size_t kGlobalAllocLimit = size_t{1} << 30;

}  // namespace hosted
