// The pixel moves of the FLIC chunk decoders: the short-run copies and fills of
// engine/blit/pixel_moves.h (runs in FLIC data are mostly a few bytes long) and the word-run
// moves of the delta chunks.
#pragma once

#include <cstdint>
#include <cstring>

#include <windows.h>

#include "engine/blit/pixel_moves.h"

namespace flic {

using pixels::Block;
using pixels::CopyPixels;
using pixels::FillPixels;
using pixels::FillUnits;
using pixels::Load;
using pixels::Store;

// d[0, n) = pair[0], pair[1], pair[0], ...: whole pairs (the 16-bit cell as it lies in
// memory, repeated), then a last pair[0] when n is odd.
inline void FillPairs(BYTE* d, const BYTE* pair, LONG n) {
    const LONG even = n & ~LONG(1);
    const uint32_t cell = Load<uint16_t>(pair);
    if (even <= 8) {
        if (even >= 4) [[likely]] {
            const uint32_t half = cell * 0x00010001u;
            Store(d, half);
            Store(d + even - 4, half);
        } else if (even == 2) {
            Store(d, uint16_t(cell));
        }
    } else {
        FillUnits(d, uint64_t(cell) * 0x0001000100010001ull, even);
    }
    if (n & 1) {
        d[even] = pair[0];
    }
}

// The word-run moves of DELTA_FLC, whose lengths are whole words when no row end cuts them:
// CopyWords takes an even n >= 0, FillWords an even n >= 2.
inline void CopyWords(BYTE* d, const BYTE* s, LONG n) {
    if (n <= 8) {
        if (n >= 4) {
            const uint32_t a = Load<uint32_t>(s), b = Load<uint32_t>(s + n - 4);
            Store(d, a);
            Store(d + n - 4, b);
        } else if (n != 0) {
            Store(d, Load<uint16_t>(s));
        }
        return;
    }
    CopyPixels(d, s, n);
}

inline void FillWords(BYTE* d, const BYTE* pair, LONG n) {
    const uint32_t cell = Load<uint16_t>(pair);
    if (n <= 8) {
        if (n >= 4) [[likely]] {
            const uint32_t half = cell * 0x00010001u;
            Store(d, half);
            Store(d + n - 4, half);
        } else {
            Store(d, uint16_t(cell));
        }
        return;
    }
    FillUnits(d, uint64_t(cell) * 0x0001000100010001ull, n);
}

}  // namespace flic
