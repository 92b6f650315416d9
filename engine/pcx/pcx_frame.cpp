// mImagePCX::ReadFrame: scan lines decoded from the file window, straight into the target
// (same depth) or through a line buffer and the row conversion.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "engine/image/global_buffer.h"
#include "engine/object/memory_routines.h"
#include "engine/pcx/image_pcx.h"

namespace {

constexpr BYTE kRunFlags = 0xC0;  // a byte with both top bits set is a run of byte & 0x3F
constexpr BYTE kRunCount = 0x3F;

}  // namespace

LONG mImagePCX::ReadFrame(LONG x, LONG y, const RECT* clip) {
    if (imageInfo->format != kFormatPCX && ReadHeader() == 0) {
        return -1;
    }
    return DrawPicture(x, y, clip);
}

LONG mImagePCX::DrawPicture(LONG x, LONG y, const RECT* clip) {
    if (!target) {
        Error(kClassImagePCX, kErrBitmap);
        return -1;
    }
    FrameSpan span;
    if (!VisibleSpan(x, y, clip, &span)) {
        return 0;
    }
    const LONG bits = frameInfo->bitsPerPixel;
    const bool sameDepth = bits == targetInfo->bitsPerPixel && bits % 8 == 0 &&
                           frameInfo->planes == targetInfo->planes;
    if (!sameDepth && (targetInfo->bitsPerPixel != 8 || targetInfo->planes != 1)) {
        return 0;  // the conversion makes 8-bit indices only
    }
    if (Seek(dataStart, SEEK_SET) < 0) {
        return -1;
    }
    LONG result = 0;
    if (SkipLines(span.sy)) {  // else the data ended above the visible part
        if (sameDepth) {
            DrawSameDepth(x, y, span);
        } else {
            result = DrawConverted(x, y, span);
        }
    }
    SyncPosition();
    return result;
}

// Same depth: the visible bytes of each line go from the file window into the target row.
void mImagePCX::DrawSameDepth(LONG x, LONG y, const FrameSpan& span) {
    const LONG pixelBytes = frameInfo->bitsPerPixel / 8;
    for (LONG r = span.sy; r < span.ey; ++r) {
        BYTE* out = TargetPixel(0, y + r) + ptrdiff_t(x + span.sx) * pixelBytes;
        if (!DecodeLine(PcxLineSpan{out, span.sx * pixelBytes, span.ex * pixelBytes})) {
            return;  // the data ended: the lines not decoded stay as they were
        }
    }
}

// Other depths: each visible line whole into a line buffer, then into 8-bit indices.
LONG mImagePCX::DrawConverted(LONG x, LONG y, const FrameSpan& span) {
    GlobalBuffer line(lineBytes);
    if (!line.bytes()) {
        Error(kClassImagePCX, kErrOutOfMemory);
        return -1;
    }
    BuildConversionTable();
    for (LONG r = span.sy; r < span.ey; ++r) {
        if (!DecodeLine(PcxLineSpan{line.bytes(), 0, lineBytes})) {
            break;  // the data ended: the lines not decoded stay as they were
        }
        ConvertRow(line.bytes(), TargetPixel(x + span.sx, y + r), span.ex - span.sx, bytesPerPlane,
                   span.sx);
    }
    FreeConversionTable();
    return 0;
}

bool mImagePCX::SkipLines(LONG count) {
    for (LONG i = 0; i < count; ++i) {
        if (!DecodeLine(PcxLineSpan{nullptr, 0, 0})) {
            return false;
        }
    }
    return true;
}

// Runs and literal stretches up to this length are moved inline: they are the common ones,
// and shorter than a call to the block routines is worth.
constexpr LONG kShortMove = 16;

// Puts the bytes at..at + count - 1 of the line, found at `source`, where the span wants them.
inline void StoreBytes(const PcxLineSpan& line, LONG at, const BYTE* source, LONG count) {
    const LONG first = std::max(at, line.from);
    const LONG last = std::min(at + count, line.to);
    if (first >= last) {
        return;
    }
    BYTE* out = line.out + (first - line.from);
    source += first - at;
    if (last - first > kShortMove) {
        CopyBytes(out, source, last - first);
        return;
    }
    for (LONG i = 0; i < last - first; ++i) {
        out[i] = source[i];
    }
}

// Puts count copies of value at..at + count - 1 of the line where the span wants them.
inline void FillSpan(const PcxLineSpan& line, LONG at, BYTE value, LONG count) {
    const LONG first = std::max(at, line.from);
    const LONG last = std::min(at + count, line.to);
    if (first >= last) {
        return;
    }
    BYTE* out = line.out + (first - line.from);
    if (last - first > kShortMove) {
        FillBytes(out, value, DWORD(last - first));
        return;
    }
    for (LONG i = 0; i < last - first; ++i) {
        out[i] = value;
    }
}

// The end of the literal bytes (below 0xC0) from p, looking no further than limit; eight bytes
// at a time where they fit: a byte is a run code when its two top bits are both set.
inline const BYTE* LiteralsEnd(const BYTE* p, const BYTE* limit) {
    constexpr uint64_t kTopBits = 0x8080808080808080ull;
    while (limit - p >= 8) {
        uint64_t word;
        std::memcpy(&word, p, sizeof word);
        if (word & (word << 1) & kTopBits) {
            break;
        }
        p += 8;
    }
    while (p < limit && *p < kRunFlags) {
        ++p;
    }
    return p;
}

// Decodes one scan line of lineBytes bytes at the file's cursor, storing the bytes of the
// line's span. A run that goes past the end of the line is cut there. False when the data
// ended before the line did (a run whose value byte is missing produces nothing).
bool mImagePCX::DecodeLine(const PcxLineSpan& line) {
    BYTE* p = state->cursor;
    const BYTE* end = state->windowEnd;
    LONG produced = 0;
    while (produced < lineBytes) {
        if (end - p < 2) {
            state->cursor = p;
            EnsureBytes(2);  // keeps the unread byte in front of the next bytes
            p = state->cursor;
            end = state->windowEnd;
            if (p == end || (end - p < 2 && *p >= kRunFlags)) {
                state->cursor = state->windowEnd;
                return false;
            }
        }
        if (*p < kRunFlags) {
            const LONG room = std::min(LONG(end - p), lineBytes - produced);
            BYTE* literalsEnd = const_cast<BYTE*>(LiteralsEnd(p, p + room));
            StoreBytes(line, produced, p, LONG(literalsEnd - p));
            produced += LONG(literalsEnd - p);
            p = literalsEnd;
            continue;
        }
        const LONG count = p[0] & kRunCount;
        FillSpan(line, produced, p[1], count);
        produced += count;
        p += 2;
    }
    state->cursor = p;
    return true;
}
