// AviWriter and the AVI stream formats.
#include "testing/avi_writer.h"

#include <algorithm>

namespace fixtures {

// Writes an AVI file front to back through a RiffWriter, and makes the stream formats and RLE8
// data that go into it. The constructor writes the headers and leaves the "movi" list open, so
// later chunks and "rec " groups land inside it while Chunk collects index entries. Bytes closes
// that list and adds the index, so it is called once, directly or through Save, after each
// BeginRec has had its EndRec. For pictures, EncodeRle8 goes row by row through EncodeRow, which
// hands the pixels to be written to EncodeSpan.
AviWriter::AviWriter(const AviMain& main, std::vector<AviStream> streams) {
    WriteHeaders(main, streams);
    riff_.BeginList("movi");
    moviType_ = riff_.Offset() - 4;
}

void AviWriter::WriteHeaders(const AviMain& main, const std::vector<AviStream>& streams) {
    riff_.BeginList("hdrl").BeginChunk("avih");
    // The fields follow the fixed order of the AVI main header, 14 values of 4 bytes, with zero
    // for those AviMain does not offer. The stream count is taken from the list, so it matches the
    // "strl" lists written below.
    riff_.U32(main.microsPerFrame).U32(0).U32(0).U32(main.flags).U32(main.totalFrames);
    riff_.U32(0).U32(uint32_t(streams.size())).U32(0).U32(main.width).U32(main.height);
    riff_.U32(0).U32(0).U32(0).U32(0).End();
    for (const AviStream& s : streams) {
        riff_.BeginList("strl").BeginChunk("strh").FourCC(s.type.c_str());
        if (s.handler.empty()) {
            // The field must still take 4 bytes, or all later fields of the header would shift.
            riff_.U32(0);
        } else {
            riff_.FourCC(s.handler.c_str());
        }
        riff_.U32(0).U16(s.priority).U16(0).U32(s.initialFrames).U32(s.scale).U32(s.rate);
        riff_.U32(0).U32(s.length).U32(s.suggestedBuffer).U32(0xFFFFFFFF).U32(0);
        riff_.U16(0).U16(0).U16(0).U16(0).End();  // the frame rectangle
        // This End closes "strl"; "strh" was closed on the line before, and the End after the loop
        // closes "hdrl".
        riff_.Chunk("strf", s.format).End();
    }
    riff_.End();
}

AviWriter& AviWriter::Chunk(const std::string& id, const std::vector<uint8_t>& data, bool key,
                            bool indexed) {
    if (indexed) {
        // The offset is taken before the chunk is written, so it points at the chunk's header. The
        // size is that of the data alone.
        entries_.push_back({id, key ? kAviKeyFrame : 0, riff_.Offset(), uint32_t(data.size())});
    }
    riff_.Chunk(id.c_str(), data);
    return *this;
}

AviWriter& AviWriter::BeginRec() {
    riff_.BeginList("rec ");
    return *this;
}

AviWriter& AviWriter::EndRec() {
    riff_.End();
    return *this;
}

AviWriter& AviWriter::Index(bool write, bool fromFileStart) {
    // Both settings are read only in Bytes, so this may be called before or after the chunks are
    // added.
    index_ = write;
    fromFileStart_ = fromFileStart;
    return *this;
}

std::vector<uint8_t> AviWriter::Bytes() {
    // The list must be closed first so that "idx1" follows it instead of becoming one of its
    // chunks.
    riff_.End();  // "movi"
    if (index_) {
        riff_.BeginChunk("idx1");
        // Counted from the list type, a chunk that directly follows "movi" has offset 4, the
        // length of the type itself.
        const size_t base = fromFileStart_ ? 0 : moviType_;
        for (const Entry& e : entries_) {
            riff_.FourCC(e.id.c_str()).U32(e.flags).U32(uint32_t(e.offset - base)).U32(e.size);
        }
        riff_.End();
    }
    return riff_.Bytes();
}

std::vector<uint8_t> VideoFormat(int32_t width, int32_t height, uint16_t bits, uint32_t compression,
                                 uint32_t colorCount, uint32_t clrUsed) {
    RiffWriter w;
    w.U32(40).U32(uint32_t(width)).U32(uint32_t(height)).U16(1).U16(bits).U32(compression);
    w.U32(0).U32(0).U32(0).U32(clrUsed).U32(0);
    for (uint32_t i = 0; i < colorCount; ++i) {
        // The bytes are in file order, blue first, and wrap at 256: entry 100 is blue 44, green
        // 155, red 100. The number of entries depends on colorCount alone, so clrUsed can disagree
        // with it.
        w.U8(uint8_t(3 * i)).U8(uint8_t(255 - i)).U8(uint8_t(i)).U8(0);
    }
    return w.Bytes();
}

std::vector<uint8_t> WaveFormat(uint32_t rate, uint16_t bits, uint16_t channels) {
    // Bytes per sample frame: 16 bits and 2 channels give 4, and at 22050 Hz a byte rate of 88200.
    const uint16_t block = uint16_t(bits / 8 * channels);
    RiffWriter w;
    w.U16(1).U16(channels).U32(rate).U32(rate * block).U16(block).U16(bits).U16(0);
    return w.Bytes();
}

std::vector<uint8_t> PaletteChange(uint8_t first, const std::vector<uint32_t>& rgb) {
    RiffWriter w;
    // A full palette of 256 colours wraps to a count byte of 0, which the format reads as 256.
    w.U8(first).U8(uint8_t(rgb.size())).U16(0);
    for (uint32_t c : rgb) {
        w.U8(uint8_t(c >> 16)).U8(uint8_t(c >> 8)).U8(uint8_t(c)).U8(0);
    }
    return w.Bytes();
}

namespace {

// Appends the codes of `count` pixels: runs of 3 or more equal pixels, literal runs of 3 or
// more (padded to a whole word), and single pixels as runs of 1.
void EncodeSpan(const uint8_t* pixels, int count, std::vector<uint8_t>* out) {
    int x = 0;
    while (x < count) {
        int run = 1;
        while (x + run < count && run < 255 && pixels[x + run] == pixels[x]) {
            ++run;
        }
        // A run that reaches the end of the span is written even when it is 1 or 2 long, as no
        // literal of 3 could follow.
        if (run >= 3 || x + run == count) {
            out->insert(out->end(), {uint8_t(run), pixels[x]});
            x += run;
            continue;
        }
        int literal = run;
        // The literal grows until three equal pixels begin, which are shorter as a run, or until
        // 255 or the end of the span.
        while (x + literal < count && literal < 255 &&
               !(x + literal + 2 < count && pixels[x + literal] == pixels[x + literal + 1] &&
                 pixels[x + literal] == pixels[x + literal + 2])) {
            ++literal;
        }
        // In RLE8 a 0 followed by 0, 1 or 2 is an escape code, so a literal needs at least 3
        // pixels. The pixels 5 6 7 7 7 therefore become 1 5, 1 6, 3 7.
        if (literal < 3) {
            out->insert(out->end(), {1, pixels[x]});
            x += 1;
            continue;
        }
        out->insert(out->end(), {0, uint8_t(literal)});
        out->insert(out->end(), pixels + x, pixels + x + literal);
        if (literal & 1) {
            out->push_back(0);
        }
        x += literal;
    }
}

// Appends one row's codes. With a previous row, pixels equal to it are jumped over and never
// written.
void EncodeRow(const uint8_t* row, const uint8_t* previous, int width, std::vector<uint8_t>* out) {
    if (!previous) {
        EncodeSpan(row, width, out);
        return;
    }
    int x = 0;
    while (x < width) {
        int same = 0;
        while (x + same < width && row[x + same] == previous[x + same]) {
            ++same;
        }
        if (x + same == width) {
            return;  // the rest of the row stays
        }
        while (same > 0) {
            // A delta holds its distance in one byte, so a gap of 300 pixels takes two: 255, then
            // 45.
            const int dx = std::min(same, 255);
            out->insert(out->end(), {0, 2, uint8_t(dx), 0});
            x += dx;
            same -= dx;
        }
        int changed = 0;
        while (x + changed < width && row[x + changed] != previous[x + changed]) {
            ++changed;
        }
        EncodeSpan(row + x, changed, out);
        x += changed;
    }
}

}  // namespace

std::vector<uint8_t> EncodeRle8(const uint8_t* picture, int width, int height,
                                const uint8_t* previous) {
    std::vector<uint8_t> out;
    for (int fromBottom = 0; fromBottom < height; ++fromBottom) {
        // The picture has its top row first but is coded from the bottom: with height 3, rows 2,
        // 1, 0.
        const size_t offset = size_t(height - 1 - fromBottom) * size_t(width);
        EncodeRow(picture + offset, previous ? previous + offset : nullptr, width, &out);
        // Even an unchanged row needs its end-of-line code, which moves drawing up to the next
        // row. The 0 1 after the loop ends the picture.
        out.insert(out.end(), {0, 0});
    }
    out.insert(out.end(), {0, 1});
    return out;
}

}  // namespace fixtures
