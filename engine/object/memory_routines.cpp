// CopyBytes, FillBytes, FillWords: the destination is brought to an 8-byte boundary with single
// bytes, the middle is moved in 64-bit units, the rest again in single bytes.
#include "engine/object/memory_routines.h"

#include <cstring>

namespace {

constexpr uintptr_t kUnit = sizeof(uint64_t);

// Bytes to write before the destination reaches a unit boundary (at most count).
size_t LeadBytes(const uint8_t* destination, size_t count) {
    size_t lead = (kUnit - (reinterpret_cast<uintptr_t>(destination) & (kUnit - 1))) & (kUnit - 1);
    return lead < count ? lead : count;
}

// Stores a repeating 8-byte pattern over count bytes; pattern[i] belongs at offset i mod 8.
void FillPattern(uint8_t* d, const uint8_t (&pattern)[kUnit], size_t count) {
    size_t lead = LeadBytes(d, count);
    for (size_t i = 0; i < lead; ++i) {
        d[i] = pattern[i % kUnit];
    }
    // The unit stored at an aligned address starts at phase `lead` of the pattern.
    uint8_t phased[kUnit];
    for (size_t i = 0; i < kUnit; ++i) {
        phased[i] = pattern[(lead + i) % kUnit];
    }
    uint64_t unit;
    std::memcpy(&unit, phased, kUnit);
    uint8_t* p = d + lead;
    size_t left = count - lead;
    for (; left >= kUnit; left -= kUnit, p += kUnit) {
        std::memcpy(p, &unit, kUnit);
    }
    for (size_t i = 0; i < left; ++i) {
        p[i] = phased[i];
    }
}

}  // namespace

void CopyBytes(void* destination, const void* source, int32_t count) {
    if (count <= 0) {
        return;
    }
    auto* d = static_cast<uint8_t*>(destination);
    auto* s = static_cast<const uint8_t*>(source);
    size_t left = size_t(count);
    size_t lead = LeadBytes(d, left);
    for (size_t i = 0; i < lead; ++i) {
        *d++ = *s++;
    }
    left -= lead;
    for (; left >= kUnit; left -= kUnit, d += kUnit, s += kUnit) {
        uint64_t unit;
        std::memcpy(&unit, s, kUnit);  // the source may be unaligned
        std::memcpy(d, &unit, kUnit);
    }
    while (left-- != 0) {
        *d++ = *s++;
    }
}

void FillBytes(void* destination, uint8_t value, uint32_t count) {
    uint8_t pattern[kUnit];
    std::memset(pattern, value, kUnit);
    FillPattern(static_cast<uint8_t*>(destination), pattern, count);
}

void FillWords(void* destination, uint16_t pattern, int32_t count) {
    if (count <= 0) {
        return;
    }
    // Always low, high, low, high from the destination on: on an odd address this is the low
    // byte, byte-swapped cells and the high byte.
    uint8_t bytes[kUnit];
    for (size_t i = 0; i < kUnit; i += 2) {
        bytes[i] = uint8_t(pattern & 0xFF);
        bytes[i + 1] = uint8_t(pattern >> 8);
    }
    FillPattern(static_cast<uint8_t*>(destination), bytes, size_t(count) * 2);
}
