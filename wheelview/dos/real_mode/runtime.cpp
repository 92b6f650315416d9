// The little of a C runtime the real-mode build needs: the block operations the compiler may
// call for copies and clears, and main.
#include <stddef.h>

#include "wheelview/core/wheel.h"

extern "C" {

void* memcpy(void* to, const void* from, size_t bytes) {
    auto* target = static_cast<unsigned char*>(to);
    const auto* source = static_cast<const unsigned char*>(from);
    while (bytes--) {
        *target++ = *source++;
    }
    return to;
}

void* memmove(void* to, const void* from, size_t bytes) {
    auto* target = static_cast<unsigned char*>(to);
    const auto* source = static_cast<const unsigned char*>(from);
    if (target < source) {
        return memcpy(to, from, bytes);
    }
    while (bytes--) {
        target[bytes] = source[bytes];
    }
    return to;
}

void* memset(void* to, int value, size_t bytes) {
    auto* target = static_cast<unsigned char*>(to);
    while (bytes--) {
        *target++ = static_cast<unsigned char>(value);
    }
    return to;
}

int memcmp(const void* a, const void* b, size_t bytes) {
    const auto* left = static_cast<const unsigned char*>(a);
    const auto* right = static_cast<const unsigned char*>(b);
    for (; bytes; --bytes, ++left, ++right) {
        if (*left != *right) {
            return *left < *right ? -1 : 1;
        }
    }
    return 0;
}

}  // extern "C"

int main() {
    return WheelMain();
}
