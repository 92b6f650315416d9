// Tests of the FLIC writer and encoders: header and frame fields, chunk payloads, round trips
// through the strict reader, and ffmpeg as an outside decoder when it is installed.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <random>

#include "animation_encoder.h"
#include "chunk_encoder.h"
#include "delta_flc_encoder.h"
#include "flc_reader.h"
#include "flc_writer.h"
#include "testing/temp_dir.h"

namespace {

// Checks the writer and the encoders at three levels: exact bytes at known offsets, round trips
// through DecodeFlic, and a comparison with ffmpeg's output. Le16 and Le32 read fields straight
// from the file bytes, and use at() so that a short file throws instead of reading past its end.
// MakeFrames supplies repeatable animations from a seed, and ExpectDecodesTo compares a decoded
// file with them, ring frame included. The expected sizes are sums of a 128-byte file header, 16
// bytes per frame header and 6 per chunk header.
uint16_t Le16(const std::vector<uint8_t>& b, size_t at) {
    return static_cast<uint16_t>(b.at(at) | (b.at(at + 1) << 8));
}
uint32_t Le32(const std::vector<uint8_t>& b, size_t at) {
    return Le16(b, at) | (static_cast<uint32_t>(Le16(b, at + 2)) << 16);
}

// Each channel takes 256 different values over the table (37 is odd, so i * 37 does not repeat
// modulo 256), so a wrong index shows up as a wrong colour in red, green and blue alike.
flc::Palette TestPalette() {
    flc::Palette p{};
    for (int i = 0; i < 256; ++i) {
        p[i] = {static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i),
                static_cast<uint8_t>(i * 37)};
    }
    return p;
}

// Frames that change in the ways deltas meet in practice: scattered pixels, moved blocks,
// runs of one word, whole lines, nothing at all.
std::vector<flc::IndexedImage> MakeFrames(int width, int height, int count, int colours,
                                          unsigned seed) {
    // The generator's sequence is fixed by the standard, so a seed gives the same frames on each
    // run. Adding or reordering a draw changes all that follows it.
    std::mt19937 rng(seed);
    flc::IndexedImage picture(width, height);
    for (uint8_t& p : picture.pixels) {
        p = static_cast<uint8_t>(rng() % colours);
    }
    std::vector<flc::IndexedImage> frames;
    for (int f = 0; f < count; ++f) {
        switch (rng() % 4) {
            case 0:  // scattered pixels
                // Draws 1 to width * height / 8 + 1 pixels: up to 385 for 64x48. The + 1 inside
                // the modulo keeps it from being zero on tiny pictures such as 2x1, where exactly
                // one pixel is drawn. A drawn pixel may get the colour it already had, so even
                // this case can leave the frame unchanged.
                for (int i = 0, n = 1 + static_cast<int>(rng() % (width * height / 8 + 1)); i < n;
                     ++i) {
                    picture.pixels[rng() % picture.pixels.size()] =
                        static_cast<uint8_t>(rng() % colours);
                }
                break;
            case 1: {  // a block of a two-pixel pattern
                const int x0 = static_cast<int>(rng() % width),
                          y0 = static_cast<int>(rng() % height);
                // x1 may equal x0, which gives an empty block, and reaches width at most, so the
                // loops stay inside the picture.
                const int x1 = x0 + static_cast<int>(rng() % (width - x0 + 1));
                const int y1 = y0 + static_cast<int>(rng() % (height - y0 + 1));
                // These two are not reduced by `colours`, so a frame can hold values beyond that
                // count and the palette must cover all 256.
                const uint8_t a = static_cast<uint8_t>(rng()), b = static_cast<uint8_t>(rng());
                for (int y = y0; y < y1; ++y) {
                    for (int x = x0; x < x1; ++x) {
                        // The pattern follows the column's parity and not x0, so a block that
                        // starts on an odd column still lines up with the same pairs.
                        picture.At(x, y) = (x & 1) ? a : b;
                    }
                }
                break;
            }
            case 2:  // whole lines redrawn
                // Every third line from a random one down, which leaves gaps of two untouched
                // lines for the encoder to skip.
                for (int y = static_cast<int>(rng() % height); y < height; y += 3) {
                    for (int x = 0; x < width; ++x) {
                        picture.At(x, y) = static_cast<uint8_t>(rng() % colours);
                    }
                }
                break;
            default:  // no change
                break;
        }
        // The picture is carried over from frame to frame, so each frame is the one before it plus
        // one kind of change.
        frames.push_back(picture);
    }
    return frames;
}

