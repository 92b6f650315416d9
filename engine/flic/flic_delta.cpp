// The line-delta chunk decoders: DELTA_FLC (word packets, skip and last-pixel words) and
// DELTA_FLI (byte packets from a first line). Both widen the changed rectangle by the lines
// and columns they touch.
#include <algorithm>
#include <cstdint>

#include "engine/flic/flic_chunks.h"
#include "engine/flic/flic_pixels.h"

#if defined(__GNUC__) && defined(__x86_64__)
#define VELMORA_FLIC_AVX512 1
#include <immintrin.h>
#define VELMORA_AVX512 __attribute__((target("avx512f,avx512bw,avx512vl,bmi2")))
#endif

namespace flic {
namespace {

inline LONG Le16(const BYTE* p) {
    return LONG(p[0]) | LONG(p[1]) << 8;
}
inline LONG S16(const BYTE* p) {
    return LONG(int16_t(uint16_t(p[0] | p[1] << 8)));
}

// The longest DELTA_FLC packet: two header bytes and 127 words.
constexpr LONG kLongestFlcPacket = 2 + 254;

// One DELTA_FLC packet near the end of the window or the chunk, every byte ensured first.
inline bool FlcPacketNearEnd(Span& s, ChunkSource& source, BYTE* row, LONG width, LONG& x,
                             LONG& lineLeft) {
    if (!Need(s, 2, source)) {
        return false;
    }
    const LONG skip = s.p[0];
    const LONG n = int8_t(s.p[1]);
    s.p += 2;
    lineLeft = x == 0 ? skip : lineLeft;
    x += skip;
    const LONG room = width - x;
    if (n >= 0) {
        if (!Take(s, room > 0 ? row + x : row, 2 * n, room, source)) {
            return false;
        }
        x += 2 * n;
        return true;
    }
    if (!Need(s, 2, source)) {
        return false;
    }
    if (room > 0) {
        FillPairs(row + x, s.p, std::min(-2 * n, room));
    }
    s.p += 2;
    x += -2 * n;
    return true;
}

// The packets of a line near the end of the window: false when the chunk's data ends first.
[[gnu::noinline]] bool FlcPacketsNearEnd(Span& s, ChunkSource& source, BYTE* row, LONG width,
                                         LONG packets, LONG& x, LONG& lineLeft) {
    for (; packets > 0; --packets) {
        if (!FlcPacketNearEnd(s, source, row, width, x, lineLeft)) {
            return false;
        }
    }
    return true;
}

// One DELTA_FLC packet whose bytes are all in the window: p moves past it, x by its columns.
// The callers keep p and x in locals of their own, so that they stay in registers.
[[gnu::always_inline]] inline void FlcPacket(const BYTE*& p, BYTE* row, ptrdiff_t width,
                                             ptrdiff_t& x) {
    const LONG n = int8_t(p[1]);
    x += p[0];
    if (n >= 0) {
        const ptrdiff_t bytes = 2 * n;
        if (x + bytes <= width) [[likely]] {
            CopyWords(row + x, p + 2, LONG(bytes));
        } else if (x < width) {
            CopyPixels(row + x, p + 2, LONG(width - x));
        }
        p += 2 + bytes;
        x += bytes;
    } else {
        const ptrdiff_t bytes = -2 * n;
        if (x + bytes <= width) [[likely]] {
            FillWords(row + x, p + 2, LONG(bytes));
        } else if (x < width) {
            FillPairs(row + x, p + 2, LONG(width - x));
        }
        p += 4;
        x += bytes;
    }
}

// Where a line's packets stand: the next packet, the write position, the packets left.
struct FlcRun {
    const BYTE* p;
    ptrdiff_t x;
    LONG packets;
};

#if VELMORA_FLIC_AVX512
// Whether the processor can run FlcPacketsAvx512.
bool WidePackets() {
    static const bool available =
        __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
        __builtin_cpu_supports("avx512vl") && __builtin_cpu_supports("bmi2");
    return available;
}

// FlcPacket for the packets up to `safe`, without branches on the packet's length: a packet of
// up to 32 bytes that ends inside the row is one masked store of either the next 32 data bytes
// or the packet's word repeated, which writes exactly the packet's bytes. Longer packets and
// those cut by the row's end take FlcPacket. Reading 32 data bytes is safe while p < safe.
VELMORA_AVX512 FlcRun FlcPacketsAvx512(FlcRun run, const BYTE* safe, BYTE* row, ptrdiff_t width) {
    const BYTE* p = run.p;
    ptrdiff_t x = run.x;
    LONG packets = run.packets;
    for (; packets > 0 && p < safe; --packets) {
        const LONG n = int8_t(p[1]);
        const ptrdiff_t at = x + p[0];
        const ptrdiff_t bytes = n >= 0 ? 2 * n : -2 * n;
        if (bytes > 32 || at + bytes > width) [[unlikely]] {
            FlcPacket(p, row, width, x);
            continue;
        }
        const __mmask32 mask = _bzhi_u32(0xFFFFFFFFu, unsigned(bytes));
        if (n >= 0) {
            _mm256_mask_storeu_epi8(row + at, mask,
                                    _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 2)));
            p += 2 + bytes;
        } else {
            _mm256_mask_storeu_epi8(row + at, mask,
                                    _mm256_set1_epi16(int16_t(Load<uint16_t>(p + 2))));
            p += 4;
        }
        x = at + bytes;
    }
    return FlcRun{p, x, packets};
}
#endif

