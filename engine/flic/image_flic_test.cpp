// mImageFlic: the header, stepping and looping, jumps, the key pick, the options on the work
// bitmap, drawing into a target, and the reports of the codec.
#include "engine/flic/image_flic.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/flic/flic_test_support.h"
#include "tools/flc/flc_reader.h"

namespace {

using flictest::Boxes;
using flictest::FillFrames;
using flictest::FillOf;
using flictest::FlicOn;

// Builds an encoded file of square pictures, `size` pixels a side, with a ring frame after the
// last one. The looping tests below depend on that ring.
std::vector<uint8_t> SpriteAnimation(int size, int frames) {
    return flcfix::Animation(flcfix::SpriteFrames(size, frames));
}

// ReadHeader ends by priming frame 0, so one call must leave the records filled and the picture
// decoded, with nothing drawn.
TEST(ImageFlicTest, ReadHeaderFillsTheRecordsAndDecodesFrameZero) {
    const auto frames = flcfix::SceneFrames(16, 12, 3);
    FlicOn f(flcfix::Animation(frames, 40));
    mImageFlic& flic = f.flic;
    ASSERT_EQ(flic.ReadHeader(), 1);
    EXPECT_EQ(flic.imageInfo->format, kFormatFLC);
    EXPECT_EQ(flic.imageInfo->frameCount, 3);
    // dataSize is copied from the first header field, so this holds because the file states its
    // own full length there.
    EXPECT_EQ(flic.imageInfo->dataSize, f.bytes.size());
    EXPECT_EQ(flic.imageInfo->kindCode, 4u);
    EXPECT_EQ(flic.frameInfo->width, 16);
    EXPECT_EQ(flic.frameInfo->height, 12);
    EXPECT_EQ(flic.frameInfo->bitsPerPixel, 8);
    EXPECT_EQ(flic.frameInfo->planes, 1);
    EXPECT_EQ(flic.frameInfo->delay, 40);
    EXPECT_EQ(flic.frameInfo->current, 0);
    EXPECT_EQ(flic.shown, 0);
    EXPECT_EQ(flic.priming, 0);
    EXPECT_EQ(f.Picture(), frames[0]);
    // The pointers must be equal, not just the colours: colour chunks are decoded through
    // frameInfo->colors and have to land in the work bitmap's own table.
    EXPECT_EQ(flic.frameInfo->colors, flic.workInfo->colors);
    EXPECT_EQ(flic.frameInfo->colors[9].rgbBlue, flcfix::TestPalette()[9].b);
    // Frame 0's colour chunk raises the flag because remap is off. A priming ReadFrame does not
    // clear it, so it survives until the first ordinary ReadFrame.
    EXPECT_EQ(flic.frameInfo->colorsChanged, 1);
    EXPECT_EQ(flic.ReadHeader(), 0);  // read before
    EXPECT_TRUE(Boxes().empty());
}

// FLI speeds are converted with speed * 100 / 7, rounded down: 5 gives 500 / 7 = 71 and 70 gives
// 1000. The largest speed would pass the 32-bit range after the conversion, so it is held at
// 0x7FFFFFFF. An FLC speed is taken unchanged.
TEST(ImageFlicTest, DelayComesFromTheSpeed) {
    const struct {
        flc::FlcHeader header;
        LONG delay;
        DWORD format;
    } cases[] = {
        {flc::FlcHeader::Fli(4, 4, 5), 71, kFormatFLI},
        {flc::FlcHeader::Fli(4, 4, 70), 1000, kFormatFLI},
        {flc::FlcHeader::Flc(4, 4, 40), 40, kFormatFLC},
        {flc::FlcHeader::Fli(4, 4, 0x7FFFFFFF), 0x7FFFFFFF, kFormatFLI},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.delay);
        FlicOn f(FillFrames(c.header, {1}));
        ASSERT_EQ(f.flic.ReadHeader(), 1);
        EXPECT_EQ(f.flic.frameInfo->delay, c.delay);
        EXPECT_EQ(f.flic.imageInfo->format, c.format);
    }
}