void ExpectDecodesTo(const std::vector<uint8_t>& file, const std::vector<flc::IndexedImage>& frames,
                     const flc::Palette& palette) {
    const flc::DecodedFlic d = flc::DecodeFlic(file);
    // A fatal failure leaves only this helper; the calling test goes on with its next statement.
    ASSERT_EQ(d.pictures.size(), frames.size() + 1);  // the ring frame follows the last
    for (size_t i = 0; i < frames.size(); ++i) {
        ASSERT_EQ(d.pictures[i], frames[i]) << "frame " << i;
        ASSERT_EQ(d.palettes[i], palette) << "frame " << i;
    }
    EXPECT_EQ(d.pictures.back(), frames.front()) << "ring frame";
}

// Two counted frames and a ring frame, the second and third empty, so that each back-patched field
// can be worked out by hand.
TEST(FlcWriter, BackPatchesHeaderFramesAndChunks) {
    flc::FlcWriter w(flc::FlcHeader::Flc(64, 48, 40));
    w.BeginFrame();
    w.AddChunk(flc::kColor256, std::vector<uint8_t>{1, 0, 0, 1, 2, 3});
    w.AddChunk(flc::kPstamp, std::vector<uint8_t>(5, 9));
    w.EndFrame();
    w.BeginFrame();
    w.EndFrame();
    w.BeginRingFrame();
    w.EndFrame();
    const std::vector<uint8_t> f = w.Finish();

    EXPECT_EQ(Le32(f, flc::kOffsetSize), f.size());
    EXPECT_EQ(Le16(f, flc::kOffsetMagic), flc::kMagicFlc);
    EXPECT_EQ(Le16(f, flc::kOffsetFrames), 2);  // the ring frame is not counted
    EXPECT_EQ(Le16(f, flc::kOffsetWidth), 64);
    EXPECT_EQ(Le16(f, flc::kOffsetHeight), 48);
    EXPECT_EQ(Le16(f, flc::kOffsetDepth), 8);
    EXPECT_EQ(Le16(f, flc::kOffsetFlags), 3);
    EXPECT_EQ(Le32(f, flc::kOffsetSpeed), 40u);
    EXPECT_EQ(Le32(f, flc::kOffsetFrame1), 128u);
    // Frame header 16, then 6 + 6 for the colour chunk and 6 + 5 for the PSTAMP chunk: 39, which
    // puts frame 2 at 167.
    const uint32_t frame1Size = 16 + 12 + 11;
    EXPECT_EQ(Le32(f, flc::kOffsetFrame2), 128u + frame1Size);
    EXPECT_EQ(Le32(f, 128), frame1Size);
    EXPECT_EQ(Le16(f, 132), flc::kFrameType);
    EXPECT_EQ(Le16(f, 134), 2);    // chunks
    // The first chunk starts at 128 + 16 = 144 and the second at 144 + 12 = 156. The second keeps
    // its odd size of 11, since padding was not asked for.
    EXPECT_EQ(Le32(f, 144), 12u);  // first chunk size
    EXPECT_EQ(Le16(f, 148), flc::kColor256);
    EXPECT_EQ(Le32(f, 156), 11u);  // second chunk size
    EXPECT_EQ(Le32(f, 128 + frame1Size), 16u);
    // The two empty frames add only their 16-byte headers: 128 + 39 + 16 + 16 = 199.
    EXPECT_EQ(f.size(), 128u + frame1Size + 16 + 16);
}