// Where the packets of a span stop needing checks: a packet that starts before the returned
// address has all its bytes in the span, whatever its length (the address lies within
// [s.p, s.end]).
inline const BYTE* SafeEnd(const Span& s) {
    return s.end - s.p >= kLongestFlcPacket ? s.end - (kLongestFlcPacket - 1) : s.p;
}

// Whether the DELTA_FLC packet at p has all its bytes before end.
inline bool FlcPacketFits(const BYTE* p, const BYTE* end) {
    const ptrdiff_t left = end - p;
    if (left < 4) {
        return left >= 2 && int8_t(p[1]) == 0;
    }
    const LONG n = int8_t(p[1]);
    return left >= (n >= 0 ? 2 + 2 * n : 4);
}

// The packets of one DELTA_FLC line. Column skips move the write position; a count n >= 0
// copies n words, n < 0 repeats the next word -n times; writes stop at the row's end. Widens
// [left, right) by the line's columns. False when the chunk's data ends inside the line.
// Packets before `safe` need no check of the data; those after it are checked one by one,
// and the last ones of the window go through FlcPacketNearEnd, which refills it (and then
// moves `safe`). `kWide`: the processor runs FlcPacketsAvx512.
template <bool kWide>
inline bool FlcLine(Span& s, const BYTE*& safe, ChunkSource& source, BYTE* row, LONG width,
                    LONG packets, LONG& left, LONG& right) {
    const BYTE* p = s.p;
    const BYTE* const end = s.end;
    const BYTE* const fast = safe;
    ptrdiff_t x = 0;
    LONG lineLeft = 0;
    // The line's left edge is the skip of its first packet that moves the write position. On
    // the wide path that is the first packet unless it is an empty one; otherwise the packets
    // up to that one run one by one, and the rest without that bookkeeping.
    const bool wideFromFirst = kWide && packets > 0 && p < fast && (p[0] | p[1]) != 0;
    if (wideFromFirst) [[likely]] {
        lineLeft = p[0];
    } else {
        for (; packets > 0 && x == 0 && (p < fast || FlcPacketFits(p, end)); --packets) {
            lineLeft = p[0];
            FlcPacket(p, row, width, x);
        }
    }
    if (wideFromFirst || x != 0) [[likely]] {
#if VELMORA_FLIC_AVX512
        if constexpr (kWide) {
            const FlcRun run = FlcPacketsAvx512(FlcRun{p, x, packets}, fast, row, width);
            p = run.p;
            x = run.x;
            packets = run.packets;
        }
#endif
        for (; packets > 0 && (p < fast || FlcPacketFits(p, end)); --packets) {
            FlcPacket(p, row, width, x);
        }
    }
    bool complete = true;
    LONG reached = LONG(x);
    if (packets > 0) [[unlikely]] {  // at the end of the window
        Span rest{p, end};           // a copy, so that s itself can stay in registers
        complete = FlcPacketsNearEnd(rest, source, row, width, packets, reached, lineLeft);
        p = rest.p;
        s.end = rest.end;
        safe = SafeEnd(rest);
    }
    s.p = p;
    left = std::min(left, lineLeft);
    right = std::max(right, reached);
    return complete;
}

