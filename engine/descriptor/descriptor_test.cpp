// Reading sprite descriptors: whole animations, chosen source frames, rectangles and tiles,
// the settings that carry over to later frames, the image factory's extension rule and the
// reports of pictures that cannot be had.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/avi/avi_test_support.h"
#include "engine/descriptor/descriptor_test_support.h"
#include "engine/sprite/sprite_test_support.h"
#include "testing/bmp_writer.h"
#include "testing/pcx_writer.h"

namespace {

using descriptortest::Frames;
using descriptortest::ReadText;
using descriptortest::TakeReports;

using spritetest::Box;
using spritetest::BoxOf;

// The pixel the frame shows at (x, y) of the frame.
BYTE PixelOf(const FrameRecord& f, LONG x, LONG y) {
    // Coordinates are relative to the frame, so the source rectangle's corner is added before
    // indexing the shared bitmap: pixel (0, 0) of a frame cut at 10,20 is bitmap column 10, row
    // 20. One byte per pixel is assumed, and (x, y) must lie inside the frame because nothing
    // checks it.
    const SurfaceInfo& s = *f.bitmap->info;
    return s.topRow[(f.source.top + y) * s.pitch + f.source.left + x];
}

// An 8-bit BMP of w x h whose pixel (x, y) is (x + y) mod 256.
std::vector<uint8_t> Bmp(int w, int h) {
    std::vector<std::vector<uint8_t>> rows(h, std::vector<uint8_t>(w));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Makes a cut recognisable by its corner: a tile at 64,32 starts with 96, a rectangle
            // at 10,20 with 30.
            rows[y][x] = uint8_t(x + y);
        }
    }
    fixtures::BmpHeader header;
    header.width = w;
    header.height = h;
    return fixtures::BmpFile(header, fixtures::BmpRamp(256), fixtures::BmpRows(rows, 8));
}

// An 8-bit PCX of w x h filled with `fill`.
std::vector<uint8_t> Pcx(int w, int h, uint8_t fill) {
    fixtures::PcxHeader header;
    // The PCX header holds the last column and row, not the size: a 20 x 10 picture gets 19 and 9.
    header.xmax = uint16_t(w - 1);
    header.ymax = uint16_t(h - 1);
    header.bytesPerLine = uint16_t(w);
    const std::vector<std::vector<uint8_t>> lines(h, std::vector<uint8_t>(w, fill));
    return fixtures::PcxFile(header, fixtures::PcxEncode(lines), fixtures::PcxTrailer());
}

class Descriptor : public testing::Test {
protected:
    // Gives back ParseDescriptor's own result. Frames are added to the fixture's list, so tests
    // that run several texts build a fresh list for each.
    LONG Parse(const std::string& text) {
        return ReadText(text, [&](mFile* file) { return list.ParseDescriptor(file); });
    }

    descriptortest::InTempDir folder;
    mImageFrameList list;
};

// The first frame is taken when FILE is read but added only at END, when FinishSource also seeks
// to frames 1 to 11 and adds each one.
TEST_F(Descriptor, FileOfAnAnimationAddsEveryFrame) {
    folder.Flc("walk.flc", 20, 10, 12, 70);
    ASSERT_EQ(Parse("ORIGIN 4,4\nFILE walk.flc\nEND\n"), 1);
    const auto frames = Frames(list);
    ASSERT_EQ(frames.size(), 12u);
    for (int t = 0; t < 12; ++t) {
        SCOPED_TRACE(t);
        EXPECT_EQ(BoxOf(frames[t].source), (Box{0, 0, 20, 10}));
        EXPECT_EQ(frames[t].time, 70u);
        EXPECT_EQ(frames[t].originX, 0);  // the picture's own origin replaces ORIGIN
        EXPECT_EQ(PixelOf(frames[t], t, 0), 200);
        // The bottom-right pixel holds the frame number plus one, which identifies the frame
        // whatever the order of the list.
        EXPECT_EQ(PixelOf(frames[t], 19, 9), t + 1);
        // Each animation frame has a bitmap of its own. The reader deletes a bitmap only while its
        // count is 0, so the one reference held here keeps it alive.
        EXPECT_EQ(frames[t].bitmap->refCount, 1);
        // TakeFrame replaces an empty changed rectangle with the whole picture, so none may arrive
        // empty.
        EXPECT_FALSE(BoxOf(frames[t].changed) == (Box{0, 0, 0, 0}));
    }
    EXPECT_TRUE(TakeReports().empty());
}