TEST(FlcWriter, FliHeaderPaddingAndForcedFields) {
    flc::FlcWriter fli(flc::FlcHeader::Fli(320, 200, 5), {.padChunks = true, .padFrames = false});
    fli.BeginFrame();
    fli.AddChunk(flc::kBlack, std::vector<uint8_t>{7});  // odd: padded to 8 bytes
    fli.EndFrame();
    std::vector<uint8_t> f = fli.Finish();
    EXPECT_EQ(Le16(f, flc::kOffsetMagic), flc::kMagicFli);
    EXPECT_EQ(Le32(f, flc::kOffsetSpeed), 5u);
    // A frame does exist at 128, but the Fli header sets both offsets to 0 and a set field wins
    // over the computed one.
    EXPECT_EQ(Le32(f, flc::kOffsetFrame1), 0u);
    EXPECT_EQ(Le32(f, flc::kOffsetFrame2), 0u);
    // 6 header bytes, 1 of payload and 1 of padding; unlike a frame pad, a chunk pad is counted in
    // the chunk's own size.
    EXPECT_EQ(Le32(f, 144), 8u);
    EXPECT_EQ(f.size(), 128u + 16 + 8);

    flc::FlcHeader h = flc::FlcHeader::Flc(2, 2, 10);
    // Set header fields are written as they are, although the file really holds two counted frames
    // and is not 99 bytes long.
    h.frames = 7;
    h.size = 99;
    flc::FlcWriter w(h, {.padChunks = false, .padFrames = true});
    // The prefix takes bytes 128 to 143, so frame 1 starts at 144 and, at 26 bytes with its pad,
    // frame 2 at 170.
    w.BeginFrame(flc::kPrefixType);
    w.EndFrame();
    w.BeginFrame();
    w.AddChunk(flc::kDeltaFlc, std::vector<uint8_t>{0, 0, 0});  // frame of 25 bytes, padded
    w.EndFrame();
    w.BeginFrame();
    w.AddChunk(flc::kDeltaFlc, std::vector<uint8_t>{0, 0}, 1000);  // a lying size field
    // Both forced values go into the header at 170: the size at 170 and the chunk count at 176.
    // The chunk's false size is at 186, after the 16-byte frame header.
    w.EndFrame(5, 9);
    f = w.Finish();
    EXPECT_EQ(Le32(f, flc::kOffsetSize), 99u);
    EXPECT_EQ(Le16(f, flc::kOffsetFrames), 7);
    EXPECT_EQ(Le32(f, flc::kOffsetFrame1), 144u);  // the prefix is stepped over
    EXPECT_EQ(Le32(f, flc::kOffsetFrame2), 144u + 26);
    EXPECT_EQ(Le32(f, 144), 26u);  // the pad counts in the frame, not in its chunk
    EXPECT_EQ(Le32(f, 160), 9u);
    EXPECT_EQ(Le32(f, 170), 5u);
    EXPECT_EQ(Le16(f, 176), 9);
    EXPECT_EQ(Le32(f, 186), 1000u);
}

TEST(ChunkEncoder, ColourPackets) {
    const flc::Palette a = TestPalette();
    const std::vector<uint8_t> all = flc::EncodeColor256(a);
    // Packet count word, skip byte, count byte, then 256 entries of three bytes: 772.
    ASSERT_EQ(all.size(), 2u + 2 + 768);
    EXPECT_EQ(all[0], 1);
    EXPECT_EQ(all[3], 0);  // count 0 means 256
    EXPECT_EQ(all[4 + 3 * 200 + 2], a[200].b);

    flc::Palette b = a;
    EXPECT_FALSE(flc::EncodeColor256Changes(a, b).has_value());
    b[3] = {1, 2, 3};
    b[4] = {4, 5, 6};
    b[250] = {7, 8, 9};
    const std::vector<uint8_t> changes = *flc::EncodeColor256Changes(a, b);
    // Two packets: skip 3 and write entries 3 and 4, then skip 245 from entry 5 to reach 250.
    const std::vector<uint8_t> expected = {2, 0, 3, 2, 1, 2, 3, 4, 5, 6, 245, 1, 7, 8, 9};
    EXPECT_EQ(changes, expected);

    const std::vector<uint8_t> range = flc::EncodeColor256Range(a, 10, 2);
    EXPECT_EQ(range, (std::vector<uint8_t>{1, 0, 10, 2, a[10].r, a[10].g, a[10].b, a[11].r, a[11].g,
                                           a[11].b}));
    // The red of entry 250 lies after 4 bytes of packet header; 7 >> 2 leaves 1 in the 6-bit
    // scale.
    EXPECT_EQ(flc::EncodeColor64(b)[4 + 3 * 250], 7 >> 2);
}

TEST(ChunkEncoder, ByteRunIsCompactAndExact) {
    flc::IndexedImage image(300, 3, 7);  // row 0 one colour
    for (int x = 0; x < 300; ++x) {
        // The cast wraps from 255 to 0 at x = 256, so neighbours still differ and no run forms.
        image.At(x, 1) = static_cast<uint8_t>(x);      // row 1 all different
        image.At(x, 2) = static_cast<uint8_t>(x / 5);  // row 2 runs of 5
    }
    const std::vector<uint8_t> run = flc::EncodeByteRun(image);
    // Row 0: 127 + 127 + 46 as three runs; row 1: 128 + 128 + 44 as three literals.
    const size_t row0 = 1 + 3 * 2, row1 = 1 + 3 + 300, row2 = 1 + 60 * 2;
    // 7 + 304 + 121 = 432 bytes. Each row spends one byte on its packet count, and row 2 two bytes
    // on each of its 60 runs.
    EXPECT_EQ(run.size(), row0 + row1 + row2);
    flc::FlcWriter w(flc::FlcHeader::Flc(300, 3, 1));
    w.BeginFrame();
    w.AddChunk(flc::kByteRun, run);
    w.EndFrame();
    EXPECT_EQ(flc::DecodeFlic(w.Finish()).pictures.at(0), image);
}

