// mImageFlic on files that are damaged or written by other tools: refused headers, frames
// that fail once and stay quiet, padded frames, FLI files without frame offsets, missing ring
// frames, and disk files read through a small window.
#include <gtest/gtest.h>

#include "engine/flic/flic_test_support.h"
#include "kernel32/global_memory.h"
#include "testing/temp_dir.h"

namespace {

using flictest::Boxes;
using flictest::FillChunk;
using flictest::FillFrames;
using flictest::FillOf;
using flictest::FlicOn;

// Width and height must agree with the 6 and 4 passed to FillChunk in the tests below that build
// frames by hand.
const flc::FlcHeader kSmall = flc::FlcHeader::Flc(6, 4, 40);

// Each case damages one good file in one place and expects the same outcome: the header is
// refused, the codec is left closed with format 0, and a later ReadFrame returns -1. The box list
// is compared whole, so that ReadFrame must not add a second message.
TEST(FlicFaultsTest, RefusedHeadersUnloadTheCodec) {
    const std::vector<uint8_t> good = FillFrames(kSmall, {1});
    const struct {
        const char* name;
        size_t offset;  // the byte patched, or the length kept when `cut`
        uint8_t value;
        bool cut;
    } cases[] = {
        {"wrong magic", 4, 0x13, false},
        {"shorter than the header", 100, 0, true},
        {"width 0", 8, 0, false},
        {"height 0", 10, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> bytes = good;
        // A cut case uses offset as the new length and ignores value; the others keep the length
        // and patch.
        if (c.cut) {
            bytes.resize(c.offset);
        } else {
            // Both bytes of the 16-bit field are set. Width 6 is stored as 06 00 and becomes 0,
            // and the magic becomes 0x1313.
            bytes[c.offset] = c.value;
            bytes[c.offset + 1] = c.value;
        }
        // Boxes from the previous case would otherwise be counted in this one's exact comparison.
        headless::Current()->ClearMessageBoxes();
        FlicOn f(bytes);
        EXPECT_EQ(f.flic.ReadHeader(), 0);
        EXPECT_EQ(f.flic.imageInfo->format, 0u);
        EXPECT_EQ(f.flic.state->isOpen, 0u);
        EXPECT_EQ(f.flic.ReadFrame(0, 0, nullptr), -1);
        EXPECT_EQ(Boxes(), std::vector<std::string>{"mImageFlic: File type error"});
    }
}

TEST(FlicFaultsTest, AWorkBitmapThatCannotBeMadeFailsTheHeader) {
    FlicOn f(FillFrames(kSmall, {1}));
    // Armed only once the fixture is built, so that the failure falls inside ReadHeader and not in
    // the setup.
    hosted::FailAllocationAfter(1);
    EXPECT_EQ(f.flic.ReadHeader(), 0);
    EXPECT_EQ(f.flic.imageInfo->format, 0u);
    EXPECT_EQ(f.flic.work, nullptr);
    // The one message comes from the bitmap; ReadHeader fails without adding its own.
    EXPECT_EQ(Boxes(), std::vector<std::string>{"mBitmap: Out of memory"});
}

TEST(FlicFaultsTest, AnFliWithoutFrameOffsetsLoopsOntoItsSecondFrame) {
    // FLI files leave both offsets 0; after the ring frame play must go on at frame 1.
    FlicOn f(FillFrames(flc::FlcHeader::Fli(6, 4, 5), {10, 11, 12, 13}, 10));
    ASSERT_EQ(f.flic.ReadHeader(), 1);
    // The first round reaches the ring frame only at its end. The later rounds are the ones that
    // show play going on from the ring frame to frame 1.
    for (int loop = 0; loop < 3; ++loop) {
        for (LONG i = 1; i < 4; ++i) {
            f.flic.SeekFrame(i, 0);
            ASSERT_EQ(FillOf(f.Picture()), 10 + i) << "loop " << loop;
        }
        EXPECT_EQ(f.flic.SeekFrame(0, 0), 0);
        // The ring frame has already brought the picture back to frame 0, so no ReadFrame is
        // needed here.
        EXPECT_EQ(f.flic.shown, 0);
        EXPECT_EQ(FillOf(f.Picture()), 10);
    }
    EXPECT_TRUE(Boxes().empty());
}

TEST(FlicFaultsTest, ThePadAfterAFramesLastChunkIsSteppedOver) {
    // Frame sizes that count a pad byte no chunk covers, as some writers make them.
    flc::FlcWriter writer(kSmall);
    for (uint8_t fill : {1, 2, 3}) {
        writer.BeginFrame();
        const flcfix::Chunk chunk = FillChunk(6, 4, fill);
        writer.AddChunk(chunk.type, chunk.payload);
        // Added before EndFrame, so that the frame's size includes the byte although no chunk
        // does.
        writer.AddRaw(std::vector<uint8_t>{0});
        writer.EndFrame();
    }
    FlicOn f(writer.Finish());
    ASSERT_EQ(f.flic.ReadHeader(), 1);
    // Frame 1 starts behind one pad and frame 2 behind two, so a pad taken for the start of a
    // frame header would spoil these seeks. Frame 2 carries fill 3.
    f.flic.SeekFrame(1, 0);
    f.flic.SeekFrame(2, 0);
    EXPECT_EQ(f.flic.shown, 2);
    EXPECT_EQ(FillOf(f.Picture()), 3);
    EXPECT_TRUE(Boxes().empty());
}

// Frames 0 and 1 are good, with fills 1 and 2, and frame 2 is damaged. The first two cases put a
// valid chunk of fill 9 before the bad one; the picture must still show fill 2, so a frame is
// refused as a whole and its good chunks leave no trace.
TEST(FlicFaultsTest, ADamagedFrameIsReportedOnceAndKeepsTheLastGoodPicture) {
    const struct {
        const char* name;
        std::vector<flcfix::Chunk> chunks;
        std::optional<uint32_t> frameSize;
        uint16_t frameType;
    } cases[] = {
        {"chunk size below its header",
         {FillChunk(6, 4, 9), {flc::kByteRun, {}, 3}},
         {},
         flc::kFrameType},
        {"chunk size past the end of the data",
         {FillChunk(6, 4, 9), {flc::kByteRun, {}, 5000}},
         {},
         flc::kFrameType},
        {"frame size below its header", {FillChunk(6, 4, 9)}, 8, flc::kFrameType},
        {"not a frame", {FillChunk(6, 4, 9)}, {}, flc::kPrefixType},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        headless::Current()->ClearMessageBoxes();
        flc::FlcWriter writer(kSmall);
        for (uint8_t fill : {1, 2}) {
            writer.BeginFrame();
            const flcfix::Chunk chunk = FillChunk(6, 4, fill);
            writer.AddChunk(chunk.type, chunk.payload);
            writer.EndFrame();
        }
        writer.BeginFrame(c.frameType);
        for (const flcfix::Chunk& chunk : c.chunks) {
            writer.AddChunk(chunk.type, chunk.payload, chunk.sizeField);
        }
        writer.EndFrame(c.frameSize);
        std::vector<uint8_t> bytes = writer.Finish();
        // The writer was given three frames. Raising the count after Finish makes frame 3 exist
        // for the codec with no good data behind it.
        bytes[flc::kOffsetFrames] = 4;  // frames 2 and 3 lie at or after the damage
        FlicOn f(bytes);
        mImageFlic& flic = f.flic;
        ASSERT_EQ(flic.ReadHeader(), 1);
        flic.SeekFrame(1, 0);
        flic.SeekFrame(2, 0);
        EXPECT_EQ(flic.shown, 1);
        EXPECT_EQ(FillOf(f.Picture()), 2);
        EXPECT_EQ(flic.ReadFrame(0, 0, nullptr), -1);
        flic.SeekFrame(3, 0);
        EXPECT_EQ(flic.ReadFrame(0, 0, nullptr), -1);
        EXPECT_EQ(flic.shown, 1);
        // Two seeks and two reads met the damage, yet there is one box: after the first report the
        // codec stays quiet until a rewind.
        EXPECT_EQ(Boxes(), std::vector<std::string>{"mImageFlic: Bad frame header"});
        flic.SeekFrame(0, 0);  // a rewind tries again, and reports again
        EXPECT_EQ(flic.ReadFrame(0, 0, nullptr), 0);
        flic.SeekFrame(1, 0);
        flic.SeekFrame(2, 0);
        // The list was not cleared at the rewind, so 2 means one report for each pass.
        EXPECT_EQ(Boxes().size(), 2u);
    }
}

TEST(FlicFaultsTest, WithoutARingFrameFrameZeroIsDecodedAgain) {
    FlicOn f(FillFrames(kSmall, {1, 2, 3}));  // the data ends after the last frame
    mImageFlic& flic = f.flic;
    ASSERT_EQ(flic.ReadHeader(), 1);
    for (int loop = 0; loop < 2; ++loop) {
        flic.SeekFrame(1, 0);
        flic.SeekFrame(2, 0);
        EXPECT_EQ(FillOf(f.Picture()), 3);
        EXPECT_EQ(flic.SeekFrame(0, 0), 0);
        // Unlike a seek over a ring frame, this one only goes back to the start; the picture stays
        // at frame 2 until ReadFrame decodes frame 0.
        EXPECT_EQ(flic.shown, 2);  // nothing decoded yet
        EXPECT_EQ(flic.ReadFrame(0, 0, nullptr), 0);
        EXPECT_EQ(FillOf(f.Picture()), 1);
    }
    // Data that ends where a ring frame could stand is no error.
    EXPECT_TRUE(Boxes().empty());
}

TEST(FlicFaultsTest, ADamagedRingFrameIsReportedOnlyOnce) {
    flc::FlcWriter writer(kSmall);
    for (uint8_t fill : {1, 2}) {
        writer.BeginFrame();
        const flcfix::Chunk chunk = FillChunk(6, 4, fill);
        writer.AddChunk(chunk.type, chunk.payload);
        writer.EndFrame();
    }
    // Twenty bytes are more than a 16-byte frame header, so a header can be read here and found
    // wrong, which differs from data that simply ends.
    writer.AddRaw(std::vector<uint8_t>(20, 0x5A));  // where the ring frame should be
    FlicOn f(writer.Finish());
    ASSERT_EQ(f.flic.ReadHeader(), 1);
    // Each round falls back to decoding frame 0 and still succeeds. The single box at the end
    // shows that going back to the start does not renew this report, as it does for a damaged
    // ordinary frame.
    for (int loop = 0; loop < 3; ++loop) {
        f.flic.SeekFrame(1, 0);
        EXPECT_EQ(f.flic.SeekFrame(0, 0), 0);
        EXPECT_EQ(f.flic.ReadFrame(0, 0, nullptr), 0);
        EXPECT_EQ(FillOf(f.Picture()), 1);
    }
    EXPECT_EQ(Boxes(), std::vector<std::string>{"mImageFlic: Bad frame header"});
}

TEST(FlicFaultsTest, ADiskFileReadThroughASmallWindowDecodesLikeMemory) {
    // Frames wider than the window and the wrap area, LITERAL rows among them.
    auto frames = flcfix::SceneFrames(64, 20, 6);
    flc::FlcWriter writer(flc::FlcHeader::Flc(64, 20, 40));
    writer.BeginFrame();
    writer.AddChunk(flc::kColor256, flc::EncodeColor256(flcfix::TestPalette()));
    // A literal 64 by 20 picture is 1280 bytes, far more than the buffer sizes set below, so this
    // one chunk needs many refills.
    writer.AddChunk(flc::kLiteral, flc::EncodeLiteral(frames[0]));
    writer.EndFrame();
    for (size_t i = 1; i < frames.size(); ++i) {
        writer.BeginFrame();
        // Each delta is made against the picture before it, so a wrong pixel in one frame carries
        // into later ones.
        writer.AddChunk(flc::kDeltaFlc, *flc::EncodeDeltaFlc(frames[i - 1], frames[i]));
        writer.EndFrame();
    }
    writer.BeginRingFrame();
    // Leads from the last picture back to the first, so that SeekFrame(0, 0) after frame 5 gives
    // frames[0] exactly.
    writer.AddChunk(flc::kDeltaFlc, *flc::EncodeDeltaFlc(frames.back(), frames[0]));
    writer.EndFrame();
    const std::vector<uint8_t> bytes = writer.Finish();
    fixtures::TempDir dir;
    const std::string path = dir.Write("scene.flc", bytes);
    mImageFlic flic;
    // Set before Open, so that the file is read with the small sizes from the start.
    flic.SetBufferSizes(64, 8);
    ASSERT_EQ(flic.Open(path.c_str(), 0), 1);
    ASSERT_EQ(flic.ReadHeader(), 1);
    for (int loop = 0; loop < 2; ++loop) {
        for (LONG i = 1; i < 6; ++i) {
            flic.SeekFrame(i, 0);
            ASSERT_EQ(flcfix::PictureOf(*flic.workInfo), frames[i]) << i;
        }
        flic.SeekFrame(0, 0);
        ASSERT_EQ(flcfix::PictureOf(*flic.workInfo), frames[0]);
    }
    flic.SeekFrame(4, 0);
    flic.ReadFrame(0, 0, nullptr);
    flic.SeekFrame(2, 0);  // a rewind through the disk window
    flic.ReadFrame(0, 0, nullptr);
    EXPECT_EQ(flcfix::PictureOf(*flic.workInfo), frames[2]);
    // Frame 0 holds the only LITERAL chunk. It is decoded once at the beginning and once more for
    // the jump back from 4 to 2, which replays the deltas from the start; the loops return to
    // frame 0 through the ring delta and add no message.
    EXPECT_EQ(Boxes(), (std::vector<std::string>{"mImageFlic: Not tested:LITERAL",
                                                 "mImageFlic: Not tested:LITERAL"}));
}

}  // namespace