// Compares the codec picture by picture with an independent decoder of the same bytes.
TEST(ImageFlicTest, SteppingAndTheRingFrameFollowTheFile) {
    const std::vector<uint8_t> bytes = SpriteAnimation(24, 48);
    const flc::DecodedFlic reference = flc::DecodeFlic(bytes);  // 48 frames and the ring
    FlicOn f(bytes);
    mImageFlic& flic = f.flic;
    ASSERT_EQ(flic.ReadHeader(), 1);
    // The second round matters: it passes only if play resumes at the second frame after the ring
    // frame. Resuming at the first frame would apply frame 0 where frame 1 is expected.
    for (int loop = 0; loop < 2; ++loop) {
        for (LONG i = 1; i < 48; ++i) {
            SCOPED_TRACE(i);
            // A target of shown + 1 is decoded inside SeekFrame, so the picture can be checked
            // without a ReadFrame.
            ASSERT_EQ(flic.SeekFrame(i, 0), i);
            ASSERT_EQ(flic.shown, i);
            ASSERT_EQ(f.Picture(), reference.pictures[i]);
            // Every pixel the frame changed lies inside `changed`.
            const RECT& c = flic.frameInfo->changed;
            for (int y = 0; y < 24; ++y) {
                for (int x = 0; x < 24; ++x) {
                    // The picture before frame 1 is pictures[0] in both rounds, because the ring
                    // frame restores it at the end of the first.
                    if (reference.pictures[i].At(x, y) != reference.pictures[i - 1].At(x, y)) {
                        ASSERT_TRUE(x >= c.left && x < c.right && y >= c.top && y < c.bottom);
                    }
                }
            }
        }
        // Frame 47 is shown and the target is 0, so the ring frame's delta is applied to the last
        // picture instead of decoding frame 0 afresh.
        EXPECT_EQ(flic.SeekFrame(0, 0), 0);
        EXPECT_EQ(flic.shown, 0);
        EXPECT_EQ(f.Picture(), reference.pictures[0]);
    }
    EXPECT_TRUE(Boxes().empty());
}

// A jump decodes the frames before its target and leaves the target to the next ReadFrame. That is
// why SeekFrame returns 0 here while current already names the target.
TEST(ImageFlicTest, JumpsReplayFromTheFrameShownOrFromFrameZero) {
    const auto frames = flcfix::SceneFrames(20, 16, 12);
    FlicOn f(flcfix::Animation(frames));
    mImageFlic& flic = f.flic;
    ASSERT_EQ(flic.ReadHeader(), 1);
    for (LONG i = 1; i <= 3; ++i) {
        flic.SeekFrame(i, 0);
    }
    // From frame 3 the replay decodes 4 to 9 and stops with current at 10 and shown at 9.
    EXPECT_EQ(flic.SeekFrame(10, 0), 0);
    EXPECT_EQ(flic.frameInfo->current, 10);
    EXPECT_EQ(flic.shown, 9);
    EXPECT_EQ(f.Picture(), frames[9]);
    // Several frames went into the picture, so the rectangle of the last one would be too small; a
    // jump reports the full 20 by 16.
    const RECT& c = flic.frameInfo->changed;
    EXPECT_TRUE(c.left == 0 && c.top == 0 && c.right == 20 && c.bottom == 16);
    EXPECT_EQ(flic.ReadFrame(0, 0, nullptr), 10);
    EXPECT_EQ(f.Picture(), frames[10]);

    // The target lies behind frame 10 and deltas cannot be undone, so frames 0 and 1 are decoded
    // again from the start of the data.
    EXPECT_EQ(flic.SeekFrame(2, 0), 0);  // behind: from frame 0
    EXPECT_EQ(flic.shown, 1);
    EXPECT_EQ(flic.ReadFrame(0, 0, nullptr), 2);
    EXPECT_EQ(f.Picture(), frames[2]);

    // Origin 1 counts from shown, which is 2, so the target is 3. Being the next frame, it is
    // decoded at once and its number is returned, not 0.
    EXPECT_EQ(flic.SeekFrame(1, 1), 3);  // relative to the frame shown
    EXPECT_EQ(f.Picture(), frames[3]);
    // Origin 2 counts back from frameCount: 12 - 1 = 11, reached by replaying frames 4 to 10.
    EXPECT_EQ(flic.SeekFrame(1, 2), 0);  // frameCount - 1
    EXPECT_EQ(flic.ReadFrame(0, 0, nullptr), 11);
    EXPECT_EQ(f.Picture(), frames[11]);
}

