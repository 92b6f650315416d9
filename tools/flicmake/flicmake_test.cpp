// Tests of flicmake: indexed PNG frames in, the same pictures out of the FLC.
#include <gtest/gtest.h>

#include <cstdlib>

#include "flc_reader.h"
#include "flic_maker.h"
#include "indexed_png.h"
#include "testing/temp_dir.h"

namespace {

// Checks the encoder by a round trip: known pictures are written as PNG files, made into a FLC and
// decoded again for comparison. The tests share a grey palette and a short generated animation,
// and keep their files in a temporary directory of their own. One test covers the pictures and
// header fields, one the refusals, and one runs the real command and compares its file with the
// library's output.
flc::Palette GreyPalette() {
    flc::Palette p{};
    for (int i = 0; i < 256; ++i) {
        p[i] = {static_cast<uint8_t>(i), static_cast<uint8_t>(i), static_cast<uint8_t>(i)};
    }
    return p;
}

// Four pictures on a background of 3. Each has a ten-pixel diagonal that lies 5 columns right and
// 1 row down from the last one, so every change both erases and draws pixels.
std::vector<flc::IndexedImage> Frames() {
    std::vector<flc::IndexedImage> frames;
    for (int f = 0; f < 4; ++f) {
        flc::IndexedImage image(37, 21, 3);
        for (int x = 0; x < 10; ++x) {
            // For f = 1 the line runs from (5, 1) to (14, 10) with value 201. The furthest pixel,
            // at f = 3, is (24, 12), so the modulo does not wrap with these sizes.
            image.At((x + 5 * f) % 37, (x + f) % 21) = static_cast<uint8_t>(200 + f);
        }
        frames.push_back(image);
    }
    return frames;
}

std::vector<std::string> WriteFrames(const fixtures::TempDir& dir,
                                     const std::vector<flc::IndexedImage>& frames,
                                     const flc::Palette& palette) {
    std::vector<std::string> paths;
    for (size_t i = 0; i < frames.size(); ++i) {
        paths.push_back(dir.File("frame" + std::to_string(i) + ".png"));
        flc::WriteIndexedPng(paths.back(), frames[i], palette);
    }
    return paths;
}

TEST(FlicMake, EncodesPngFramesWithTheirPalette) {
    fixtures::TempDir dir;
    const flc::Palette palette = GreyPalette();
    const std::vector<flc::IndexedImage> frames = Frames();
    const std::vector<std::string> paths = WriteFrames(dir, frames, palette);

    const flc::DecodedFlic d = flc::DecodeFlic(flicmake::MakeFlic(paths, 70));
    // The ring frame decodes to one more picture, which has to equal the first.
    ASSERT_EQ(d.pictures.size(), frames.size() + 1);
    for (size_t i = 0; i < frames.size(); ++i) {
        EXPECT_EQ(d.pictures[i], frames[i]) << "frame " << i;
    }
    EXPECT_EQ(d.pictures.back(), frames.front());
    EXPECT_EQ(d.palettes[0], palette);
    EXPECT_EQ(d.speed, 70u);
    // The header's count leaves out the ring frame: 4, although five pictures were decoded.
    EXPECT_EQ(d.frames, 4);
}

TEST(FlicMake, RefusesMismatchedOrUnsuitableFrames) {
    fixtures::TempDir dir;
    std::vector<std::string> paths = WriteFrames(dir, Frames(), GreyPalette());
    flc::Palette other = GreyPalette();
    // Only entry 9 differs, so neither the size nor the entry count can be what refuses this file.
    other[9] = {1, 2, 3};
    flc::WriteIndexedPng(dir.File("other.png"), Frames()[0], other);
    flc::WriteIndexedPng(dir.File("small.png"), flc::IndexedImage(5, 5), GreyPalette());
    flc::WriteRgbaPng(dir.File("rgba.png"), 2, 2, std::vector<uint8_t>(16, 255));
    // The first two are readable and fail the comparison with paths[0]; the last two fail in
    // ReadIndexedPng and so check that its PngError arrives as a MakeError.
    for (const char* bad : {"other.png", "small.png", "rgba.png", "missing.png"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(flicmake::MakeFlic({paths[0], dir.File(bad)}, 50), flicmake::MakeError);
    }
    EXPECT_THROW(flicmake::MakeFlic({}, 50), flicmake::MakeError);
}

TEST(FlicMake, CommandWritesTheFile) {
    fixtures::TempDir dir;
    const std::vector<std::string> paths = WriteFrames(dir, Frames(), GreyPalette());
    const std::string out = dir.File("out.flc");
    std::string command = std::string(FLICMAKE_PATH) + " -d 33 -o '" + out + "'";
    for (const std::string& p : paths) {
        command += " '" + p + "'";
    }
    ASSERT_EQ(std::system((command + " > /dev/null").c_str()), 0);
    EXPECT_EQ(fixtures::ReadFileBytes(out), flicmake::MakeFlic(paths, 33));
    // Without arguments the command has to fail; system returns an encoded status, so it is only
    // compared with 0.
    EXPECT_NE(std::system((std::string(FLICMAKE_PATH) + " 2> /dev/null").c_str()), 0);
}

}  // namespace
