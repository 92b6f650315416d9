// mImagePCX::ReadFrame: scan lines decoded from the file window, straight into the target
// (same depth) or through a line buffer and the row conversion.
#include <algorithm>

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
    if (!SkipLines(span.sy)) {
        // The data ended above the visible part: nothing to draw.
    } else if (sameDepth) {
        DrawSameDepth(x, y, span);
    } else {
        result = DrawConverted(x, y, span);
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
        const BYTE code = *p++;
        if (code < kRunFlags) {
            if (produced >= line.from && produced < line.to) {
                line.out[produced - line.from] = code;
            }
            ++produced;
            continue;
        }
        const LONG count = code & kRunCount;
        const BYTE value = *p++;
        const LONG first = std::max(produced, line.from);
        const LONG last = std::min(produced + count, line.to);
        if (first < last) {
            FillBytes(line.out + (first - line.from), value, DWORD(last - first));
        }
        produced += count;
    }
    state->cursor = p;
    return true;
}
