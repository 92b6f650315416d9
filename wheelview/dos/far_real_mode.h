// Far memory in real mode: a far address is a segment and an offset. Records are copied in and
// out through GS; the block being drawn from is selected into GS and read with GS overrides;
// video memory is written through FS, which VideoMemory loads with A000h. The program's own
// segment (CS = DS = ES = SS) is left alone.
#pragma once

#include <stdint.h>

#define DOS_FAR

template <typename T>
struct Far {
    uint32_t address;  // segment << 16 | offset; 0 is null

    explicit operator bool() const { return address != 0; }
};

// The segment and offset of a linear address below 1 MiB, with the offset below 16.
inline uint32_t FarNormal(uint32_t linear) {
    return (linear >> 4) << 16 | (linear & 0xF);
}

inline uint32_t FarLinear(uint32_t address) {
    return (address >> 16) * 16 + (address & 0xFFFF);
}

template <typename T, typename U>
inline Far<T> FarAt(Far<U> base, uint32_t bytes) {
    return Far<T>{FarNormal(FarLinear(base.address) + bytes)};
}

// Byte copies between the program's segment and far memory.
void FarCopyIn(void* to, uint32_t from, uint16_t bytes);
void FarCopyOut(uint32_t to, const void* from, uint16_t bytes);

template <typename T>
inline T FarLoad(Far<T> from) {
    T value;
    FarCopyIn(&value, from.address, sizeof(T));
    return value;
}

template <typename T>
inline void FarStore(Far<T> to, const T& value) {
    FarCopyOut(to.address, &value, sizeof(T));
}

template <typename T>
inline const T* FarSelect(Far<T> block) {
    asm volatile("movw %0, %%gs" : : "r"(uint16_t(block.address >> 16)) : "memory");
    return reinterpret_cast<const T*>(uintptr_t(block.address & 0xFFFF));
}

template <typename T>
inline T SelectedRead(const T* at) {
    static_assert(sizeof(T) == 4 || sizeof(T) == 1, "one byte or one double word");
    T value;
    if constexpr (sizeof(T) == 4) {
        asm("movl %%gs:%1, %0" : "=r"(value) : "m"(*at));
    } else {
        asm("movb %%gs:%1, %0" : "=q"(value) : "m"(*at));
    }
    return value;
}

// A byte of the selected block, widened.
inline unsigned SelectedReadByte(const uint8_t* at) {
    unsigned value;
    asm("movzbl %%gs:%1, %0" : "=r"(value) : "m"(*at));
    return value;
}

// Adds element index + kOffset (a constant) of an array of the selected block to value: one
// addition from memory, addressed by the base, the scaled index and the displacement, in the
// order of the program's other reads.
template <int kOffset, typename T>
inline void SelectedAddIndexed(T& value, const T* base, int index) {
    static_assert(sizeof(T) == 4, "a double word");
    asm volatile("addl %%gs:%c3(%1,%2,4), %0"
                 : "+r"(value)
                 : "r"(base), "r"(index), "i"(kOffset * 4), "m"(*base));
}

// Byte index + kOffset (a constant) of the selected block, widened, read as above.
template <int kOffset>
inline unsigned SelectedReadByteIndexed(const uint8_t* base, int index) {
    unsigned value;
    asm volatile("movzbl %%gs:%c3(%1,%2), %0"
                 : "=r"(value)
                 : "r"(base), "r"(index), "i"(kOffset), "m"(*base));
    return value;
}

inline void VideoPoke(uint8_t DOS_FAR* at, uint8_t value) {
    asm volatile("movb %1, %%fs:%0" : "=m"(*at) : "q"(value));
}

inline void VideoPoke16(uint8_t DOS_FAR* at, uint16_t value) {
    asm volatile("movw %1, %%fs:%0" : "=m"(*reinterpret_cast<uint16_t*>(at)) : "r"(value));
}

// Four bytes down a column of video memory, as in hosted builds, each one store through FS from
// AL or AH (so that the compiler shades the word in EAX and spends no register copying it).
template <bool kTwin>
inline void VideoPokeDown4(uint8_t DOS_FAR* at, uint32_t four) {
    if constexpr (kTwin) {
        asm volatile(
            "movb %b8, %%fs:%0\n\tmovb %b8, %%fs:%1\n\tmovb %h8, %%fs:%2\n\tmovb %h8, %%fs:%3\n\t"
            "shrl $16, %8\n\tmovb %b8, %%fs:%4\n\tmovb %b8, %%fs:%5\n\tmovb %h8, %%fs:%6\n\t"
            "movb %h8, %%fs:%7"
            : "=m"(at[0]), "=m"(at[1]), "=m"(at[320]), "=m"(at[321]), "=m"(at[640]), "=m"(at[641]),
              "=m"(at[960]), "=m"(at[961]), "+a"(four));
    } else {
        asm volatile(
            "movb %b4, %%fs:%0\n\tmovb %h4, %%fs:%1\n\tshrl $16, %4\n\tmovb %b4, %%fs:%2\n\t"
            "movb %h4, %%fs:%3"
            : "=m"(at[0]), "=m"(at[320]), "=m"(at[640]), "=m"(at[960]), "+a"(four));
    }
}