// The packets of one DELTA_FLI line: skip, then n > 0 copies n bytes, n < 0 repeats the next
// byte -n times, and n = 0 does nothing and reads no further byte. A null row (a line above
// the frame) consumes its packets and writes nothing.
inline bool FliLine(Span& s, ChunkSource& source, BYTE* row, LONG width, LONG packets,
                    LONG& right) {
    const BYTE* p = s.p;
    const BYTE* end = s.end;
    LONG x = 0;
    bool complete = true;
    for (; packets > 0; --packets) {
        if (end - p < 2) {
            s = Span{p, end};
            if (!Need(s, 2, source)) {
                complete = false;
                break;
            }
            p = s.p;
            end = s.end;
        }
        x += p[0];
        const LONG n = int8_t(p[1]);
        p += 2;
        if (n > 0) {
            if (end - p >= n && x + n <= width) {
                CopyPixels(row + x, p, n);
                p += n;
            } else {
                s = Span{p, end};
                const LONG room = width - x;
                if (!Take(s, room > 0 ? row + x : row, n, room, source)) {
                    complete = false;
                    break;
                }
                p = s.p;
                end = s.end;
            }
            x += n;
        } else if (n < 0) {
            if (end - p < 1) {
                s = Span{p, end};
                if (!Need(s, 1, source)) {
                    complete = false;
                    break;
                }
                p = s.p;
                end = s.end;
            }
            if (x - n <= width) {
                FillPixels(row + x, p[0], -n);
            } else if (x < width) {
                FillPixels(row + x, p[0], width - x);
            }
            p += 1;
            x += -n;
        }
    }
    if (complete) {
        s = Span{p, end};
    }
    right = std::max(right, x);
    return complete;
}

}  // namespace

void DecodeDeltaFlc(ChunkSource& source, const Canvas& canvas, RECT& changed) {
    Span s = source.Start();
    if (!Need(s, 2, source)) {
        return;
    }
    LONG lines = Le16(s.p);
    s.p += 2;
    BYTE* const top = canvas.topRow;
    const ptrdiff_t pitch = canvas.pitch;
    const LONG width = canvas.width;
    const LONG height = canvas.height;
    LONG left = changed.left;
    LONG right = changed.right;
    LONG row = 0;
    LONG firstSkip = 0;
    LONG extent = lines;
    bool firstWord = true;
#if VELMORA_FLIC_AVX512
    const bool wide = WidePackets();
#else
    const bool wide = false;
#endif
    const BYTE* safe = SafeEnd(s);
    while (lines > 0) {
        if (s.end - s.p < 2) [[unlikely]] {
            if (!Need(s, 2, source)) {
                break;
            }
            safe = SafeEnd(s);
        }
        const LONG word = S16(s.p);
        s.p += 2;
        if (word < 0) [[unlikely]] {
            const bool wasFirst = firstWord;
            firstWord = false;
            if ((word & 0xC000) == 0xC000) {  // skip -word lines
                row += -word;
                extent += -word;
                if (wasFirst) {
                    firstSkip = -word;
                }
                if (row >= height) {
                    break;  // nothing below the frame is drawn: this also keeps row and
                            // extent within height + 16,384, however many skips a damaged
                            // chunk holds
                }
                continue;
            }
            // The low byte goes to the row's last pixel.
            if (row >= 0 && row < height) {
                top[row * pitch + width - 1] = BYTE(word);
            }
            right = std::max(right, width);
            continue;
        }
        firstWord = false;
        if (row >= height) {
            break;  // lines below the frame end the chunk
        }
        BYTE* const line = top + row * pitch;
        if (!(wide ? FlcLine<true>(s, safe, source, line, width, word, left, right)
                   : FlcLine<false>(s, safe, source, line, width, word, left, right))) {
            break;
        }
        ++row;
        --lines;
    }
    changed.left = left;
    changed.right = right;
    changed.top = std::min(changed.top, firstSkip);
    changed.bottom = std::max(changed.bottom, extent);
}

void DecodeDeltaFli(ChunkSource& source, const Canvas& canvas, RECT& changed) {
    Span s = source.Start();
    if (!Need(s, 4, source)) {
        return;
    }
    const LONG first = S16(s.p);
    const LONG count = S16(s.p + 2);
    s.p += 4;
    changed.top = std::min(changed.top, first);
    changed.bottom = std::max(changed.bottom, first + count);
    BYTE* const top = canvas.topRow;
    const ptrdiff_t pitch = canvas.pitch;
    const LONG width = canvas.width;
    LONG left = changed.left;
    LONG right = changed.right;
    LONG row = first;
    for (LONG i = 0; i < count && row < canvas.height; ++i, ++row) {
        if (!Need(s, 1, source)) {
            break;
        }
        const LONG packets = s.p[0];
        s.p += 1;
        if (packets > 0 && Need(s, 1, source)) {
            left = std::min(left, LONG(s.p[0]));  // the first packet's skip
        }
        const bool inFrame = row >= 0;
        if (!FliLine(s, source, inFrame ? top + row * pitch : nullptr, inFrame ? width : 0, packets,
                     right)) {
            break;
        }
    }
    changed.left = left;
    changed.right = right;
}

}  // namespace flic