TEST(DeltaFlcEncoder, SpellsOutSkipsPacketsAndLastByte) {
    flc::IndexedImage before(7, 6, 1);
    flc::IndexedImage after = before;
    EXPECT_FALSE(flc::EncodeDeltaFlc(before, after).has_value());
    after.At(2, 3) = 9;
    after.At(3, 3) = 9;
    // Column 6 has no partner to its right, so a word can reach it only from column 5. The two
    // halves of this test cover both ways out: a last-byte word, or a word that rewrites the
    // unchanged pixel beside it.
    after.At(6, 5) = 4;  // the last pixel of an odd-width row
    const std::vector<uint8_t> d = *flc::EncodeDeltaFlc(before, after);
    const std::vector<uint8_t> expected = {
        2,    0,                 // two lines with packets
        0xFD, 0xFF,              // skip 3 lines
        1,    0,    2, 1, 9, 9,  // one packet: skip 2, one literal word
        0xFF, 0xFF,              // skip 1 line
        4,    0x80,              // last byte 4
        0,    0,                 // no packets
    };
    EXPECT_EQ(d, expected);

    flc::DeltaOptions words;
    words.lastByteWords = false;
    const std::vector<uint8_t> w = *flc::EncodeDeltaFlc(before, after, words);
    const std::vector<uint8_t> expectedWords = {
        2, 0,    0xFD, 0xFF, 1, 0, 2, 1, 9,
        9, 0xFF, 0xFF, 1,    0, 5, 1, 1, 4,  // a word at columns 5 and 6
    };
    EXPECT_EQ(w, expectedWords);
}

TEST(DeltaFlcEncoder, ReplicatesLongRunsAndSkipsFarColumns) {
    flc::IndexedImage before(700, 1, 0);
    flc::IndexedImage after = before;
    for (int x = 0; x < 300; ++x) {
        // Even columns get 6 and odd ones 5, so the 300 pixels are the same word 150 times. One
        // replicate packet holds at most 128 words, which leaves 22 for a second.
        after.At(x, 0) = (x & 1) ? 5 : 6;  // 150 equal words
    }
    after.At(698, 0) = 3;  // beyond a skip longer than 255
    // From column 300 to 698 is a skip of 398, more than a skip byte holds: 255 in an empty
    // packet, then 143 with the last word.
    const std::vector<uint8_t> d = *flc::EncodeDeltaFlc(before, after);
    // count words, then: replicate 128, replicate 22, skip 255 + empty packet, skip ... word.
    EXPECT_LE(d.size(), 4u + 4 + 4 + 2 + 4);
    flc::FlcWriter w(flc::FlcHeader::Flc(700, 1, 1));
    w.BeginFrame();
    w.AddChunk(flc::kDeltaFlc, d);
    w.EndFrame();
    flc::DecodedFlic decoded = flc::DecodeFlic(w.Finish());
    flc::IndexedImage picture = decoded.pictures.at(0);  // decoded over a blank picture
    EXPECT_EQ(picture, after);
}

TEST(AnimationEncoder, RoundTripsTableOfSizes) {
    const flc::Palette palette = TestPalette();
    struct Case {
        int width, height, frames, colours;
        bool lastByteWords;
    };
    // Sizes chosen by what they force: a width of 1 has no room for a word, so its deltas need the
    // last-byte word; 600 columns allow skips beyond 255; a 2x1 picture is a single word.
    const Case cases[] = {
        {64, 48, 8, 256, true},  {65, 47, 8, 4, true}, {65, 47, 8, 4, false},
        {1, 9, 5, 3, true},      {3, 3, 6, 2, false},  {600, 20, 4, 2, true},
        {130, 130, 6, 40, true}, {2, 1, 3, 256, true},
    };
    unsigned seed = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " colours " << c.colours
                                        << " lastByte " << c.lastByteWords);
        const auto frames = MakeFrames(c.width, c.height, c.frames, c.colours, seed++);
        flc::AnimationOptions options;
        options.delta.lastByteWords = c.lastByteWords;
        const std::vector<uint8_t> file = flc::EncodeAnimation(frames, palette, 40, options);
        ExpectDecodesTo(file, frames, palette);
        const flc::DecodedFlic d = flc::DecodeFlic(file);
        EXPECT_EQ(d.frames, c.frames);
        EXPECT_EQ(d.frame1Offset, 128u);
        EXPECT_EQ(d.frame2Offset, d.frameOffsets.at(1));
        EXPECT_EQ(d.chunkTypes.at(0), (std::vector<uint16_t>{flc::kColor256, flc::kByteRun}));
        // Starts after the full first frame and runs through the ring frame. An unchanged picture
        // must give a frame with no chunks, and a changed one exactly one DELTA_FLC, with no
        // repeated palette.
        for (size_t i = 1; i < d.chunkTypes.size(); ++i) {
            const bool same = d.pictures[i] == d.pictures[i - 1];
            EXPECT_EQ(d.chunkTypes[i],
                      same ? std::vector<uint16_t>{} : std::vector<uint16_t>{flc::kDeltaFlc});
        }
    }
}

