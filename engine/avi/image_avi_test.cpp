// mImageAVI: the header and the choice of streams, frames read in order (rec groups, empty
// chunks, palette changes, the end of the movie), the key-colour pick, jumps through the
// index, from the decoded frame or from the start, and the reports of the codec.
#include "engine/avi/image_avi.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/avi/avi_test_support.h"
#include "kernel32/global_memory.h"
#include "testing/temp_dir.h"

namespace {

using avitest::AviOn;
using avitest::Boxes;
using avitest::kHeight;
using avitest::kWidth;
using avitest::MarkerFrame;
using avitest::MarkerMain;
using avitest::MarkerMovie;
using avitest::MarkerVideo;
using avitest::MarkOf;
using fixtures::AviStream;
using fixtures::AviWriter;

// Both ends are included, so Range(1, 2) gives {1, 2}, and a first above last gives an empty list.
// The results are compared with AviOn::Marks(), which lists marks in rising order.
std::vector<int> Range(int first, int last) {
    std::vector<int> values;
    for (int i = first; i <= last; ++i) {
        values.push_back(i);
    }
    return values;
}

// An 8-bit mono stream. Tests with several audio streams give them different rates, so that
// streamFormat->rate tells which one was chosen.
AviStream Audio(uint32_t rate, uint16_t priority = 0, uint32_t length = 0) {
    AviStream audio;
    audio.type = "auds";
    audio.priority = priority;
    audio.length = length;
    audio.format = fixtures::WaveFormat(rate, 8, 1);
    return audio;
}

// Reading the header must leave the movie untouched: decodedFrame is still -1 and the file stands
// at the first movie chunk, ready for the first ReadFrame.
TEST(ImageAviTest, ReadHeaderFillsTheRecords) {
    fixtures::AviMain main = MarkerMain(3);
    // The delay is in whole milliseconds and is cut off, not rounded: 66999 microseconds give 66,
    // where rounding would give 67.
    main.microsPerFrame = 66999;
    AviWriter writer(main, {MarkerVideo("RLE ")});
    for (int i = 0; i < 3; ++i) {
        writer.Chunk("00dc", MarkerFrame(i));
    }
    AviOn f(writer.Bytes());
    mImageAVI& avi = f.avi;
    ASSERT_EQ(avi.ReadHeader(), 1);  // "RLE " opens the run-length decompressor
    EXPECT_EQ(avi.imageInfo->format, kFormatAVI);
    EXPECT_EQ(avi.imageInfo->frameCount, 3);
    EXPECT_EQ(avi.imageInfo->dataSize, f.bytes.size());
    EXPECT_EQ(avi.frameInfo->width, kWidth);
    EXPECT_EQ(avi.frameInfo->height, kHeight);
    EXPECT_EQ(avi.frameInfo->delay, 66);
    EXPECT_EQ(avi.frameInfo->bitsPerPixel, 8);
    EXPECT_EQ(avi.frameInfo->current, 0);
    EXPECT_EQ(avi.frameInfo->colors, avi.frameSurface.info->colors);
    EXPECT_EQ(avi.frameInfo->colors[7].rgbRed, 7);  // the stream's own colours
    EXPECT_EQ(avi.frameInfo->colorsChanged, 1);
    EXPECT_EQ(avi.streamInfo->kind, avi::kKindNone);
    EXPECT_EQ(avi.streamInfo->itemCount, 0u);
    EXPECT_NE(avi.indexStart, 0u);
    EXPECT_EQ(avi.decodedFrame, -1);
    EXPECT_EQ(avi.state->position, LONG(avi.moviStart));
    EXPECT_TRUE(Boxes().empty());
}

// With a count of 0 in the main header the video chunks are counted instead. The palette change is
// no frame, the chunk inside the rec group is one, and so is the empty chunk, which makes 3.
// Counting moves through the movie, so the position check proves that the file is brought back to
// the first chunk.
TEST(ImageAviTest, AHeaderWithoutAFrameCountTakesTheMoviesCount) {
    AviWriter writer(MarkerMain(0), {MarkerVideo()});  // written as a stream
    writer.Chunk("00pc", fixtures::PaletteChange(0, {0}));
    writer.BeginRec().Chunk("00dc", MarkerFrame(0)).EndRec().Chunk("00dc", {});
    writer.Chunk("00dc", MarkerFrame(2));
    AviOn f(writer.Index(false).Bytes());
    ASSERT_EQ(f.avi.ReadHeader(), 1);
    EXPECT_EQ(f.avi.imageInfo->frameCount, 3);
    EXPECT_EQ(f.avi.state->position, LONG(f.avi.moviStart));
}

TEST(ImageAviTest, MissingPartsRefuseTheHeaderWithoutAReport) {
    const std::vector<uint8_t> good = MarkerMovie(2);
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    // Overwrites the first occurrence of a four-character id with another of the same length.
    // Sizes and offsets stay valid, so the header can be refused for the wrong id alone. The id
    // must occur in the movie, since the search result is used unchecked.
    auto replaced = [&](const char* from, const char* to) {
        std::vector<uint8_t> bytes = good;
        auto at = std::search(bytes.begin(), bytes.end(), from, from + 4);
        std::memcpy(&*at, to, 4);
        return bytes;
    };
    // Two ways to fail on the decompressor: no decompressor is found for the first handler, while
    // the second names the Video 1 decompressor but comes with a run-length format, which it turns
    // down.
    AviStream unknown = MarkerVideo("XVID");
    AviStream mismatched = MarkerVideo("MSVC");
    const Case cases[] = {
        {"form", replaced("AVI ", "WAVE")},
        {"hdrl", replaced("hdrl", "hdrX")},
        {"avih", replaced("avih", "avix")},
        {"strl", replaced("strl", "strX")},
        {"strf", replaced("strf", "strX")},
        {"movi", replaced("movi", "movX")},
        {"handler", AviWriter(MarkerMain(1), {unknown}).Bytes()},
        {"refused", AviWriter(MarkerMain(1), {mismatched}).Bytes()},
        {"no video", AviWriter(MarkerMain(1), {Audio(11025)}).Bytes()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AviOn f(c.bytes);
        EXPECT_EQ(f.avi.ReadHeader(), 0);
        // The stage is set as target, so -1 here comes from the refused header and not from a
        // missing target.
        EXPECT_EQ(f.avi.ReadFrame(0, 0, nullptr), -1);
    }
    EXPECT_TRUE(Boxes().empty());

    // A format shorter than its header: what it lacks reads as zeros (no colours).
    AviStream shortFormat = MarkerVideo();
    // 20 bytes end just after biCompression in a BITMAPINFOHEADER. Size, depth and compression are
    // still there, enough to decode the picture, while the rest of the header and the colour table
    // are cut off.
    shortFormat.format.resize(20);
    AviWriter writer(MarkerMain(1), {shortFormat});
    AviOn f(writer.Chunk("00dc", MarkerFrame(0)).Bytes());
    ASSERT_EQ(f.avi.ReadHeader(), 1);
    EXPECT_EQ(f.avi.ReadFrame(0, 0, nullptr), 0);
    EXPECT_EQ(f.Top(0), avitest::kBackground);
    EXPECT_EQ(f.avi.frameInfo->colors[1].rgbGreen, 0);
}

// Priorities {0, 1} choose stream 1, {1, 0} choose stream 0, and the tie {2, 2} goes to stream 1.
// Stream 1 paints the whole picture with index 7 and stream 0 with the background, so the top left
// pixel shows whose chunk was decoded. When stream 1 is chosen, its first chunk is still frame 0
// although a chunk of stream 0 lies before it.
TEST(ImageAviTest, StreamsOfTheHighestPriorityWinTheLaterOnTies) {
    struct Case {
        std::vector<uint16_t> videoPriorities;
        DWORD videoStream;
    } cases[] = {{{0, 1}, 1}, {{1, 0}, 0}, {{2, 2}, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.videoStream);
        std::vector<AviStream> streams;
        for (uint16_t priority : c.videoPriorities) {
            streams.push_back(MarkerVideo("MRLE", priority));
        }
        AviWriter writer(MarkerMain(1), streams);
        const std::vector<uint8_t> seven(size_t(kWidth) * kHeight, 7);
        writer.Chunk("00dc", MarkerFrame(0));
        writer.Chunk("01dc", fixtures::EncodeRle8(seven.data(), kWidth, kHeight));
        AviOn f(writer.Bytes());
        ASSERT_EQ(f.avi.ReadHeader(), 1);
        EXPECT_EQ(f.avi.videoStream, c.videoStream);
        ASSERT_EQ(f.avi.ReadFrame(0, 0, nullptr), 0);
        EXPECT_EQ(f.Top(0), c.videoStream == 1 ? 7 : avitest::kBackground);
    }
}

// Both audio streams have priority 0, so the first read takes the later one, stream 2.
// SetPosition(1) raises the priority to 99, which the streams in the file cannot beat on the
// second read. The item count must be 2 again and not 4, so it may not add up over reads.
TEST(ImageAviTest, TheAudioChoiceSurvivesAnotherHeaderRead) {
    AviWriter writer(MarkerMain(1), {MarkerVideo(), Audio(11025), Audio(22050)});
    writer.Chunk("00dc", MarkerFrame(0));
    AviOn f(writer.Bytes());
    mImageAVI& avi = f.avi;
    ASSERT_EQ(avi.ReadHeader(), 1);
    EXPECT_EQ(avi.streamInfo->itemCount, 2u);
    EXPECT_EQ(avi.audioStream, 2u);
    EXPECT_EQ(avi.audioChunkId, FourCC("02wb"));
    EXPECT_EQ(avi.streamFormat->rate, 22050u);

    EXPECT_EQ(avi.SetPosition(1), 1);
    EXPECT_EQ(avi.audioChunkId, FourCC("01wb"));
    EXPECT_EQ(avi.audioPriority, 99u);
    avi.imageInfo->format = 0;  // read again
    // ReadHeader starts at the file's current position, which the first read left inside the movie
    // list, so the file has to go back to the RIFF header first.
    avi.Seek(0, 0);
    ASSERT_EQ(avi.ReadHeader(), 1);
    EXPECT_EQ(avi.audioStream, 1u);
    EXPECT_EQ(avi.audioChunkId, FourCC("01wb"));
    EXPECT_EQ(avi.streamFormat->rate, 11025u);
    EXPECT_EQ(avi.streamInfo->itemCount, 2u);
}

// Frame numbers come from the order of the video chunks alone: JUNK and audio chunks do not count,
// and rec groups are entered as if their chunks lay directly in the movie list. The "00db" chunk
// counts like "00dc" because a video chunk is known by the stream digits in its id.
TEST(ImageAviTest, FramesComeInFileOrderThroughRecGroupsAndEmptyChunks) {
    AviWriter writer(MarkerMain(5), {MarkerVideo(), Audio(11025)});
    writer.Chunk("00dc", MarkerFrame(0)).Chunk("JUNK", std::vector<uint8_t>(7, 0));
    writer.BeginRec().Chunk("01wb", std::vector<uint8_t>(100, 0x80)).Chunk("00dc", MarkerFrame(1));
    writer.EndRec();
    writer.Chunk("00dc", {});  // repeats the picture, still a frame
    writer.BeginRec().Chunk("00db", MarkerFrame(3)).EndRec().Chunk("00dc", MarkerFrame(4));
    AviOn f(writer.Bytes());
    mImageAVI& avi = f.avi;
    // Lets repeated ReadFrame calls step through the movie without a SeekFrame before each of
    // them.
    avi.SetAutoAdvance(1);
    // Frame 3 is encoded as the difference from marker picture 2, so it paints pixel 3 and nothing
    // else. Mark 2 belonged to the empty chunk and therefore stays missing in the later pictures
    // too.
    const std::vector<std::vector<int>> marks = {{}, {1}, {1}, {1, 3}, {1, 3, 4}};
    for (LONG i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(avi.ReadFrame(0, 0, nullptr), i);
        EXPECT_EQ(f.Marks(), marks[size_t(i)]);
        // An empty chunk reports 0 frame bytes, which of these five frames is true for frame 2
        // alone.
        EXPECT_EQ(avi.frameInfo->frameBytes == 0, i == 2);
    }
    // The last frame repeats once reached; without autoAdvance a frame is drawn again
    // without reading the file.
    const LONG position = avi.CursorPosition();
    EXPECT_EQ(avi.ReadFrame(0, 0, nullptr), 4);
    avi.SetAutoAdvance(0);
    EXPECT_EQ(avi.ReadFrame(0, 0, nullptr), 4);
    EXPECT_EQ(avi.CursorPosition(), position);
    EXPECT_EQ(f.stage.info->topRow[4], MarkOf(4));  // drawn into the target
}

// The header promises 6 frames but the file holds 2, followed by 5 bytes that are too few for an
// 8-byte chunk header. The movie is read once from memory and once from disk, and both must end
// the same way.
TEST(ImageAviTest, AMissingFrameEndsTheMovieAndThePictureStays) {
    for (const bool fromDisk : {false, true}) {
        SCOPED_TRACE(fromDisk);
        AviWriter writer(MarkerMain(6), {MarkerVideo()});
        writer.Chunk("00dc", MarkerFrame(0)).Chunk("00dc", MarkerFrame(1)).Index(false);
        std::vector<uint8_t> bytes = writer.Bytes();
        bytes.insert(bytes.end(), {'0', '0', 'd', 'c', 9});  // a header cut short at the end
        fixtures::TempDir dir;
        AviOn f(bytes);
        mImageAVI disk;
        mImageAVI& avi = fromDisk ? disk : f.avi;
        if (fromDisk) {
            ASSERT_TRUE(disk.Open(dir.Write("cut.avi", bytes).c_str(), 0));
            disk.SetTarget(&f.stage);
        }
        avi.SetAutoAdvance(1);
        EXPECT_EQ(avi.ReadFrame(0, 0, nullptr), 0);
        EXPECT_EQ(avi.ReadFrame(0, 0, nullptr), 1);
        EXPECT_EQ(avi.ReadFrame(0, 0, nullptr), -1);
        EXPECT_EQ(avi.decodedFrame, 1);
        // Frame 5 is within the promised 6, so the jump is accepted. Its decoding loop breaks at
        // the first negative ReadFrame, and the result is 0 just as for a jump that arrives;
        // decodedFrame is what tells them apart.
        EXPECT_EQ(avi.SeekFrame(5, 0), 0);  // stops at the first frame that cannot be had
        EXPECT_EQ(avi.decodedFrame, 1);
        EXPECT_EQ(avi.frameSurface.info->topRow[1], MarkOf(1));
        disk.SetTarget(nullptr);
        if (fromDisk) {
            disk.Close();
        }
    }
}

// The change lies between the two frames, so it must not show until the second is read. It starts
// at entry 1 and holds two colours: 0x102030 becomes red 0x10, green 0x20, blue 0x30 in entry 1,
// 0x405060 goes to entry 2, and entry 3 keeps its old colour.
TEST(ImageAviTest, PaletteChangesRecolourTheFollowingPictures) {
    AviWriter writer(MarkerMain(2), {MarkerVideo()});
    writer.Chunk("00dc", MarkerFrame(0));
    writer.Chunk("00pc", fixtures::PaletteChange(1, {0x102030, 0x405060}));
    writer.Chunk("00dc", MarkerFrame(1));
    AviOn f(writer.Bytes());
    mImageAVI& avi = f.avi;
    avi.SetAutoAdvance(1);
    ASSERT_EQ(avi.ReadFrame(0, 0, nullptr), 0);
    EXPECT_EQ(avi.frameInfo->colors[1].rgbRed, 1);
    ASSERT_EQ(avi.ReadFrame(0, 0, nullptr), 1);  // the change is no picture
    EXPECT_EQ(f.Marks(), std::vector<int>{1});
    const RGBQUAD one = avi.frameInfo->colors[1];
    const RGBQUAD two = avi.frameInfo->colors[2];
    EXPECT_EQ((std::vector<int>{one.rgbRed, one.rgbGreen, one.rgbBlue, two.rgbRed, two.rgbBlue}),
              (std::vector<int>{0x10, 0x20, 0x30, 0x40, 0x60}));
    EXPECT_EQ(avi.frameInfo->colors[3].rgbRed, 3);
    EXPECT_EQ(avi.frameInfo->colorsChanged, 1);
    // The movie has no third frame, so the last one is shown again. No new palette change is met
    // on the way, and the flag drops back to 0.
    avi.ReadFrame(0, 0, nullptr);
    EXPECT_EQ(avi.frameInfo->colorsChanged, 0);
}

// Without a preset, the first decoded picture supplies the key: its top left pixel has the
// background index 1. A key set beforehand clears pickKey, so 5 survives the first frame.
TEST(ImageAviTest, TheFirstPicturesTopLeftPixelBecomesTheKeyColour) {
    for (const bool preset : {false, true}) {
        SCOPED_TRACE(preset);
        AviOn f(MarkerMovie(2));
        mImageAVI& avi = f.avi;
        ASSERT_EQ(avi.ReadHeader(), 1);
        if (preset) {
            avi.SetKeyColor(5);
            // SetKeyColor also switches transparency on. Taking it back lets both rounds expect 0,
            // which for the round without a preset shows that picking a key does not make the
            // picture transparent.
            avi.SetTransparent(0);
        }
        avi.ReadFrame(0, 0, nullptr);
        EXPECT_EQ(avi.frameInfo->keyColor, preset ? 5u : avitest::kBackground);
        EXPECT_EQ(avi.frameInfo->transparent, 0);
        EXPECT_EQ(avi.frameSurface.info->keyColor, avi.frameInfo->keyColor);
        EXPECT_EQ(avi.pickKey, 0);
    }
}

// The marks reveal the route of a jump. The index calls frame 20 a key frame although it paints a
// single pixel, so starting there leaves {20}, while decoding on from frame 0 leaves 1 to 20. With
// frame 0 as the one key frame, the index offers nothing after the decoded frame, and the jump
// decodes its way as well.
TEST(ImageAviTest, JumpsStartFromAKeyFrameTheDecodedFrameOrTheStart) {
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        std::vector<int> afterJump;  // marks after SeekFrame(20) from frame 0
    };
    std::vector<uint8_t> damaged = MarkerMovie(40, 5);
    // The index's offsets point nowhere: decoding goes on from the decoded frame.
    const std::string idx1 = "idx1";
    const size_t index = size_t(
        std::search(damaged.begin(), damaged.end(), idx1.begin(), idx1.end()) - damaged.begin());
    // Entries of 16 bytes follow the 8-byte chunk header, with the offset at byte 8 of an entry.
    // An offset of 3 finds no matching chunk id, whether counted from the movie list or from the
    // file's start; flags and ids stay intact, so the key frame is still found but cannot be used.
    for (size_t e = index + 8; e + 16 <= damaged.size(); e += 16) {
        fixtures::RiffWriter::Patch32(damaged, e + 8, 3);
    }
    const Case cases[] = {
        {"index", MarkerMovie(40, 5), {20}},
        {"offsets from the file's start", MarkerMovie(40, 5, true), {20}},
        {"offsets that match nothing", damaged, Range(1, 20)},
        {"no key frames", MarkerMovie(40), Range(1, 20)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AviOn f(c.bytes);
        mImageAVI& avi = f.avi;
        ASSERT_EQ(avi.ReadFrame(0, 0, nullptr), 0);
        EXPECT_EQ(avi.SeekFrame(20, 0), 0);
        EXPECT_EQ(avi.frameInfo->current, 20);
        EXPECT_EQ(avi.ReadFrame(0, 0, nullptr), 20);
        EXPECT_EQ(f.Marks(), c.afterJump);
    }
    // Short jumps forward decode on; jumps back replay from the start.
    AviOn f(MarkerMovie(40, 5));
    mImageAVI& avi = f.avi;
    avi.ReadFrame(0, 0, nullptr);
    // Origin 1 counts from decodedFrame, here 0, so this goes to 30. That is more than 10 frames
    // ahead, and the index starts it at key frame 30, leaving mark 30 alone in the picture.
    EXPECT_EQ(avi.SeekFrame(30, 1), 0);
    avi.ReadFrame(0, 0, nullptr);
    const LONG position = avi.CursorPosition();
    EXPECT_EQ(avi.SeekFrame(31, 0), 31);  // the next frame: nothing decoded yet
    EXPECT_EQ(avi.CursorPosition(), position);
    EXPECT_EQ(avi.decodedFrame, 30);
    // Five frames are not more than 10, so the index is not asked even though it lists 35 as a key
    // frame. Decoding on adds marks 31 to 35 to mark 30.
    EXPECT_EQ(avi.SeekFrame(5, 1), 0);  // 35: five frames on from 30
    avi.ReadFrame(0, 0, nullptr);
    EXPECT_EQ(f.Marks(), Range(30, 35));
    // Going back restarts at frame 0, which repaints the whole picture and so wipes marks 30 to 35
    // before 1 and 2 are painted.
    EXPECT_EQ(avi.SeekFrame(2, 0), 0);
    avi.ReadFrame(0, 0, nullptr);
    EXPECT_EQ(f.Marks(), Range(1, 2));
    // Origin 2 subtracts from the frame count: 40 - 1 = 39. A distance of 0 would give 40, which
    // is outside the movie.
    EXPECT_EQ(avi.SeekFrame(1, 2), 0);  // the last frame, counted back from the end
    EXPECT_EQ(avi.ReadFrame(0, 0, nullptr), 39);
    EXPECT_EQ(avi.SeekFrame(40, 0), 39);  // outside the movie: nothing changes
    EXPECT_EQ(avi.SeekFrame(-1, 0), 39);
    EXPECT_EQ(avi.decodedFrame, 39);
}

// All 30 frames are in the movie, but the index lists the first 12. The search for frame 25 runs
// out of entries at frame 11, puts the file back and gives up before current is touched. SeekFrame
// returns 0 here as it does after a successful jump, so the test looks at current, decodedFrame
// and the file position.
TEST(ImageAviTest, AnIndexThatEndsEarlyLeavesEverythingAsItWas) {
    AviWriter writer(MarkerMain(30), {MarkerVideo()});
    for (int i = 0; i < 30; ++i) {
        writer.Chunk("00dc", MarkerFrame(i), true, i < 12);
    }
    AviOn f(writer.Bytes());
    mImageAVI& avi = f.avi;
    avi.ReadFrame(0, 0, nullptr);
    const LONG position = avi.CursorPosition();
    EXPECT_EQ(avi.SeekFrame(25, 0), 0);
    EXPECT_EQ(avi.frameInfo->current, 0);
    EXPECT_EQ(avi.decodedFrame, 0);
    EXPECT_EQ(avi.CursorPosition(), position);
}

// The setters must change the codec's own record and frameSurface alike, because frameSurface is
// what gets drawn. colorsChanged takes the opposite of the remap flag.
TEST(ImageAviTest, OptionsReachTheFrameSurfaceAndWritesAreRefused) {
    AviOn f(MarkerMovie(1));
    mImageAVI& avi = f.avi;
    ASSERT_EQ(avi.ReadHeader(), 1);
    avi.SetRemap(1);
    EXPECT_EQ(avi.frameInfo->colorsChanged, 0);
    EXPECT_NE(avi.frameSurface.info->drawFlags & kDrawRemap, 0u);
    avi.SetRemap(0);
    EXPECT_EQ(avi.frameInfo->colorsChanged, 1);
    avi.SetTransparent(1);
    EXPECT_NE(avi.frameSurface.info->drawFlags & kDrawTransparent, 0u);
    EXPECT_EQ(avi.WriteHeader(), 0);
    EXPECT_EQ(avi.WriteFrame(0, 0, nullptr), 0);
    EXPECT_EQ(Boxes(), (std::vector<std::string>{"mImageAVI: Not implemented",
                                                 "mImageAVI: Not implemented"}));
    mImageAVI free;
    EXPECT_EQ(free.ReadFrame(0, 0, nullptr), -1);  // no target
}

// A frame bitmap can be made while the codec has no target, and the codec must be without one
// again afterwards. The bitmaps belong to the caller, who deletes them.
TEST(ImageAviTest, AFrameBitmapHoldsTheCurrentFrame) {
    AviOn f(MarkerMovie(6));
    f.avi.SetTarget(nullptr);
    mBitmap* first = f.avi.CreateFrameBitmap(0);  // reads the header first
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->info->width, kWidth);
    EXPECT_EQ(first->info->topRow[0], avitest::kBackground);
    EXPECT_EQ(first->info->keyColor, avitest::kBackground);
    EXPECT_EQ(first->info->colors[9].rgbRed, 9);
    // The jump to frame 4 decodes the frames before it through ReadFrame, which returns -1 without
    // a target and would end the loop at once. The stage is therefore lent for the jump and taken
    // away again.
    f.avi.SetTarget(&f.stage);
    f.avi.SeekFrame(4, 0);
    f.avi.SetTarget(nullptr);
    mBitmap* fourth = f.avi.CreateFrameBitmap(0);
    ASSERT_NE(fourth, nullptr);
    EXPECT_EQ(fourth->info->topRow[4], MarkOf(4));
    EXPECT_EQ(f.avi.target, nullptr);
    delete first;
    delete fourth;
}

// The codec is made with new so that its destructor has run before the boxes are read. Two holders
// still give one message, since the destructor reports once for any count other than 0 and then
// clears it.
TEST(ImageAviTest, DestroyingAHeldCodecWarns) {
    auto* avi = new mImageAVI;
    avi->refCount = 2;
    delete avi;
    EXPECT_EQ(Boxes(), std::vector<std::string>{"mImageAVI: Still in use"});
}

}  // namespace

