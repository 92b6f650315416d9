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
    T value;
    __builtin_memcpy(&value, at, sizeof(T));  // the bytes may have been stored as others
    return value;
}

// Reads a byte from the selected block, widened.
inline unsigned SelectedReadByte(const uint8_t* at) {
    return *at;
}

// Adds element index + kOffset (a constant) of an array of the selected block to value. In
// 32-bit x86 code one addition from memory, addressed by the base, the scaled index and the
// displacement (so that the compiler keeps no address of its own for it), in the order of the
// program's other reads.
template <int kOffset, typename T>
inline void SelectedAddIndexed(T& value, const T* base, int index) {
#if defined(__i386__)
    static_assert(sizeof(T) == 4, "a double word");
    asm volatile("addl %c3(%1,%2,4), %0"
                 : "+r"(value)
                 : "r"(base), "r"(index), "i"(kOffset * 4), "m"(*base));
#else
    value += SelectedRead(base + index + kOffset);
#endif
}

// Reads byte index + kOffset (a constant) of the selected block, widened, as above.
template <int kOffset>
inline unsigned SelectedReadByteIndexed(const uint8_t* base, int index) {
#if defined(__i386__)
    unsigned value;
    asm volatile("movzbl %c3(%1,%2), %0"
                 : "=r"(value)
                 : "r"(base), "r"(index), "i"(kOffset), "m"(*base));
    return value;
#else
    return base[index + kOffset];
#endif
}

// Writes one byte, or two adjacent bytes (the first in the low half), of video memory.
inline void VideoPoke(uint8_t DOS_FAR* at, uint8_t value) {
    *at = value;
}
inline void VideoPoke16(uint8_t DOS_FAR* at, uint16_t value) {
    __builtin_memcpy(at, &value, 2);  // little-endian: the low half first
}

// Writes four bytes down a column of video memory, the lowest byte of four at `at` and each
// next one a row (320 bytes) further down; kTwin writes each into the next column as well. In
// 32-bit x86 code each byte is one store from AL or AH (so that the compiler shades the word
// in EAX and spends no register copying it).
template <bool kTwin>
inline void VideoPokeDown4(uint8_t DOS_FAR* at, uint32_t four) {
#if defined(__i386__)
    if constexpr (kTwin) {
        asm volatile(
            "movb %b8, %0\n\tmovb %b8, %1\n\tmovb %h8, %2\n\tmovb %h8, %3\n\tshrl $16, %8\n\t"
            "movb %b8, %4\n\tmovb %b8, %5\n\tmovb %h8, %6\n\tmovb %h8, %7"
            : "=m"(at[0]), "=m"(at[1]), "=m"(at[320]), "=m"(at[321]), "=m"(at[640]), "=m"(at[641]),
              "=m"(at[960]), "=m"(at[961]), "+a"(four));
    } else {
        asm volatile("movb %b4, %0\n\tmovb %h4, %1\n\tshrl $16, %4\n\tmovb %b4, %2\n\tmovb %h4, %3"
                     : "=m"(at[0]), "=m"(at[320]), "=m"(at[640]), "=m"(at[960]), "+a"(four));
    }
#else
    for (int row = 0; row < 4; ++row, four >>= 8) {
        at[row * 320] = uint8_t(four);
        if (kTwin) {
            at[row * 320 + 1] = uint8_t(four);
        }
    }
#endif
}
