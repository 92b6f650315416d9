// The pixel moves of the FLIC chunk decoders: copies and fills of short runs, written with
// unaligned 16-, 32- and 64-bit stores that never touch a byte outside [d, d + n). Runs in
// FLIC deltas are mostly a few bytes long, where a call to memcpy or memset costs more than
// the move itself; long runs go to them.
#pragma once

#include <cstdint>
#include <cstring>

#include <windows.h>

namespace flic {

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

// d[0, n) = s[0, n); the ranges do not overlap.
inline void CopyPixels(BYTE* d, const BYTE* s, LONG n) {
    if (n >= 8) {
        if (n > 16) {
            std::memcpy(d, s, size_t(n));
            return;
        }
        const uint64_t a = Load<uint64_t>(s), b = Load<uint64_t>(s + n - 8);
        Store(d, a);
        Store(d + n - 8, b);
    } else if (n >= 4) {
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
}

// d[0, n) = v.
inline void FillPixels(BYTE* d, BYTE v, LONG n) {
    if (n >= 8) {
        if (n > 16) {
            std::memset(d, v, size_t(n));
            return;
        }
        const uint64_t unit = uint64_t(v) * 0x0101010101010101ull;
        Store(d, unit);
        Store(d + n - 8, unit);
    } else if (n >= 4) {
        const uint32_t unit = uint32_t(v) * 0x01010101u;
        Store(d, unit);
        Store(d + n - 4, unit);
    } else if (n >= 2) {
        const uint16_t unit = uint16_t(v * 0x0101u);
        Store(d, unit);
        Store(d + n - 2, unit);
    } else if (n == 1) {
        d[0] = v;
    }
}

// d[0, n) = lo, hi, lo, hi, ...: the even part with whole pairs (overlapping stores keep the
// phase because they start at even offsets), then a last lo when n is odd.
inline void FillPairs(BYTE* d, BYTE lo, BYTE hi, LONG n) {
    const LONG even = n & ~LONG(1);
    const uint8_t pair[8] = {lo, hi, lo, hi, lo, hi, lo, hi};
    const uint64_t unit = Load<uint64_t>(pair);
    if (even >= 8) {
        LONG i = 0;
        for (; i + 8 <= even; i += 8) {
            Store(d + i, unit);
        }
        if (i < even) {
            Store(d + even - 8, unit);
        }
    } else if (even >= 4) {
        const uint32_t half = Load<uint32_t>(pair);
        Store(d, half);
        Store(d + even - 4, half);
    } else if (even == 2) {
        Store(d, Load<uint16_t>(pair));
    }
    if (n & 1) {
        d[even] = lo;
    }
}

}  // namespace flic
