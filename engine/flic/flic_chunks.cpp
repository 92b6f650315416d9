// The colour and full-frame chunk decoders: COLOR_256 / COLOR_64, BLACK, BYTE_RUN, LITERAL.
#include <cstdint>

#include "engine/flic/flic_chunks.h"
#include "engine/flic/flic_pixels.h"

namespace flic {
namespace {

inline LONG Le16(const BYTE* p) {
    return LONG(p[0]) | LONG(p[1]) << 8;
}

inline void WholeFrame(const Canvas& canvas, RECT& changed) {
    changed = RECT{0, 0, canvas.width, canvas.height};
}

// A colour component: 8 bits as stored, or 6 bits scaled by 4 (so 63 gives 252); stored
// pictures and callers rely on exactly this rule.
inline BYTE Component(BYTE value, int shift) {
    return BYTE(value << shift);
}

// One colour packet: `count` entries of red, green, blue from `index` on.
inline bool ColorPacket(Span& s, ChunkSource& source, RGBQUAD* colors, LONG index, LONG count,
                        int shift) {
    for (; count > 0; --count, ++index) {
        if (!Need(s, 3, source)) {
            return false;
        }
        if (index < 256) {
            colors[index] = RGBQUAD{Component(s.p[2], shift), Component(s.p[1], shift),
                                    Component(s.p[0], shift), 0};
        }
        s.p += 3;
    }
    return true;
}

// One BYTE_RUN row: n >= 0 repeats the next byte n times, n < 0 copies -n bytes; runs that
// leave the row are cut at its end.
inline bool ByteRunRow(Span& s, ChunkSource& source, BYTE* row, LONG width) {
    const BYTE* p = s.p;
    const BYTE* end = s.end;
    LONG x = 0;
    while (x < width) {
        if (end - p < 2) {
            s = Span{p, end};
            if (!Need(s, 2, source)) {
                return false;
            }
            p = s.p;
            end = s.end;
        }
        const LONG n = int8_t(p[0]);
        const LONG room = width - x;
        if (n >= 0) {
            FillPixels(row + x, p[1], n < room ? n : room);
            p += 2;
            x += n;
        } else if (end - p > -n && -n <= room) {
            CopyPixels(row + x, p + 1, -n);
            p += 1 - n;
            x += -n;
        } else {
            s = Span{p + 1, end};
            if (!Take(s, row + x, -n, room, source)) {
                return false;
            }
            p = s.p;
            end = s.end;
            x += -n;
        }
    }
    s = Span{p, end};
    return true;
}

}  // namespace

void DecodeColors(ChunkSource& source, RGBQUAD* colors, int shift) {
    Span s = source.Start();
    if (!Need(s, 2, source)) {
        return;
    }
    LONG packets = Le16(s.p);
    s.p += 2;
    LONG index = 0;
    for (; packets > 0; --packets) {
        if (!Need(s, 2, source)) {
            return;
        }
        index += s.p[0];
        const LONG count = s.p[1] != 0 ? s.p[1] : 256;
        s.p += 2;
        if (!ColorPacket(s, source, colors, index, count, shift)) {
            return;
        }
        index += count;
    }
}

void DecodeBlack(const Canvas& canvas, RECT& changed) {
    WholeFrame(canvas, changed);
    for (LONG y = 0; y < canvas.height; ++y) {
        std::memset(canvas.Row(y), 0, size_t(canvas.width));
    }
}

void DecodeByteRun(ChunkSource& source, const Canvas& canvas, RECT& changed) {
    WholeFrame(canvas, changed);
    Span s = source.Start();
    for (LONG y = 0; y < canvas.height; ++y) {
        if (!Need(s, 1, source)) {
            return;
        }
        s.p += 1;  // the row's packet count: rows are decoded by their width instead
        if (!ByteRunRow(s, source, canvas.Row(y), canvas.width)) {
            return;
        }
    }
}

void DecodeLiteral(ChunkSource& source, const Canvas& canvas, RECT& changed) {
    WholeFrame(canvas, changed);
    Span s = source.Start();
    for (LONG y = 0; y < canvas.height; ++y) {
        if (!Take(s, canvas.Row(y), canvas.width, canvas.width, source)) {
            return;
        }
    }
}

}  // namespace flic