TEST_F(Descriptor, SourceFramesAddOnlyTheFramesChosen) {
    folder.Flc("walk.flc", 20, 10, 6);
    struct Case {
        const char* text;
        std::vector<int> frames;
        std::vector<std::string> reports;
    };
    // SOURCEFRAME cancels the pending whole animation and leaves one frame pending, which the next
    // SOURCEFRAME, FILE or the end of the text adds. With six frames the valid numbers are 0 to 5,
    // so 6 is reported and adds nothing, yet parsing goes on to 5. In the last case the second
    // FILE first adds frame 2 and then leaves all six frames of the reopened file pending.
    const Case cases[] = {
        {"FILE walk.flc\nSOURCEFRAME 3\nEND\n", {3}, {}},
        {"FILE walk.flc\nSOURCEFRAME 3\nSOURCEFRAME 1\n", {3, 1}, {}},
        {"FILE walk.flc\nSOURCEFRAME x\nEND\n", {0}, {}},  // unreadable: frame 0
        {"FILE walk.flc\nSOURCEFRAME 6\nSOURCEFRAME 5\nEND\n",
         {5},
         {"mImageBitmap: Value out of range:SOURCEFRAME"}},
        {"FILE walk.flc\nSOURCEFRAME 2\nFILE walk.flc\nEND\n", {2, 0, 1, 2, 3, 4, 5}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        mImageFrameList fresh;
        EXPECT_EQ(ReadText(c.text, [&](mFile* f) { return fresh.ParseDescriptor(f); }), 1);
        std::vector<int> shown;
        for (const FrameRecord& f : Frames(fresh)) {
            // Undoes the plus one of the marker pixel to get the source frame number.
            shown.push_back(PixelOf(f, 19, 9) - 1);
        }
        EXPECT_EQ(shown, c.frames);
        EXPECT_EQ(TakeReports(), c.reports);
    }
}

TEST_F(Descriptor, RectanglesAndTilesCutThePicture) {
    folder.Flc("sheet.flc", 100, 70, 1, 0);
    // TILE and RECT add frames at once and cancel the pending whole picture, so the sheet itself
    // is not added. Settings affect only later frames: the tiles get TIME 55 but neither the DELTA
    // nor the ORIGIN that follow them.
    ASSERT_EQ(Parse("FILE sheet.flc\nTIME 55\nTILE 32,32\nDELTA 0,0,64,64\nORIGIN 1,2\n"
                    "RECT -5,-5,1000,1000\nRECT 10,10,5,20\nRECT 10,20,42,52\nEND\n"),
              1);
    const auto frames = Frames(list);
    // Across 100 pixels three tiles of 32 fit, down 70 pixels two, which makes 6; the strips left
    // over are dropped. Two of the three RECT lines add a frame, and the one with left 10 and
    // right 5 is reported without ending the parse.
    ASSERT_EQ(frames.size(), 8u);
    const Box tiles[] = {{0, 0, 32, 32},  {32, 0, 64, 32},  {64, 0, 96, 32},
                         {0, 32, 32, 64}, {32, 32, 64, 64}, {64, 32, 96, 64}};
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(BoxOf(frames[i].source), tiles[i]);
        // Tiles are added without a changed rectangle and come out as changed whole, in
        // coordinates of the frame and not of the sheet.
        EXPECT_EQ(BoxOf(frames[i].changed), (Box{0, 0, 32, 32}));
        EXPECT_EQ(frames[i].time, 55u);
        EXPECT_EQ(frames[i].bitmap, frames[0].bitmap);
    }
    // The oversized RECT is cut down to the picture.
    EXPECT_EQ(BoxOf(frames[6].source), (Box{0, 0, 100, 70}));
    EXPECT_EQ(BoxOf(frames[6].changed), (Box{0, 0, 64, 64}));
    EXPECT_EQ(BoxOf(frames[7].source), (Box{10, 20, 42, 52}));
    // DELTA still says 64 x 64 here, but it is limited to the 32 x 32 frame.
    EXPECT_EQ(BoxOf(frames[7].changed), (Box{0, 0, 32, 32}));
    EXPECT_EQ(frames[7].originX, 1);
    EXPECT_EQ(frames[7].originY, 2);
    // All eight frames share the one bitmap of the sheet, each holding a reference.
    EXPECT_EQ(frames[0].bitmap->refCount, 8);
    EXPECT_EQ(TakeReports(), std::vector<std::string>{"mImageBitmap: Bad rectangle"});
    EXPECT_EQ(list.imageInfo->sourceWidth, 100);
    EXPECT_EQ(list.imageInfo->sourceHeight, 70);
}

