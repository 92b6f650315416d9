// Copies and fills of short runs of 8-bit pixels, written with unaligned stores of up to 16
// bytes that never touch a byte outside [d, d + n). For runs of a few bytes up to a sprite's
// row, a call to memcpy or memset (or the string instructions a compiler puts in their place)
// costs more than the move itself; longer runs go to the C library.
#pragma once

#include <cstdint>
#include <cstring>

#include <windows.h>

namespace pixels {

template <class T>
inline T Load(const BYTE* p) {
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

template <class T>
inline void Store(BYTE* p, T v) {
    std::memcpy(p, &v, sizeof v);
}

// Sixteen bytes moved as one unit.
struct Block {
    uint64_t a, b;
};

// d[0, n) = s[0, n); the ranges do not overlap. Short runs are tested first: they are the
// common ones.
inline void CopyPixels(BYTE* d, const BYTE* s, LONG n) {
    if (n <= 8) {
        if (n >= 4) {
            const uint32_t a = Load<uint32_t>(s), b = Load<uint32_t>(s + n - 4);
            Store(d, a);
            Store(d + n - 4, b);
        } else if (n >= 2) {
            const uint16_t a = Load<uint16_t>(s), b = Load<uint16_t>(s + n - 2);
            Store(d, a);
            Store(d + n - 2, b);
        } else if (n == 1) {
            d[0] = s[0];
        }
    } else if (n <= 16) {
        const uint64_t a = Load<uint64_t>(s), b = Load<uint64_t>(s + n - 8);
        Store(d, a);
        Store(d + n - 8, b);
    } else if (n <= 256) {
        LONG i = 0;
        for (; i + 16 <= n; i += 16) {
            Store(d + i, Load<Block>(s + i));
        }
        if (i < n) {
            Store(d + n - 16, Load<Block>(s + n - 16));
        }
    } else {
        std::memcpy(d, s, size_t(n));
    }
}

// d[0, n) filled with a 64-bit unit whose 8 bytes repeat with period 1 or 2, so that a store
// at any even offset keeps the pattern; n is even, or any length for period 1.
inline void FillUnits(BYTE* d, uint64_t unit, LONG n) {
    if (n <= 8) {
        if (n >= 4) {
            Store(d, uint32_t(unit));
            Store(d + n - 4, uint32_t(unit));
        } else if (n >= 2) {
            Store(d, uint16_t(unit));
            Store(d + n - 2, uint16_t(unit));
        } else if (n == 1) {
            d[0] = BYTE(unit);
        }
        return;
    }
    LONG i = 0;
    if (n >= 16) {
        const Block block{unit, unit};
        for (; i + 16 <= n; i += 16) {
            Store(d + i, block);
        }
    }
    if (i + 8 <= n) {
        Store(d + i, unit);
        i += 8;
    }
    if (i < n) {
        Store(d + n - 8, unit);
    }
}

// d[0, n) = v.
inline void FillPixels(BYTE* d, BYTE v, LONG n) {
    FillUnits(d, uint64_t(v) * 0x0101010101010101ull, n);
}

}  // namespace pixels
