// The line-delta chunk decoders: DELTA_FLC (word packets, skip and last-pixel words) and
// DELTA_FLI (byte packets from a first line). Both widen the changed rectangle by the lines
// and columns they touch.
#include <algorithm>
#include <cstdint>

#include "engine/flic/flic_chunks.h"

namespace flic {
namespace {

inline LONG Le16(const BYTE* p) { return LONG(p[0]) | LONG(p[1]) << 8; }
inline LONG S16(const BYTE* p) { return LONG(int16_t(uint16_t(p[0] | p[1] << 8))); }

// Writes `bytes` bytes alternating lo, hi, beginning with lo.
inline void FillPairs(BYTE* d, BYTE lo, BYTE hi, LONG bytes) {
    if (bytes >= 8) {
        const BYTE pattern[8] = {lo, hi, lo, hi, lo, hi, lo, hi};
        uint64_t unit;
        std::memcpy(&unit, pattern, sizeof unit);
        do {
            std::memcpy(d, &unit, sizeof unit);
            d += 8;
            bytes -= 8;
        } while (bytes >= 8);
    }
    for (; bytes >= 2; bytes -= 2, d += 2) {
        d[0] = lo;
        d[1] = hi;
    }
    if (bytes != 0) {
        d[0] = lo;
    }
}

// The packets of one DELTA_FLC line. Column skips move the write position; a count n >= 0
// copies n words, n < 0 repeats the next word -n times; writes stop at the row's end. Widens
// [left, right) by the line's columns. False when the chunk's data ends inside the line.
inline bool FlcLine(Span& s, ChunkSource& source, BYTE* row, LONG width, LONG packets,
                    LONG& left, LONG& right) {
    LONG x = 0;
    LONG lineLeft = 0;
    bool complete = true;
    for (; packets > 0; --packets) {
        if (!Need(s, 2, source)) {
            complete = false;
            break;
        }
        const LONG skip = s.p[0];
        const LONG n = int8_t(s.p[1]);
        s.p += 2;
        if (x == 0) {
            lineLeft = skip;
        }
        x += skip;
        const LONG room = width - x;
        if (n >= 0) {
            if (!Take(s, room > 0 ? row + x : row, 2 * n, room, source)) {
                complete = false;
                break;
            }
            x += 2 * n;
        } else {
            if (!Need(s, 2, source)) {
                complete = false;
                break;
            }
            if (room > 0) {
                FillPairs(row + x, s.p[0], s.p[1], std::min(-2 * n, room));
            }
            s.p += 2;
            x += -2 * n;
        }
    }
    left = std::min(left, lineLeft);
    right = std::max(right, x);
    return complete;
}

// The packets of one DELTA_FLI line: skip, then n > 0 copies n bytes, n < 0 repeats the next
// byte -n times, and n = 0 does nothing and reads no further byte. A null row (a line above
// the frame) consumes its packets and writes nothing.
inline bool FliLine(Span& s, ChunkSource& source, BYTE* row, LONG width, LONG packets,
                    LONG& right) {
    LONG x = 0;
    bool complete = true;
    for (; packets > 0; --packets) {
        if (!Need(s, 2, source)) {
            complete = false;
            break;
        }
        x += s.p[0];
        const LONG n = int8_t(s.p[1]);
        s.p += 2;
        const LONG room = width - x;
        if (n > 0) {
            if (!Take(s, room > 0 ? row + x : row, n, room, source)) {
                complete = false;
                break;
            }
            x += n;
        } else if (n < 0) {
            if (!Need(s, 1, source)) {
                complete = false;
                break;
            }
            if (room > 0) {
                std::memset(row + x, s.p[0], size_t(std::min(-n, room)));
            }
            s.p += 1;
            x += -n;
        }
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
    while (lines > 0 && Need(s, 2, source)) {
        const LONG word = S16(s.p);
        s.p += 2;
        const bool wasFirst = firstWord;
        firstWord = false;
        if ((word & 0xC000) == 0xC000) {  // skip -word lines
            row += -word;
            extent += -word;
            if (wasFirst) {
                firstSkip = -word;
            }
            continue;
        }
        if ((word & 0xC000) == 0x8000) {  // the low byte goes to the row's last pixel
            if (row < height) {
                top[row * pitch + width - 1] = BYTE(word);
            }
            right = std::max(right, width);
            continue;
        }
        if (row >= height) {
            break;  // lines below the frame end the chunk
        }
        if (!FlcLine(s, source, top + row * pitch, width, word, left, right)) {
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
        if (!FliLine(s, source, inFrame ? top + row * pitch : nullptr, inFrame ? width : 0,
                     packets, right)) {
            break;
        }
    }
    changed.left = left;
    changed.right = right;
}

}  // namespace flic