TEST_F(Descriptor, EveryFormatOfTheFactoryGivesItsFrames) {
    folder.dir.Write("pic.bmp", Bmp(100, 70));
    folder.dir.Write("pic.pcx", Pcx(20, 10, 7));
    folder.dir.Write("pages.dcx", fixtures::DcxFile({Pcx(8, 8, 3), Pcx(12, 6, 4)}));
    folder.Flc("walk.fli", 8, 8, 3);  // an FLC by content: the extension picks the FLIC codec
    folder.dir.Write("movie.avi", avitest::MarkerMovie(4));
    struct Case {
        const char* text;
        std::vector<Box> sources;
        std::vector<BYTE> corners;  // the top-left pixel of each frame
        DWORD time;
    };
    // A time set before FILE survives only if the picture has no delay of its own, hence 100 for
    // the BMP but 40 and 66 for the animations. The DCX pages differ in size, so each frame's
    // rectangle must come from its own bitmap.
    const Case cases[] = {
        {"TIME 100\nORIGIN 5,5\nFILE pic.bmp\nEND\n", {{0, 0, 100, 70}}, {0}, 100},
        {"FILE pic.bmp\nTILE 32,32\nEND\n",
         {{0, 0, 32, 32},
          {32, 0, 64, 32},
          {64, 0, 96, 32},
          {0, 32, 32, 64},
          {32, 32, 64, 64},
          {64, 32, 96, 64}},
         {0, 32, 64, 32, 64, 96},
         0},
        {"FILE pic.bmp\nRECT 10,20,12,22\n", {{10, 20, 12, 22}}, {30}, 0},
        {"FILE pic.pcx\n", {{0, 0, 20, 10}}, {7}, 0},
        {"FILE pages.dcx\nEND\n", {{0, 0, 8, 8}, {0, 0, 12, 6}}, {3, 4}, 0},
        {"FILE pages.dcx\nSOURCEFRAME 1\nEND\n", {{0, 0, 12, 6}}, {4}, 0},
        {"FILE walk.fli\nEND\n", {{0, 0, 8, 8}, {0, 0, 8, 8}, {0, 0, 8, 8}}, {200, 2, 3}, 40},
        {"FILE movie.avi\nEND\n", std::vector<Box>(4, Box{0, 0, 64, 4}), {1, 1, 1, 1}, 66},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        mImageFrameList fresh;
        EXPECT_EQ(ReadText(c.text, [&](mFile* f) { return fresh.ParseDescriptor(f); }), 1);
        std::vector<Box> sources;
        std::vector<BYTE> corners;
        for (const FrameRecord& f : Frames(fresh)) {
            sources.push_back(BoxOf(f.source));
            corners.push_back(PixelOf(f, 0, 0));
            // Holds even for the text with ORIGIN 5,5, since taking a frame overwrites the origin
            // unconditionally.
            EXPECT_EQ(f.originX, 0);
            EXPECT_EQ(f.time, c.time);
        }
        EXPECT_EQ(sources, c.sources);
        EXPECT_EQ(corners, c.corners);
        EXPECT_EQ(TakeReports(), std::vector<std::string>{});
    }
}

TEST_F(Descriptor, TimeAndOriginBeforeAPictureWithoutDelay) {
    folder.Flc("still.flc", 8, 8, 1, 0);
    ASSERT_EQ(Parse("TIME 100\nORIGIN 5,5\nFILE still.flc\n"), 1);  // the data's end: END
    const auto frames = Frames(list);
    ASSERT_EQ(frames.size(), 1u);
    // A delay of 0 leaves the earlier TIME in force, whereas the origin has no such exception and
    // falls back to the picture's 0,0.
    EXPECT_EQ(frames[0].time, 100u);
    EXPECT_EQ(frames[0].originX, 0);
    EXPECT_EQ(frames[0].originY, 0);
}

