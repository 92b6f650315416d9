// The line-delta chunk decoders: DELTA_FLC (word packets, skip and last-pixel words) and
// DELTA_FLI (byte packets from a first line). Both widen the changed rectangle by the lines
// and columns they touch.
#include <algorithm>
#include <cstdint>

#include "engine/flic/flic_chunks.h"
#include "engine/flic/flic_pixels.h"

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

// The packets of one DELTA_FLC line. Column skips move the write position; a count n >= 0
// copies n words, n < 0 repeats the next word -n times; writes stop at the row's end. Widens
// [left, right) by the line's columns. False when the chunk's data ends inside the line.
// While a whole packet of any size fits in the window the data needs no further checks.
inline bool FlcLine(Span& s, ChunkSource& source, BYTE* row, LONG width, LONG packets, LONG& left,
                    LONG& right) {
    LONG x = 0;
    LONG lineLeft = 0;
    bool complete = true;
    // The packets up to the first one that moves the write position give the line's left
    // edge; the rest run without that bookkeeping.
    for (; packets > 0 && x == 0; --packets) {
        if (!FlcPacketNearEnd(s, source, row, width, x, lineLeft)) {
            complete = false;
            packets = 0;
        }
    }
    const BYTE* p = s.p;
    const BYTE* const end = s.end;
    // p < safe leaves room for the longest packet (safe stays within [p, end]).
    const BYTE* const safe = end - p >= kLongestFlcPacket ? end - (kLongestFlcPacket - 1) : p;
    for (; packets > 0 && p < safe; --packets) {
        const LONG n = int8_t(p[1]);
        x += p[0];
        p += 2;
        if (n >= 0) {
            const LONG bytes = 2 * n;
            if (x + bytes <= width) [[likely]] {
                CopyWords(row + x, p, bytes);
            } else if (x < width) {
                CopyPixels(row + x, p, width - x);
            }
            p += bytes;
            x += bytes;
        } else {
            const LONG bytes = -2 * n;
            if (x + bytes <= width) [[likely]] {
                FillWords(row + x, p, bytes);
            } else if (x < width) {
                FillPairs(row + x, p, width - x);
            }
            p += 2;
            x += bytes;
        }
    }
    s.p = p;
    for (; packets > 0; --packets) {
        if (!FlcPacketNearEnd(s, source, row, width, x, lineLeft)) {
            complete = false;
            break;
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
            if (row >= height) {
                break;  // nothing below the frame is drawn: this also keeps row and extent
                        // within height + 16,384, however many skips a damaged chunk holds
            }
            continue;
        }
        if ((word & 0xC000) == 0x8000) {  // the low byte goes to the row's last pixel
            if (row >= 0 && row < height) {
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
        if (!FliLine(s, source, inFrame ? top + row * pitch : nullptr, inFrame ? width : 0, packets,
                     right)) {
            break;
        }
    }
    changed.left = left;
    changed.right = right;
}

}  // namespace flic