TEST(AnimationEncoder, OneFrameHeaderAndEmptyRingFrame) {
    const flc::Palette palette = TestPalette();
    // With a single frame the ring frame goes from the picture back to itself, so it has nothing
    // to write and is a bare 16-byte header.
    const std::vector<flc::IndexedImage> frames = MakeFrames(90, 90, 1, 5, 7);
    const std::vector<uint8_t> file = flc::EncodeAnimation(frames, palette, 10);
    EXPECT_EQ(Le16(file, flc::kOffsetMagic), flc::kMagicFlc);
    EXPECT_EQ(Le16(file, flc::kOffsetFlags), 3);
    EXPECT_EQ(Le16(file, flc::kOffsetDepth), 8);
    EXPECT_EQ(Le32(file, flc::kOffsetSpeed), 10u);
    const flc::DecodedFlic d = flc::DecodeFlic(file);
    ASSERT_EQ(d.frameOffsets.size(), 2u);
    EXPECT_EQ(d.frames, 1);
    EXPECT_EQ(d.frame2Offset, d.frameOffsets[1]);  // the ring frame
    EXPECT_TRUE(d.chunkTypes[1].empty());
    EXPECT_EQ(Le32(file, d.frameOffsets[1]), 16u);
    EXPECT_EQ(d.size, file.size());

    EXPECT_THROW(flc::EncodeAnimation({}, palette, 10), std::invalid_argument);
    std::vector<flc::IndexedImage> mixed = {flc::IndexedImage(4, 4), flc::IndexedImage(4, 5)};
    EXPECT_THROW(flc::EncodeAnimation(mixed, palette, 10), std::invalid_argument);
}

// ffmpeg decodes the same file; its frames (and the ring frame) must match ours. ffmpeg puts
// the last-byte word of odd-width lines at the end of its padded row, so odd widths are
// checked with word packets only, on content where every line keeps an unchanged pixel.
TEST(AnimationEncoder, MatchesFfmpeg) {
    if (std::system("ffmpeg -version > /dev/null 2>&1") != 0) {
        GTEST_SKIP() << "ffmpeg is not installed";
    }
    const flc::Palette palette = TestPalette();
    fixtures::TempDir dir;
    struct Case {
        int width, height;
    };
    unsigned seed = 40;
    for (const Case c : {Case{64, 48}, Case{320, 40}, Case{71, 33}}) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        std::vector<flc::IndexedImage> frames = MakeFrames(c.width, c.height, 12, 16, seed++);
        for (flc::IndexedImage& f : frames) {
            for (int y = 0; y < c.height; ++y) {
                // With column 0 fixed, a 71-pixel line can skip one pixel and cover columns 1 to
                // 70 with 35 words, so words alone reach the last pixel.
                f.At(0, y) = 0;  // an unchanged first column
            }
        }
        flc::AnimationOptions options;
        options.delta.lastByteWords = false;
        const std::string in =
            dir.Write("a.flc", flc::EncodeAnimation(frames, palette, 40, options));
        const std::string out = dir.File("a.rgb");
        const std::string command =
            "ffmpeg -v error -y -i '" + in + "' -f rawvideo -pix_fmt rgb24 '" + out + "'";
        ASSERT_EQ(std::system(command.c_str()), 0);
        const std::vector<uint8_t> rgb = fixtures::ReadFileBytes(out);
        std::vector<uint8_t> expected;
        // One step more than there are frames: the modulo brings back frame 0 for the ring frame.
        // For 64x48 that makes 13 pictures of 9216 bytes.
        for (size_t i = 0; i <= frames.size(); ++i) {
            for (uint8_t p : frames[i % frames.size()].pixels) {
                expected.insert(expected.end(), {palette[p].r, palette[p].g, palette[p].b});
            }
        }
        // Comparing inside EXPECT_TRUE keeps the failure text to the decoded size instead of
        // printing the vectors.
        EXPECT_TRUE(rgb == expected) << "ffmpeg decoded " << rgb.size() << " bytes";
    }
}

}  // namespace