TEST_F(Descriptor, ValuesStopAtTheFirstMismatch) {
    folder.Flc("sheet.flc", 40, 40, 1, 0);
    // Numbers are read over the current values, so whatever follows the mismatch keeps its old
    // value: ORIGIN 7 changes x alone, and TIME x changes nothing.
    ASSERT_EQ(Parse("FILE sheet.flc\nORIGIN 7\nTIME x\nRECT 4,5;8,8\nRECT 1,1,9,9\nEND\n"), 1);
    const auto frames = Frames(list);
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(BoxOf(frames[0].source), (Box{4, 5, 40, 40}));  // right, bottom kept
    EXPECT_EQ(frames[0].originX, 7);
    EXPECT_EQ(frames[0].originY, 0);
    EXPECT_EQ(frames[0].time, 0u);
    // A complete RECT replaces all four sides, so nothing remains of the earlier partial one.
    EXPECT_EQ(BoxOf(frames[1].source), (Box{1, 1, 9, 9}));
}

TEST_F(Descriptor, PicturesThatCannotBeHad) {
    folder.Flc("walk.flc", 8, 8, 2);
    folder.dir.Write("junk.flc", std::string("not an animation at all"));
    struct Case {
        const char* text;
        LONG result;
        size_t frames;
        std::vector<std::string> reports;
    };
    // A FILE that fails does not end the parse; the next RECT, TILE or SOURCEFRAME without a
    // source does, with result 0. Frames added before that stay in the list, as the last case
    // shows. A refused TILE still cancels the pending whole picture: 0,4 has no width and a lone 4
    // leaves the height 0, so only the four 4 x 4 tiles of the 8 x 8 picture are added.
    const Case cases[] = {
        {"FILE walk.gif\nRECT 0,0,4,4\n",
         0,
         0,
         {"mImageBitmap: File type error:GIF", "mImageBitmap: File type error:RECT"}},
        {"FILE walk\nTILE 2,2\n",
         0,
         0,
         {"mImageBitmap: File type error:", "mImageBitmap: File type error:TILE"}},
        // The extension is FLC (the first dot counts), so the file is tried.
        {"FILE walk.flc.d/x\nFILE walk.flc\nEND\n", 1, 2, {"mFile: File open error:walk.flc.d/x"}},
        {"FILE ./walk.flc\nSOURCEFRAME 1\n",
         0,
         0,
         {"mImageBitmap: File type error:/WA", "mImageBitmap: File type error:SOURCEFRAME"}},
        {"FILE walk.flc\nEND\nFILE nothing.flc\n", 1, 2, {}},
        {"FILE nothing.flc\nFILE walk.flc\nEND\n", 1, 2, {"mFile: File open error:nothing.flc"}},
        {"FILE walk.flc\nTILE 0,4\nTILE 4\nTILE 4,4\nEND\n",
         1,
         4,
         {"mImageBitmap: Value out of range:TILE", "mImageBitmap: Value out of range:TILE"}},
        {"FILE walk.flc\nRECT 0,0,2,2\nFILE junk.flc\nRECT 0,0,2,2\n",
         0,
         1,
         {"mImageFlic: File type error:junk.flc", "mImageBitmap: File type error:RECT"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        mImageFrameList fresh;
        EXPECT_EQ(ReadText(c.text, [&](mFile* f) { return fresh.ParseDescriptor(f); }), c.result);
        EXPECT_EQ(Frames(fresh).size(), c.frames);
        EXPECT_EQ(TakeReports(), c.reports);
    }
}

TEST_F(Descriptor, ScriptWordsAreSkippedAndAClosedFileReadsNothing) {
    folder.Flc("walk.flc", 8, 8, 3);
    ASSERT_EQ(Parse("LABEL 1\nFILE walk.flc\n// the walker\nMOVEX 2\nSOURCEFRAME 2\nLOOP 1\n"
                    "END\nSOURCEFRAME 1\n"),
              1);
    // Only frame 2 is added: the unknown words between FILE and SOURCEFRAME do not disturb the
    // open source, and nothing after END is read.
    EXPECT_EQ(Frames(list).size(), 1u);
    mFile closed;
    // Both calls return before a reader exists, so the list is untouched and nothing is reported;
    // the null test has to come before the look at the file's state.
    EXPECT_EQ(list.ParseDescriptor(&closed), 0);
    EXPECT_EQ(list.ParseDescriptor(nullptr), 0);
    EXPECT_TRUE(TakeReports().empty());
}

}  // namespace