TEST(ImageFlicTest, TargetsOutsideTheAnimationChangeNothing) {
    // With 5 frames and frame 2 shown, the targets come to 5, -1, 2 - 3 = -1, 5 - 6 = -1, 5 - 0 =
    // 5 and 2 + 7 = 9. Valid ones run from 0 to 4.
    const struct {
        LONG frame, origin;
    } cases[] = {{5, 0}, {-1, 0}, {-3, 1}, {6, 2}, {0, 2}, {7, 1}};
    for (const auto& c : cases) {
        // Folds both values into one distinct label, such as -29 for {-3, 1}.
        SCOPED_TRACE(c.frame * 10 + c.origin);
        FlicOn f(FillFrames(flc::FlcHeader::Flc(4, 4, 40), {1, 2, 3, 4, 5}));
        ASSERT_EQ(f.flic.ReadHeader(), 1);
        f.flic.SeekFrame(1, 0);
        f.flic.SeekFrame(2, 0);
        EXPECT_EQ(f.flic.SeekFrame(c.frame, c.origin), 2);
        EXPECT_EQ(f.flic.shown, 2);
        EXPECT_EQ(f.flic.frameInfo->current, 2);
        EXPECT_EQ(FillOf(f.Picture()), 3);
    }
}

TEST(ImageFlicTest, AOneFrameAnimationLoopsWithoutDecoding) {
    FlicOn f(SpriteAnimation(8, 1));  // its ring frame has no chunks
    ASSERT_EQ(f.flic.ReadHeader(), 1);
    // Frame 0 is both first and last here. SeekFrame tests for the shown frame before it tests for
    // a loop, so the ring frame is left alone.
    EXPECT_EQ(f.flic.SeekFrame(0, 0), 0);
    EXPECT_EQ(f.flic.shown, 0);
    // Decoding the ring frame would have reset this rectangle, and with no chunks to widen it, it
    // would have stayed empty at {8, 8, 0, 0}.
    const RECT& c = f.flic.frameInfo->changed;  // still frame 0's decode
    EXPECT_TRUE(c.left == 0 && c.top == 0 && c.right == 8 && c.bottom == 8);
}

TEST(ImageFlicTest, AutoAdvanceStopsOnTheLastFrame) {
    FlicOn f(FillFrames(flc::FlcHeader::Flc(4, 4, 40), {1, 2, 3}));
    f.flic.SetAutoAdvance(1);
    // ReadFrame returns the frame shown, not the advanced current: the first call shows 0 and
    // moves current to 1. At frame 2 the next index, 3, is not below frameCount, so current stays
    // and nothing more is decoded.
    const LONG expected[] = {0, 1, 2, 2, 2};
    for (LONG e : expected) {
        EXPECT_EQ(f.flic.ReadFrame(0, 0, nullptr), e);
    }
    EXPECT_EQ(FillOf(f.Picture()), 3);
}