namespace {

// A movie with most of what a file can hold: two streams, rec groups, a palette change, an
// empty chunk and the index.
std::vector<uint8_t> RichMovie() {
    // The audio length matches the data: 12 chunks of 100 samples of one byte. Key frames are 0, 4
    // and 8, the palette changes before frame 4, and frame 7 is the empty chunk.
    AviWriter writer(MarkerMain(12), {MarkerVideo(), Audio(11025, 0, 1200)});
    for (int i = 0; i < 12; ++i) {
        writer.BeginRec().Chunk("01wb", std::vector<uint8_t>(100, uint8_t(i))).EndRec();
        if (i == 4) {
            writer.Chunk("00pc", fixtures::PaletteChange(0, {0xFFFFFF, 0x808080}));
        }
        writer.Chunk("00dc", i == 7 ? std::vector<uint8_t>{} : MarkerFrame(i), i % 4 == 0);
    }
    return writer.Bytes();
}

// Video 1 movies of 16 and 8 bits whose frames are noise.
std::vector<uint8_t> NoiseMovie(uint16_t bits) {
    AviStream video = MarkerVideo("MSVC");
    video.format =
        fixtures::VideoFormat(kWidth, kHeight, bits, FourCC("MSVC"), bits == 8 ? 256 : 0);
    AviWriter writer(MarkerMain(12), {video});
    // The generator starts from the bit depth, so the noise is the same on each run. Bytes are
    // taken from bit 16 upwards because the low bits of such a generator repeat after short
    // periods. Frames grow from 40 to 117 bytes.
    uint32_t x = bits;
    for (int i = 0; i < 12; ++i) {
        std::vector<uint8_t> noise(size_t(40 + i * 7));
        for (uint8_t& b : noise) {
            x = x * 1103515245u + 12345u;
            b = uint8_t(x >> 16);
        }
        writer.Chunk("00dc", noise);
    }
    return writer.Bytes();
}

// Nothing is expected of the pictures: the test passes if 200 damaged copies of each movie can be
// opened, read and searched without a crash. The seed starts anew for each movie, so the round
// number in the trace is enough to repeat a failure.
TEST(ImageAviTest, DamagedMoviesAreRefusedOrPlayedWithoutHarm) {
    for (const std::vector<uint8_t>& good : {RichMovie(), NoiseMovie(16), NoiseMovie(8)}) {
        uint32_t seed = 12345;
        auto next = [&] {
            seed = seed * 1103515245u + 12345u;
            return seed >> 8;
        };
        for (int round = 0; round < 200; ++round) {
            std::vector<uint8_t> bytes = good;
            const int changes = 1 + int(next() % 6);
            for (int c = 0; c < changes; ++c) {
                const size_t at = next() % bytes.size();
                // Sizes and counts are what damage hurts most: write large and small values.
                const uint32_t values[] = {0, 1, 0xFF, 0xFFFFFFFF, 0x7FFFFFFF, next()};
                // A 32-bit value needs four bytes, so the last three positions of the file can get
                // just a single random byte.
                if (at + 4 <= bytes.size() && next() % 2) {
                    fixtures::RiffWriter::Patch32(bytes, at, values[next() % 6]);
                } else {
                    bytes[at] = uint8_t(next());
                }
            }
            // About a quarter of the copies are also cut short, possibly down to no bytes at all.
            if (next() % 4 == 0) {
                bytes.resize(next() % bytes.size());
            }
            SCOPED_TRACE(round);
            AviOn f(bytes);
            mImageAVI& avi = f.avi;
            if (!avi.ReadHeader()) {
                continue;
            }
            avi.SetAutoAdvance(1);
            // 14 reads go past the end of a 12-frame movie. Drawing at (-3, 1) puts the left
            // columns and the bottom row outside the 64 by 4 stage, so clipping is exercised too.
            for (int i = 0; i < 14; ++i) {
                avi.ReadFrame(-3, 1, nullptr);
            }
            avi.SeekFrame(0, 0);
            avi.ReadFrame(0, 0, nullptr);
            // From frame 0 this is a jump of 11, just over the limit of 10, so the damaged index
            // is searched. The jumps to 0 and 3 around it take the way back to the start.
            avi.SeekFrame(11, 0);
            avi.ReadFrame(0, 0, nullptr);
            avi.SeekFrame(3, 0);
            avi.ReadFrame(0, 0, nullptr);
        }
    }
}

}  // namespace

