// The FLIC chunk decoders on their own: packets, clamping, the changed rectangle, and the
// same results whether the chunk comes from a memory block or through a small disk window.
#include "engine/flic/flic_chunks.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "testing/flc_fixture.h"
#include "testing/temp_dir.h"

// The payloads below are spelled packet by packet, one packet to a line.
// clang-format off
namespace {

using Bytes = std::vector<uint8_t>;
using Decoder = std::function<void(flic::ChunkSource&, const flic::Canvas&, RECT&)>;

// The tests that check for this byte use other values in their payloads, since a stray write of
// the same value would go unnoticed.
constexpr BYTE kSentinel = 0xEE;

// A canvas of w x h pixels inside a larger buffer: one sentinel row above and below and
// sentinel bytes after each row, so that any write outside the picture shows.
class Harness {
public:
    // Everything starts as sentinel, then the picture is filled in. A 5 x 3 canvas has a stride of
    // 8 and 5 rows, so 15 of its 40 bytes are pixels and 25 are sentinels.
    Harness(LONG w, LONG h, BYTE fill = 0)
        : w_(w), h_(h), stride_(w + 3), buffer_(size_t((h + 2) * (w + 3)), kSentinel) {
        for (LONG y = 0; y < h; ++y) {
            std::fill_n(Pixel(0, y), w, fill);
        }
    }
    // The canvas points into buffer_, so the harness must outlive it.
    flic::Canvas Canvas() { return flic::Canvas{Pixel(0, 0), stride_, w_, h_}; }
    // The + 1 steps over the sentinel row on top: with a stride of 8, pixel (0, 0) is at offset 8.
    BYTE* Pixel(LONG x, LONG y) { return buffer_.data() + (y + 1) * stride_ + x; }
    Bytes Row(LONG y) { return Bytes(Pixel(0, y), Pixel(0, y) + w_); }
    bool SentinelsIntact() {
        for (LONG i = 0; i < LONG(buffer_.size()); ++i) {
            // The inverse of Pixel. With width 5 and stride 8, index 13 gives y = 0 and x = 5, the
            // first sentinel after row 0.
            const LONG y = i / stride_ - 1, x = i % stride_;
            if ((y < 0 || y >= h_ || x >= w_) && buffer_[i] != kSentinel) {
                return false;
            }
        }
        return true;
    }
    // Decodes `payload` as one chunk read from a memory block.
    void Run(const Bytes& payload, const Decoder& decode) {
        // The file reads the payload in place, so the payload has to stay alive until Close.
        // Closing also keeps the destructor from warning.
        mFile file;
        file.OpenMemory(payload.data(), LONG(payload.size()));
        // The end is a position in the file. Here the chunk starts at 0, so it equals the
        // payload's size.
        flic::ChunkSource source(file, LONG(payload.size()));
        decode(source, Canvas(), changed);
        file.Close();
    }
    RECT changed{0, 0, 0, 0};

private:
    LONG w_, h_, stride_;
    std::vector<BYTE> buffer_;
};

Harness Decode(LONG w, LONG h, const Bytes& payload, const Decoder& decode, BYTE fill = 0) {
    Harness harness(w, h, fill);
    harness.changed = RECT{w, h, 0, 0};
    harness.Run(payload, decode);
    return harness;
}

// These four share one signature, so Run and the tables can take any of them. DecodeColors and
// DecodeBlack have other parameters and are called directly.
const Decoder kDeltaFlc = flic::DecodeDeltaFlc;
const Decoder kDeltaFli = flic::DecodeDeltaFli;
const Decoder kByteRun = flic::DecodeByteRun;
const Decoder kLiteral = flic::DecodeLiteral;

bool SameRect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

TEST(FlicChunksTest, ColourPacketsSkipScaleAndStopAtTheLastEntry) {
    // The first case checks that the index carries on between packets: skip 2, one entry, then
    // skip 3 leads to 2 + 1 + 3 = 6. The payload holds red, green, blue, while RGBQUAD starts with
    // blue, hence {3, 2, 1, 0} for the bytes 1, 2, 3.
    const struct {
        const char* name;
        int shift;
        Bytes payload;
        int index;
        RGBQUAD expected;
    } cases[] = {
        {"COLOR_256 after a skip", 0, flc::ByteBuffer().Le16(2).U8(2).U8(1).U8(10).U8(20).U8(30)
                                          .U8(3).U8(1).U8(1).U8(2).U8(3).Take(),
         6, RGBQUAD{3, 2, 1, 0}},
        {"COLOR_64 times four", 2, flc::ByteBuffer().Le16(1).U8(0).U8(2).U8(63).U8(1).U8(32)
                                   .U8(0).U8(0).U8(0).Take(),
         0, RGBQUAD{128, 4, 252, 0}},
        {"count 0 is 256 entries", 0,
         flc::ByteBuffer().Le16(1).U8(0).U8(0).Fill(9, 765).U8(1).U8(2).U8(3).Take(), 255,
         RGBQUAD{3, 2, 1, 0}},
        {"entries past 255 dropped", 0,
         flc::ByteBuffer().Le16(1).U8(250).U8(10).Fill(7, 30).Take(), 255, RGBQUAD{7, 7, 7, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RGBQUAD colors[257] = {};
        // One entry more than the palette has, as a guard. The last case runs from 250 to 259, so
        // its entries 256 to 259 must be consumed without being stored.
        colors[256] = RGBQUAD{kSentinel, kSentinel, kSentinel, kSentinel};
        mFile file;
        file.OpenMemory(c.payload.data(), LONG(c.payload.size()));
        flic::ChunkSource source(file, LONG(c.payload.size()));
        flic::DecodeColors(source, colors, c.shift);
        file.Close();
        EXPECT_EQ(colors[c.index].rgbRed, c.expected.rgbRed);
        EXPECT_EQ(colors[c.index].rgbGreen, c.expected.rgbGreen);
        EXPECT_EQ(colors[c.index].rgbBlue, c.expected.rgbBlue);
        EXPECT_EQ(colors[256].rgbRed, kSentinel);
    }
}

TEST(FlicChunksTest, DeltaFlcSkipsCopiesRepeatsAndSetsTheLastPixel) {
    // 5 x 8: skip 5 lines; line 5: skip 1, copy 1 word (1, 2); line 6: last pixel 0x77, then
    // skip 0, repeat the word (8, 9) twice.
    const Bytes payload = flc::ByteBuffer()
                              .Le16(2)
                              .S16(-5)
                              .Le16(1).U8(1).S8(1).U8(1).U8(2)
                              .Le16(0x8077)
                              .Le16(1).U8(0).S8(-2).U8(8).U8(9)
                              .Take();
    // The leading 2 counts lines that carry packets; the five skipped lines are not part of it.
    Harness h = Decode(5, 8, payload, kDeltaFlc);
    EXPECT_EQ(h.Row(5), (Bytes{0, 1, 2, 0, 0}));
    // Two words fill columns 0 to 3. With an odd width no whole word fits in column 4, so the
    // last-pixel word supplies it.
    EXPECT_EQ(h.Row(6), (Bytes{8, 9, 8, 9, 0x77}));
    EXPECT_EQ(h.Row(4), (Bytes{0, 0, 0, 0, 0}));
    EXPECT_TRUE(SameRect(h.changed, RECT{0, 5, 5, 7}));
    EXPECT_TRUE(h.SentinelsIntact());
}

// One line that starts with skip words adding up to 2^32 - 1 rows (a 32-bit row counter
// that went on adding them would come back to -1), then a last-pixel word and a copy.
Bytes SkipsPastTheCounterRange() {
    flc::ByteBuffer b;
    b.Le16(1);
    // 262143 x 16384 + 16383 = 4294967295, which is 2^32 - 1. As a 16-bit word, -16384 is the
    // lowest value with both top bits set, so it is the largest skip that one word can hold.
    for (int i = 0; i < 262143; ++i) {
        b.S16(-16384);
    }
    b.S16(-16383).Le16(0x8077).Le16(1).U8(0).S8(1).U8(7).U8(7);
    return b.Take();
}

TEST(FlicChunksTest, DeltaFlcKeepsMalformedRunsInsideTheFrame) {
    // Packets here count words. In the first case 3 words are 6 bytes, but only columns 2 to 4 are
    // free after the skip, so 1, 2, 3 are stored. In the second, the word repeated 100 times fits
    // once, in columns 3 and 4.
    const struct {
        const char* name;
        Bytes payload;
        Bytes row0;
    } cases[] = {
        {"copy past the row end", flc::ByteBuffer().Le16(1).Le16(1).U8(2).S8(3)
                                      .U8(1).U8(2).U8(3).U8(4).U8(5).U8(6).Take(),
         {0, 0, 1, 2, 3}},
        {"repeat past the row end", flc::ByteBuffer().Le16(1).Le16(1).U8(3).S8(-100).U8(4)
                                        .U8(5).Take(),
         {0, 0, 0, 4, 5}},
        {"skip past the row end", flc::ByteBuffer().Le16(1).Le16(2).U8(255).S8(1).U8(1).U8(1)
                                      .U8(255).S8(-5).U8(1).U8(1).Take(),
         {0, 0, 0, 0, 0}},
        {"skip below the frame", flc::ByteBuffer().Le16(2).S16(-16000).Le16(1).U8(0).S8(1)
                                     .U8(1).U8(1).Take(),
         {0, 0, 0, 0, 0}},
        {"skips past the counter's range", SkipsPastTheCounterRange(), {0, 0, 0, 0, 0}},
        {"data ends inside a packet (what is there is copied)",
         flc::ByteBuffer().Le16(1).Le16(1).U8(0).S8(3).U8(1).Take(), {1, 0, 0, 0, 0}},
        {"data ends inside a repeat after a whole copy (the repeat writes nothing)",
         flc::ByteBuffer().Le16(1).Le16(2).U8(1).S8(1).U8(5).U8(6).U8(0).S8(-2).U8(9).Take(),
         {0, 5, 6, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h = Decode(5, 3, c.payload, kDeltaFlc);
        // Cut-off data is treated differently by kind: a copy stores the single byte it has, while
        // a repeat with half a word stores nothing and keeps the pixels 5 and 6 written before it.
        EXPECT_EQ(h.Row(0), c.row0);
        EXPECT_TRUE(h.SentinelsIntact());
    }
}

TEST(FlicChunksTest, DeltaFliPacketOfCountZeroReadsNoDataByte) {
    // Line 1: skip 1 with count 0 (no data byte), skip 2 and copy 9; line 2: repeat 4 twice.
    const Bytes payload = flc::ByteBuffer()
                              .S16(1).S16(2)
                              .U8(2).U8(1).S8(0).U8(2).S8(1).U8(9)
                              .U8(1).U8(0).S8(-2).U8(4)
                              .Take();
    // If the packet of count 0 took a data byte, it would swallow the next packet's skip of 2 and
    // the 9 would not land in column 3, which is skip 1 plus skip 2.
    Harness h = Decode(6, 4, payload, kDeltaFli);
    EXPECT_EQ(h.Row(1), (Bytes{0, 0, 0, 9, 0, 0}));
    EXPECT_EQ(h.Row(2), (Bytes{4, 4, 0, 0, 0, 0}));
    EXPECT_TRUE(SameRect(h.changed, RECT{0, 1, 4, 3}));
}

TEST(FlicChunksTest, DeltaFliLinesOutsideTheFrameWriteNothing) {
    const struct {
        const char* name;
        Bytes payload;
        LONG row;
        Bytes expected;
    } cases[] = {
        {"a line above the frame is passed over",
         flc::ByteBuffer().S16(-1).S16(2).U8(1).U8(0).S8(2).U8(5).U8(5).U8(1).U8(1).S8(1)
             .U8(6).Take(),
         0, {0, 6, 0}},
        {"lines below the frame end the chunk",
         flc::ByteBuffer().S16(2).S16(5).U8(1).U8(0).S8(-3).U8(7).U8(1).U8(0).S8(-3).U8(8)
             .Take(),
         2, {7, 7, 7}},
        {"runs are cut at the row end",
         flc::ByteBuffer().S16(0).S16(1).U8(2).U8(2).S8(-9).U8(3).U8(200).S8(2).U8(1).U8(1)
             .Take(),
         0, {0, 0, 3}},
    };
    // In the third case, 9 repeats starting at column 2 leave room for one pixel, and the skip of
    // 200 after it puts the copy wholly outside the row.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h = Decode(3, 3, c.payload, kDeltaFli);
        EXPECT_EQ(h.Row(c.row), c.expected);
        EXPECT_TRUE(h.SentinelsIntact());
    }
}

TEST(FlicChunksTest, FullFrameChunksFillEveryRow) {
    // BYTE_RUN rows of 4: a run cut at the row end still consumes its data.
    const Bytes byteRun = flc::ByteBuffer()
                              .U8(9).S8(-2).U8(1).U8(2).S8(5).U8(3)
                              .U8(9).S8(4).U8(6)
                              .Take();
    // The signs are the reverse of the delta chunks: -2 copies two bytes and 5 repeats. Two of the
    // five 3s fit into row 0, and row 1 starts at its own data. The leading 9 is no true packet
    // count, which shows that the width alone ends a row. The 0x55 fill would expose pixels left
    // unwritten.
    Harness runs = Decode(4, 2, byteRun, kByteRun, 0x55);
    EXPECT_EQ(runs.Row(0), (Bytes{1, 2, 3, 3}));
    EXPECT_EQ(runs.Row(1), (Bytes{6, 6, 6, 6}));
    EXPECT_TRUE(SameRect(runs.changed, RECT{0, 0, 4, 2}));
    EXPECT_TRUE(runs.SentinelsIntact());

    // Six bytes fill the 3 x 2 frame; the seventh is left over and does no harm.
    Harness literal = Decode(3, 2, Bytes{1, 2, 3, 4, 5, 6, 7}, kLiteral);
    EXPECT_EQ(literal.Row(1), (Bytes{4, 5, 6}));

    Harness black(3, 2, 0x55);
    flic::DecodeBlack(black.Canvas(), black.changed);
    EXPECT_EQ(black.Row(1), (Bytes{0, 0, 0}));
    // The rectangle started as all zeros here, so this shows that the decoder sets it by itself.
    EXPECT_TRUE(SameRect(black.changed, RECT{0, 0, 3, 2}));
    EXPECT_TRUE(black.SentinelsIntact());
}

TEST(FlicChunksTest, ADiskWindowSmallerThanTheChunkDecodesTheSame) {
    // The delta chunk only holds the differences between the two frames, so both canvases must
    // start out as `before`. The full-frame chunks overwrite it.
    const auto before = flcfix::SceneFrame(40, 30, 0);
    const auto after = flcfix::SceneFrame(40, 30, 5);
    const struct {
        const char* name;
        Bytes payload;
        Decoder decode;
    } cases[] = {
        {"DELTA_FLC", *flc::EncodeDeltaFlc(before, after), kDeltaFlc},
        {"BYTE_RUN", flc::EncodeByteRun(after), kByteRun},
        {"LITERAL rows longer than the window", flc::EncodeLiteral(after), kLiteral},
    };
    fixtures::TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Harness fromMemory(40, 30);
        for (LONG y = 0; y < 30; ++y) {
            std::copy(before.Row(y), before.Row(y) + 40, fromMemory.Pixel(0, y));
        }
        // Copied before anything is decoded, so both start from equal pixels. The copy has its own
        // buffer, and Canvas() takes its pointer from that one.
        Harness fromDisk = fromMemory;
        fromMemory.Run(c.payload, c.decode);

        // The chunk starts inside the first window.
        const Bytes file = flc::ByteBuffer().U8(1).U8(2).U8(3).Append(c.payload).Take();
        const std::string path = dir.Write("chunk.bin", file);
        mFile disk;
        // Rows of 40 bytes cannot fit into a buffer of 16, so runs and copies are split by
        // refills. The size has to be set before Open to take effect.
        disk.SetBufferSizes(16, 4);
        ASSERT_EQ(disk.Open(path.c_str(), 0), 1);
        disk.Seek(3, 0);
        // The end is the whole file size, because it is a position in the file: 3 leading bytes
        // plus the payload.
        flic::ChunkSource source(disk, LONG(file.size()));
        c.decode(source, fromDisk.Canvas(), fromDisk.changed);
        disk.Close();
        for (LONG y = 0; y < 30; ++y) {
            ASSERT_EQ(fromDisk.Row(y), fromMemory.Row(y)) << "row " << y;
            // Comparing with the source frame as well rules out that both ways of reading go wrong
            // alike.
            ASSERT_EQ(fromMemory.Row(y), Bytes(after.Row(y), after.Row(y) + 40)) << "row " << y;
        }
    }
}

}  // namespace
// clang-format on
