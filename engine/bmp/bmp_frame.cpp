// mImageBMP::ReadFrame: the visible rows of the file drawn into the target, straight (same
// depth), through the row conversion (other depths) or from a decoded run-length picture.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "engine/bmp/image_bmp.h"
#include "engine/image/dib_rle.h"
#include "engine/image/global_buffer.h"
#include "engine/object/memory_routines.h"

namespace {

bool ConvertedDepth(LONG bits) {
    return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24;
}

}  // namespace

LONG mImageBMP::ReadFrame(LONG x, LONG y, const RECT* clip) {
    if (imageInfo->format != kFormatBMP && ReadHeader() == 0) {
        return -1;
    }
    if (!target) {
        Error(kClassImageBMP, kErrBitmap);
        return -1;
    }
    FrameSpan span;
    if (!VisibleSpan(x, y, clip, &span)) {
        return 0;  // also every picture stored from the top (negative height)
    }
    const LONG bits = frameInfo->bitsPerPixel;
    const bool eightBitTarget = targetInfo->bitsPerPixel == 8 && targetInfo->planes == 1;
    if (compression != kBmpUncompressed) {
        return eightBitTarget ? DrawRunLength(x, y, span) : 0;
    }
    if (bits == targetInfo->bitsPerPixel && targetInfo->planes == 1 && bits % 8 == 0) {
        return DrawRows(x, y, span);
    }
    // The conversion makes 8-bit indices only.
    return eightBitTarget && ConvertedDepth(bits) ? DrawConverted(x, y, span) : 0;
}

// Moves the file to byteOffset within file row `row` (counted from the bottom). A failed seek
// has been reported by the file.
bool mImageBMP::SeekRow(LONG row, LONG byteOffset) {
    const int64_t position = int64_t(dataOffset) + int64_t(row) * rowBytes + byteOffset;
    return Seek(LONG(position), SEEK_SET) >= 0;
}

// A row the file does not hold whole ends the frame.
LONG mImageBMP::RowFailed() {
    Error(kClassImageBMP, kErrFileRead);
    return -1;
}

// Same depth: the visible bytes of each row go from the file window into the target row. The
// rows are read in file order, from the bottom of the visible part up.
LONG mImageBMP::DrawRows(LONG x, LONG y, const FrameSpan& span) {
    const LONG pixelBytes = frameInfo->bitsPerPixel / 8;
    const LONG count = (span.ex - span.sx) * pixelBytes;
    if (DrawRowsInWindow(x, y, span, pixelBytes)) {
        return 0;
    }
    for (LONG r = span.ey - 1; r >= span.sy; --r) {
        if (!SeekRow(frameInfo->height - 1 - r, span.sx * pixelBytes)) {
            return -1;
        }
        BYTE* out = TargetPixel(0, y + r) + ptrdiff_t(x + span.sx) * pixelBytes;
        if (ValidBytes() >= count) {
            std::memcpy(out, state->cursor, size_t(count));  // straight from the window
            state->cursor += count;
        } else if (Read(out, count) != count) {
            return RowFailed();
        }
    }
    SyncPosition();
    return 0;
}

// When the window holds all the visible rows (a memory block always does), they are copied
// from it without a seek per row; false when it does not.
bool mImageBMP::DrawRowsInWindow(LONG x, LONG y, const FrameSpan& span, LONG pixelBytes) {
    const LONG count = (span.ex - span.sx) * pixelBytes;
    const int64_t first = int64_t(dataOffset) + int64_t(frameInfo->height - span.ey) * rowBytes +
                          int64_t(span.sx) * pixelBytes;
    const int64_t end = first + int64_t(span.ey - 1 - span.sy) * rowBytes + count;
    const int64_t windowEnd = state->windowPosition + (state->windowEnd - state->windowStart);
    if (first < state->windowPosition || end > windowEnd) {
        return false;
    }
    const BYTE* lowest = state->windowStart + (first - state->windowPosition);
    for (LONG r = span.ey - 1; r >= span.sy; --r) {
        const BYTE* row = lowest + ptrdiff_t(span.ey - 1 - r) * rowBytes;
        std::memcpy(TargetPixel(0, y + r) + ptrdiff_t(x + span.sx) * pixelBytes, row,
                    size_t(count));
    }
    state->cursor = state->windowStart + (end - state->windowPosition);
    SyncPosition();
    return true;
}

// Other depths: each row's bytes from the one holding pixel sx to the one holding pixel
// ex - 1 into a row buffer, then turned into 8-bit indices.
LONG mImageBMP::DrawConverted(LONG x, LONG y, const FrameSpan& span) {
    const int64_t bits = frameInfo->bitsPerPixel;
    const LONG first = LONG(span.sx * bits / 8);
    const LONG last = LONG((span.ex * bits + 7) / 8);
    GlobalBuffer row(rowBytes);
    if (!row.bytes()) {
        Error(kClassImageBMP, kErrOutOfMemory);
        return -1;
    }
    BuildConversionTable();
    LONG result = 0;
    for (LONG r = span.ey - 1; r >= span.sy && result == 0; --r) {
        if (!SeekRow(frameInfo->height - 1 - r, first)) {
            result = -1;
        } else if (Read(row.bytes() + first, last - first) != last - first) {
            result = RowFailed();
        } else {
            ConvertRow(row.bytes(), TargetPixel(x + span.sx, y + r), span.ex - span.sx, rowBytes,
                       span.sx);
        }
    }
    FreeConversionTable();
    return result;
}

// Run-length pictures: the rows from the bottom up to the top visible row are decoded into a
// zero-filled buffer (pixels the data skips keep index 0), then the visible part is copied.
// A damaged stream draws what it decoded.
LONG mImageBMP::DrawRunLength(LONG x, LONG y, const FrameSpan& span) {
    const LONG width = frameInfo->width;
    const LONG rows = frameInfo->height - span.sy;  // buffer row 0 is picture row sy
    GlobalBuffer pixels(int64_t(width) * rows);
    if (!pixels.bytes()) {
        Error(kClassImageBMP, kErrOutOfMemory);
        return -1;
    }
    if (Seek(dataOffset, SEEK_SET) < 0) {
        return -1;
    }
    // The encoded data runs to the image size when the header gives one, else to the end.
    const LONG available = std::max<LONG>(state->size - dataOffset, 0);
    LONG size = imageSize > 0 ? std::min(imageSize, available) : available;
    const BYTE* data = state->cursor;
    GlobalBuffer copy(ValidBytes() >= size ? 0 : size);
    if (ValidBytes() < size) {
        if (!copy.bytes()) {
            Error(kClassImageBMP, kErrOutOfMemory);
            return -1;
        }
        size = std::max<LONG>(Read(copy.bytes(), size), 0);
        data = copy.bytes();
    }
    const DibRleTarget picture{pixels.bytes() + ptrdiff_t(rows - 1) * width, -ptrdiff_t(width),
                               width, rows};
    DecodeDibRle(data, size_t(size), frameInfo->bitsPerPixel, picture);
    for (LONG r = span.sy; r < span.ey; ++r) {
        CopyBytes(TargetPixel(x + span.sx, y + r),
                  pixels.bytes() + ptrdiff_t(r - span.sy) * width + span.sx, span.ex - span.sx);
    }
    return 0;
}
