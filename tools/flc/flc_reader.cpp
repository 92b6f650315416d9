// Strict FLIC reader.
#include "flc_reader.h"

#include <cstring>

#include "flc_writer.h"

namespace flc {

namespace {

// Decodes a whole FLIC file into the picture and palette that stand after each frame. DecodeFlic
// reads the header, then steps from frame to frame and chunk to chunk, and DecodeChunk picks the
// decoder for each chunk body. One picture and one palette last through the whole walk and are
// changed in place, so frames must be decoded in file order. Reads go through a Cursor with its
// own end, so a chunk cannot read into its neighbour, and a failed check throws FlcFormatError
// with no partial result.
class Cursor {
public:
    Cursor(std::span<const uint8_t> data, size_t pos, size_t end)
        : data_(data), pos_(pos), end_(end) {}
    // Compares n with the bytes left instead of adding it to pos_, so a huge n cannot wrap round.
    // This holds only while pos_ <= end_, which whoever builds a Cursor must ensure.
    void Need(size_t n) const {
        if (n > end_ - pos_) {
            throw FlcFormatError("read past the end of the data");
        }
    }
    uint8_t U8() {
        Need(1);
        return data_[pos_++];
    }
    int8_t S8() { return static_cast<int8_t>(U8()); }
    uint16_t Le16() {
        Need(2);
        const uint16_t v = static_cast<uint16_t>(data_[pos_] | (data_[pos_ + 1] << 8));
        pos_ += 2;
        return v;
    }
    uint32_t Le32() {
        // The low half needs its own statement: two Le16 calls in one expression could run in
        // either order.
        const uint32_t lo = Le16();
        return lo | (static_cast<uint32_t>(Le16()) << 16);
    }
    const uint8_t* Take(size_t n) {
        Need(n);
        const uint8_t* p = data_.data() + pos_;
        pos_ += n;
        return p;
    }
    size_t Position() const { return pos_; }

private:
    std::span<const uint8_t> data_;
    size_t pos_;
    size_t end_;
};

void Check(bool ok, const char* what) {
    if (!ok) {
        throw FlcFormatError(what);
    }
}

void DecodeColors(Cursor& c, Palette& palette, int shift) {
    int packets = c.Le16();
    int entry = 0;
    while (packets-- > 0) {
        // The skip counts from the entry after the previous packet: skip 3, count 2 sets entries 3
        // and 4, and a following skip of 245 lands on 250.
        entry += c.U8();
        int count = c.U8();
        count = count == 0 ? 256 : count;
        Check(entry + count <= 256, "colour packet past entry 255");
        for (int i = 0; i < count; ++i, ++entry) {
            palette[entry].r = static_cast<uint8_t>(c.U8() << shift);
            palette[entry].g = static_cast<uint8_t>(c.U8() << shift);
            palette[entry].b = static_cast<uint8_t>(c.U8() << shift);
        }
    }
}

void DecodeByteRun(Cursor& c, IndexedImage& p) {
    for (int y = 0; y < p.height; ++y) {
        // The row's packet count is read and dropped; the row ends when its runs have filled the
        // width.
        c.U8();
        uint8_t* row = p.Row(y);
        for (int x = 0; x < p.width;) {
            const int n = c.S8();
            // A zero count would leave x where it is, so it is refused rather than looped over.
            Check(n != 0, "BYTE_RUN count 0");
            const int len = n > 0 ? n : -n;
            Check(x + len <= p.width, "BYTE_RUN run past the row");
            if (n > 0) {
                std::memset(row + x, c.U8(), static_cast<size_t>(len));
            } else {
                std::memcpy(row + x, c.Take(static_cast<size_t>(len)), static_cast<size_t>(len));
            }
            x += len;
        }
    }
}

void DecodeDeltaFlc(Cursor& c, IndexedImage& p) {
    // Counts only lines that end in a packet count word; the skip and last-byte words below leave
    // it alone.
    int lines = c.Le16();
    int y = 0;
    while (lines > 0) {
        const uint16_t w = c.Le16();
        // Runs again after each skip word, so y is known to be inside the frame before a row is
        // touched.
        Check(y < p.height, "DELTA_FLC line past the frame");
        if ((w & 0xC000) == 0xC000) {
            // The word is a negative line count: 0xFFFD gives 0x10000 - 0xFFFD = 3 lines down.
            y += 0x10000 - w;
            continue;
        }
        if ((w & 0xC000) == 0x8000) {
            // Stays on the same line, whose packet count word must still follow, even if it is 0.
            p.At(p.width - 1, y) = static_cast<uint8_t>(w);
            continue;
        }
        Check((w & 0xC000) == 0, "DELTA_FLC undefined opcode");
        uint8_t* row = p.Row(y);
        int x = 0;
        for (int i = 0; i < w; ++i) {
            x += c.U8();
            const int n = c.S8();
            const int words = n >= 0 ? n : -n;
            // Also covers a packet of zero words, so a skip alone cannot leave the row. The
            // longest replicate, n = -128, writes 128 words or 256 pixels.
            Check(x + 2 * words <= p.width, "DELTA_FLC packet past the row");
            if (n >= 0) {
                std::memcpy(row + x, c.Take(2u * words), 2u * words);
            } else {
                const uint8_t* pair = c.Take(2);
                for (int k = 0; k < words; ++k) {
                    row[x + 2 * k] = pair[0];
                    row[x + 2 * k + 1] = pair[1];
                }
            }
            x += 2 * words;
        }
        ++y;
        --lines;
    }
}

void DecodeDeltaFli(Cursor& c, IndexedImage& p) {
    const int first = c.Le16();
    const int count = c.Le16();
    Check(first + count <= p.height, "DELTA_FLI lines past the frame");
    for (int y = first; y < first + count; ++y) {
        int packets = c.U8();
        uint8_t* row = p.Row(y);
        int x = 0;
        while (packets-- > 0) {
            x += c.U8();
            const int n = c.S8();
            const int len = n >= 0 ? n : -n;
            Check(x + len <= p.width, "DELTA_FLI packet past the row");
            // The sign reads the other way round from BYTE_RUN: here a negative count repeats one
            // byte and a positive one copies bytes.
            if (n >= 0) {
                std::memcpy(row + x, c.Take(static_cast<size_t>(len)), static_cast<size_t>(len));
            } else {
                std::memset(row + x, c.U8(), static_cast<size_t>(len));
            }
            x += len;
        }
    }
}

void DecodeChunk(Cursor& c, uint16_t type, IndexedImage& picture, Palette& palette) {
    switch (type) {
        case kColor256:
            DecodeColors(c, palette, 0);
            break;
        case kColor64:
            // Scales 6-bit channels up by four, so 63 becomes 252.
            DecodeColors(c, palette, 2);
            break;
        case kByteRun:
            DecodeByteRun(c, picture);
            break;
        case kDeltaFlc:
            DecodeDeltaFlc(c, picture);
            break;
        case kDeltaFli:
            DecodeDeltaFli(c, picture);
            break;
        case kBlack:
            std::fill(picture.pixels.begin(), picture.pixels.end(), 0);
            break;
        case kLiteral:
            std::memcpy(picture.pixels.data(), c.Take(picture.pixels.size()),
                        picture.pixels.size());
            break;
        case kPstamp:
            break;
        default:
            throw FlcFormatError("unknown chunk type");
    }
}

void ReadHeader(Cursor& c, DecodedFlic& d) {
    d.size = c.Le32();
    d.magic = c.Le16();
    Check(d.magic == kMagicFlc || d.magic == kMagicFli, "bad magic");
    d.frames = c.Le16();
    d.width = c.Le16();
    d.height = c.Le16();
    d.depth = c.Le16();
    d.flags = c.Le16();
    d.speed = c.Le32();
    Check(d.width > 0 && d.height > 0, "empty frame size");
    c.Take(kOffsetFrame1 - kOffsetSpeed - 4);
    d.frame1Offset = c.Le32();
    d.frame2Offset = c.Le32();
    c.Take(kFileHeaderSize - kOffsetFrame2 - 4);
}

}  // namespace

DecodedFlic DecodeFlic(std::span<const uint8_t> file) {
    DecodedFlic d;
    Cursor c(file, 0, file.size());
    ReadHeader(c, d);
    // Frame cursors end at d.size, so this check keeps them inside the data.
    Check(d.size <= file.size(), "size field past the end of the data");
    IndexedImage picture(d.width, d.height);
    Palette palette{};
    // Runs by size and not by the header's frame count, which is how the ring frame gets decoded
    // too.
    while (c.Position() < d.size) {
        const size_t start = c.Position();
        Cursor fc(file, start, d.size);
        const uint32_t frameSize = fc.Le32();
        const uint16_t type = fc.Le16();
        const uint16_t chunks = fc.Le16();
        fc.Take(8);
        // The lower bound keeps pos at or before the frame's end, as Cursor requires; the chunk
        // size check below does the same for chunk bodies.
        Check(frameSize >= kFrameHeaderSize && frameSize <= d.size - start, "bad frame size");
        Check(type == kFrameType, "bad frame type");
        std::vector<uint16_t> types;
        size_t pos = start + kFrameHeaderSize;
        for (int i = 0; i < chunks; ++i) {
            Cursor hc(file, pos, start + frameSize);
            const uint32_t chunkSize = hc.Le32();
            const uint16_t chunkType = hc.Le16();
            Check(chunkSize >= kChunkHeaderSize && chunkSize <= start + frameSize - pos,
                  "bad chunk size");
            Cursor body(file, pos + kChunkHeaderSize, pos + chunkSize);
            DecodeChunk(body, chunkType, picture, palette);
            types.push_back(chunkType);
            // Moves by the stated size, so a pad byte the decoder left unread is stepped over.
            pos += chunkSize;
        }
        d.frameOffsets.push_back(start);
        d.chunkTypes.push_back(std::move(types));
        // Stores a copy, since the next frame's deltas go on changing picture.
        d.pictures.push_back(picture);
        d.palettes.push_back(palette);
        c = Cursor(file, start + frameSize, file.size());
    }
    return d;
}

}  // namespace flc