TEST(ImageFlicTest, FrameZeroPicksTheKeyColourUnlessOneWasSet) {
    flc::IndexedImage picture(4, 3, 2);
    // The top-left pixel differs from the rest, so a key of 7 can only have come from that corner.
    picture.At(0, 0) = 7;
    const std::vector<uint8_t> bytes = flcfix::Animation(std::vector{picture});
    const struct {
        const char* name;
        int transparentBefore;  // -1: untouched
        int keyBefore;          // -1: untouched
        LONG transparent;
        DWORD key;
    } cases[] = {
        {"picked, transparency unchanged", -1, -1, 0, 7},
        {"picked, transparency kept on", 1, -1, 1, 7},
        {"set before the header", -1, 3, 1, 3},
    };
    // SetKeyColor turns transparency on, as the third case shows. The automatic pick therefore has
    // to restore the earlier setting, which the first two cases check for off and on.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FlicOn f(bytes);
        if (c.transparentBefore >= 0) {
            f.flic.SetTransparent(c.transparentBefore);
        }
        // There is no work bitmap yet. The key waits in frameInfo until one is made, and pickKey
        // drops to 0 so that frame 0 does not replace it.
        if (c.keyBefore >= 0) {
            f.flic.SetKeyColor(DWORD(c.keyBefore));
        }
        ASSERT_EQ(f.flic.ReadHeader(), 1);
        EXPECT_EQ(f.flic.frameInfo->transparent, c.transparent);
        EXPECT_EQ(f.flic.frameInfo->keyColor, c.key);
        EXPECT_EQ(f.flic.workInfo->keyColor, c.key);
        // The masked flag is compared with plain 0 or 1, which works only while kDrawTransparent
        // has the value 1.
        EXPECT_EQ(f.flic.workInfo->drawFlags & kDrawTransparent, DWORD(c.transparent));
        EXPECT_EQ(f.flic.pickKey, 0);
    }
}

TEST(ImageFlicTest, OptionsReachTheWorkBitmap) {
    FlicOn f(FillFrames(flc::FlcHeader::Flc(4, 4, 40), {1}));
    mImageFlic& flic = f.flic;
    flic.SetRemap(1);  // before the header: applied when the work bitmap is made
    ASSERT_EQ(flic.ReadHeader(), 1);
    // An exact comparison: the key picked from frame 0 must not have left the transparent flag
    // set.
    EXPECT_EQ(flic.workInfo->drawFlags, DWORD(kDrawRemap));
    flic.SetRemap(0);
    // Without remapping the stage palette has to follow the animation again, so switching remap
    // off marks the colours as changed.
    EXPECT_EQ(flic.frameInfo->colorsChanged, 1);
    EXPECT_EQ(flic.workInfo->drawFlags, 0u);
    flic.SetRemap(1);
    EXPECT_EQ(flic.frameInfo->colorsChanged, 0);
    flic.SetKeyColor(9);
    EXPECT_EQ(flic.workInfo->keyColor, 9u);
    EXPECT_EQ(flic.workInfo->drawFlags, DWORD(kDrawRemap | kDrawTransparent));
    flic.SetTransparent(0);
    EXPECT_EQ(flic.frameInfo->transparent, 0);
    EXPECT_EQ(flic.workInfo->drawFlags, DWORD(kDrawRemap));
}