namespace {

// Each round lets a later allocation fail, until one round needs fewer allocations than n and
// succeeds. A failed round must show exactly one "Out of memory" box, and after each round the
// number of global blocks must be what it was before the first.
TEST(ImageAviTest, EveryAllocationThatFailsIsReportedAndNothingLeaks) {
    AviStream video = MarkerVideo();
    video.suggestedBuffer = 8;  // smaller than the frames: the buffer grows on a disk file
    AviWriter writer(MarkerMain(2), {video});
    writer.Chunk("00dc", MarkerFrame(0)).Chunk("00dc", MarkerFrame(1));
    const std::vector<uint8_t> bytes = writer.Bytes();
    fixtures::TempDir dir;
    const std::string path = dir.Write("movie.avi", bytes);
    const size_t before = hosted::GlobalBlockCount();
    bool succeeded = false;
    int failures = 0;
    for (int n = 1; !succeeded; ++n) {
        SCOPED_TRACE(n);
        // Ends the loop if a round never succeeds, for instance when an error has another cause
        // than the failed allocation.
        ASSERT_LT(n, 20);
        headless::Current()->ClearMessageBoxes();
        {
            // The codec and the stage live in an inner scope so that both are destroyed, and their
            // blocks freed, before the blocks are counted.
            mImageAVI avi;
            mBitmap stage(kWidth, kHeight, 8);
            ASSERT_TRUE(avi.Open(path.c_str(), 0));
            avi.SetTarget(&stage);
            // Armed after the file is open and the stage exists, so the count covers ReadHeader
            // and ReadFrame alone. It is switched off right after them, which keeps the checks and
            // the cleanup from failing.
            hosted::FailAllocationAfter(n);
            const LONG header = avi.ReadHeader();
            const LONG frame = header ? avi.ReadFrame(0, 0, nullptr) : -1;
            hosted::FailAllocationAfter(0);
            succeeded = header == 1 && frame == 0;
            if (!succeeded) {
                ++failures;
                ASSERT_EQ(Boxes().size(), 1u);
                EXPECT_NE(Boxes()[0].find(": Out of memory"), std::string::npos) << Boxes()[0];
            }
            avi.SetTarget(nullptr);
            avi.Close();
        }
        EXPECT_EQ(hosted::GlobalBlockCount(), before);
    }
    // The format, the suggested frame buffer, frameSurface and the frame buffer's growth.
    EXPECT_GE(failures, 4);
}

}  // namespace
