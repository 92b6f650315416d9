// The chunk decoders of the FLIC codec and the reader they share. Each decoder reads one
// chunk's data in place from the file window (refilling a disk file's window as it goes,
// never reading past the chunk's end or the end of the data) and writes 8-bit pixels into a
// canvas, never outside its width x height. Malformed data ends the chunk early; runs and
// skips that leave a row are clamped to it.
#pragma once

#include <cstring>

#include "engine/file/file.h"
#include "engine/flic/flic_pixels.h"

namespace flic {

// The part of a chunk's data that stands in the file window now: [p, end).
struct Span {
    const BYTE* p;
    const BYTE* end;
    LONG Left() const { return LONG(end - p); }
};

// A chunk's data, from the file's cursor up to file position `end` (not beyond the data).
class ChunkSource {
public:
    ChunkSource(mFile& file, LONG end) : file_(file), end_(end) {}

    // The bytes of the chunk that stand in the window at the cursor.
    Span Start() const;
    // Puts the cursor at p and refills the window so that at least `count` bytes (at most the
    // wrap-area size) stand there, when the chunk has them. Returns the new span.
    Span More(const BYTE* p, LONG count);
    // Consumes `count` bytes across refills, copying the first `room` of them to `out` (none
    // when room <= 0). False when the chunk ends first.
    bool TakeSlow(Span& s, BYTE* out, LONG count, LONG room);

private:
    mFile& file_;
    LONG end_;
};

// True when `count` bytes stand at s.p (count <= 4), refilling when the window ends first.
inline bool Need(Span& s, LONG count, ChunkSource& source) {
    if (s.end - s.p >= count) {
        return true;
    }
    s = source.More(s.p, count);
    return s.end - s.p >= count;
}

// Consumes `count` data bytes and copies as many of them as `room` allows to `out`.
inline bool Take(Span& s, BYTE* out, LONG count, LONG room, ChunkSource& source) {
    if (s.end - s.p >= count) {
        CopyPixels(out, s.p, count < room ? count : room);
        s.p += count;
        return true;
    }
    return source.TakeSlow(s, out, count, room);
}

// The picture the decoders write: displayed row r starts at topRow + r x pitch.
struct Canvas {
    BYTE* topRow;
    LONG pitch;
    LONG width;
    LONG height;
    BYTE* Row(LONG y) const { return topRow + ptrdiff_t(y) * pitch; }
};

// COLOR_256 (shift 0) and COLOR_64 (shift 2): packets of colour entries; entries past 255
// are consumed and dropped.
void DecodeColors(ChunkSource& source, RGBQUAD* colors, int shift);

// DELTA_FLC: the word-oriented line delta. Widens `changed`.
void DecodeDeltaFlc(ChunkSource& source, const Canvas& canvas, RECT& changed);

// DELTA_FLI: the byte-oriented line delta. Widens `changed`.
void DecodeDeltaFli(ChunkSource& source, const Canvas& canvas, RECT& changed);

// BLACK: every pixel 0. Sets `changed` to the whole frame.
void DecodeBlack(const Canvas& canvas, RECT& changed);

// BYTE_RUN: the run-length coded full frame. Sets `changed` to the whole frame.
void DecodeByteRun(ChunkSource& source, const Canvas& canvas, RECT& changed);

// LITERAL: the uncompressed full frame, row by row. Sets `changed` to the whole frame.
void DecodeLiteral(ChunkSource& source, const Canvas& canvas, RECT& changed);

}  // namespace flic