TEST(ImageFlicTest, ReadFrameDrawsTheFrameClippedToTheRectangleAndTheTarget) {
    flc::IndexedImage picture(6, 4);
    for (int i = 0; i < 24; ++i) {
        // The values 1 to 24 are distinct and stay clear of the 0xEE background, so a shifted or
        // missing pixel shows up.
        picture.pixels[i] = uint8_t(i + 1);
    }
    // Frame 0's corner pixel is 1 and becomes the key. This one would otherwise be 8.
    picture.At(1, 1) = 1;  // a key pixel inside the drawn part
    FlicOn f(flcfix::Animation(std::vector{picture}));
    mImageFlic& flic = f.flic;
    mBitmap stage(20, 10, 8);
    const RECT all{0, 0, 20, 10};
    const struct {
        const char* name;
        LONG x, y;
        std::optional<RECT> clip;
        bool transparent;
        // The stage pixels expected to change, right and bottom exclusive. In the first case the
        // frame spans x -2 to 4 and the clip 0 to 3, leaving 0 to 3; its rows 3 to 7 lie within
        // the clip.
        RECT drawn;
    } cases[] = {
        {"clipped by the rectangle and the left edge", -2, 3, RECT{0, 0, 3, 20}, false,
         RECT{0, 3, 3, 7}},
        {"clipped by the bottom edge", 16, 8, std::nullopt, false, RECT{16, 8, 20, 10}},
        {"a clip that misses the frame", 5, 5, RECT{0, 0, 5, 5}, false, RECT{0, 0, 0, 0}},
        {"transparent", 1, 1, std::nullopt, true, RECT{1, 1, 7, 5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        stage.FillRects(0xEE, &all, 1);
        EXPECT_EQ(flic.SetTarget(&stage), 1);
        flic.SetTransparent(c.transparent);
        // The first case also reads the header and decodes frame 0. Later cases find current equal
        // to shown and just draw again.
        EXPECT_EQ(flic.ReadFrame(c.x, c.y, c.clip ? &*c.clip : nullptr), 0);
        EXPECT_EQ(flic.workInfo->topDown, stage.info->topDown);
        for (LONG y = 0; y < 10; ++y) {
            for (LONG x = 0; x < 20; ++x) {
                const bool inside = x >= c.drawn.left && x < c.drawn.right && y >= c.drawn.top &&
                                    y < c.drawn.bottom;
                const BYTE source = inside ? picture.At(x - c.x, y - c.y) : 0;
                const BYTE expected = inside && !(c.transparent && source == 1) ? source : 0xEE;
                ASSERT_EQ(stage.info->topRow[y * stage.info->pitch + x], expected) << x << "," << y;
            }
        }
    }
    // The stage is declared after the codec and so destroyed before it; the codec must let it go
    // first. The zero count confirms that no hold is left.
    flic.SetTarget(nullptr);
    EXPECT_EQ(stage.refCount, 0);
}

TEST(ImageFlicTest, ColourChangesReachARemappedDrawing) {
    // Frame 1 changes colour 5 into the stage's colour 77; the picture stays all 5s.
    const flc::Palette palette = flcfix::TestPalette();
    flc::Palette changed = palette;
    // The second frame carries this colour change and no pixel chunk, so a different stage pixel
    // can only come from a rebuilt remap table.
    changed[5] = palette[77];
    const std::vector<uint8_t> bytes = flcfix::FileOf(
        flc::FlcHeader::Flc(4, 4, 40),
        {{{flc::kColor256, flc::EncodeColor256(palette)}, flictest::FillChunk(4, 4, 5)},
         {{flc::kColor256, *flc::EncodeColor256Changes(palette, changed)}}});
    FlicOn f(bytes);
    mBitmap stage(4, 4, 8);
    RGBQUAD colors[256];
    for (int i = 0; i < 256; ++i) {
        colors[i] = RGBQUAD{palette[i].b, palette[i].g, palette[i].r, 0};
    }
    stage.SetColors(colors, 0, 256);
    f.flic.SetRemap(1);
    f.flic.SetTarget(&stage);
    ASSERT_EQ(f.flic.ReadFrame(0, 0, nullptr), 0);
    // Both palettes still agree, so index 5 maps to itself.
    EXPECT_EQ(stage.info->topRow[0], 5);
    // Decodes frame 1 without drawing; the stage changes at the ReadFrame below.
    f.flic.SeekFrame(1, 0);
    EXPECT_EQ(f.flic.frameInfo->colorsChanged, 0);  // remapped: the stage palette stays
    ASSERT_EQ(f.flic.ReadFrame(0, 0, nullptr), 1);
    EXPECT_EQ(stage.info->topRow[0], 77);
    f.flic.SetTarget(nullptr);
}

TEST(ImageFlicTest, ReportsOfTheCodec) {
    FlicOn f(FillFrames(flc::FlcHeader::Flc(4, 4, 40), {1}));
    mImageFlic& flic = f.flic;
    ASSERT_EQ(flic.ReadHeader(), 1);
    // The header must already be read for the refusal: until then there is no depth to compare
    // with and a bitmap of any depth is accepted.
    mBitmap deep(4, 4, 16);
    EXPECT_EQ(flic.SetTarget(&deep), 0);
    EXPECT_EQ(flic.target, &deep);  // refused, but held
    EXPECT_EQ(flic.SetTarget(nullptr), 1);
    EXPECT_EQ(flic.WriteHeader(), 0);
    EXPECT_EQ(flic.WriteFrame(0, 0, nullptr), -1);
    EXPECT_EQ(Boxes(), (std::vector<std::string>{
                           "mImageFlic: Bitmap error:Bitmap wrong format",
                           "mImageFlic: Not implemented:WriteHeader()",
                           "mImageFlic: Not implemented:WriteFrame()",
                       }));
}

TEST(ImageFlicTest, ChunkTypesOutsideTheTableAreWarnedOncePerFrame) {
    // Frame 1 mixes two unknown types, 5 and 99, with a postage stamp that is skipped silently.
    // Frame 2 is a literal picture of 4 * 4 = 16 bytes. In frame 3 BLACK is taken as 6 bytes long
    // whatever its size field says, so the fill behind it is still found.
    const std::vector<uint8_t> bytes = flcfix::FileOf(
        flc::FlcHeader::Flc(4, 4, 40),
        {flcfix::FullFrame(4, 4),
         {{5, {1, 2}}, {flc::kPstamp, {0, 0, 0}}, {99, {}}, flictest::FillChunk(4, 4, 6)},
         {{flc::kLiteral, std::vector<uint8_t>(16, 8)}},
         {{flc::kBlack, {}, 10}, flictest::FillChunk(4, 4, 3)}});
    FlicOn f(bytes);
    ASSERT_EQ(f.flic.ReadHeader(), 1);
    // Each frame ends on a uniform picture, which shows that unknown chunks do not stop the ones
    // after them.
    const int fills[] = {6, 8, 3};
    for (LONG i = 1; i <= 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(f.flic.SeekFrame(i, 0), i);
        EXPECT_EQ(FillOf(f.Picture()), fills[i - 1]);
    }
    EXPECT_EQ(Boxes(), (std::vector<std::string>{"mImageFlic: Bad chunk type",
                                                 "mImageFlic: Not tested:LITERAL"}));
}

TEST(ImageFlicTest, UnloadAndDestruction) {
    auto* flic = new mImageFlic();
    std::vector<uint8_t> bytes = FillFrames(flc::FlcHeader::Flc(4, 4, 40), {1});
    flic->OpenMemory(bytes.data(), LONG(bytes.size()));
    ASSERT_EQ(flic->ReadHeader(), 1);
    flic->Unload();
    EXPECT_EQ(flic->state->isOpen, 0u);
    EXPECT_EQ(flic->imageInfo->format, 0u);
    EXPECT_EQ(flic->work, nullptr);
    EXPECT_EQ(flic->frameInfo->colors, nullptr);
    // With the format back at 0, ReadFrame tries the header again; ReadHeader finds the file
    // closed and returns 0 without a report.
    EXPECT_EQ(flic->ReadFrame(0, 0, nullptr), -1);
    EXPECT_TRUE(Boxes().empty());
    // Pretends that two holders are left, to provoke the warning on destruction.
    flic->refCount = 2;
    // Deleting through the base pointer needs the virtual destructor. Unload runs a second time
    // here and finds no work bitmap and no open file.
    delete static_cast<mImage*>(flic);
    // One box for two holders: the destructor zeroes the count after its warning.
    EXPECT_EQ(Boxes(), std::vector<std::string>{"mImageFlic: Still in use"});
}

}  // namespace
