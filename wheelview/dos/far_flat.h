// Far memory in one flat address space (hosted builds): far addresses are plain pointers and
// every access is an ordinary load or store.
#pragma once

#include <stdint.h>

#define DOS_FAR

template <typename T>
using Far = T*;

// The far address bytes after base, as a T.
template <typename T, typename U>
inline Far<T> FarAt(Far<U> base, uint32_t bytes) {
    return reinterpret_cast<T*>(reinterpret_cast<uintptr_t>(base) + bytes);
}

// Copies a record out of far memory.
template <typename T>
inline T FarLoad(Far<T> from) {
    return *from;
}

// Copies a record into far memory.
template <typename T>
inline void FarStore(Far<T> to, const T& value) {
    *to = value;
}

// Makes a block the one SelectedRead reads from (one at a time) and returns the near address
// through which its bytes are read.
template <typename T>
inline const T* FarSelect(Far<T> block) {
    return block;
}

// Reads from the selected block.
template <typename T>
inline T SelectedRead(const T* at) {
    return *at;
}

// Writes one byte, or two adjacent bytes (the first in the low half), of video memory.
inline void VideoPoke(uint8_t DOS_FAR* at, uint8_t value) {
    *at = value;
}
inline void VideoPoke16(uint8_t DOS_FAR* at, uint16_t value) {
    __builtin_memcpy(at, &value, 2);  // little-endian: the low half first
}
