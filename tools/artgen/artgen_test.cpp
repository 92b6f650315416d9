// Tests of the art generator: the files follow the edition table and the palette rules, and
// the generator makes the same bytes every time (here: the same as the build made).
#include <gtest/gtest.h>

#include <algorithm>

#include "art_palette.h"
#include "edition_art.h"
#include "flc_reader.h"
#include "testing/temp_dir.h"

namespace {

struct EditionCase {
    artgen::Edition edition;
    const char* name;
    const char* builtDir;
};

const EditionCase kEditions[] = {{artgen::Edition::kIV, "iv", VELMORA_ART_IV_DIR},
                                 {artgen::Edition::kV, "v", VELMORA_ART_V_DIR}};

// A file the build made.
std::vector<uint8_t> Built(const EditionCase& e, const std::string& name) {
    return fixtures::ReadFileBytes(std::string(e.builtDir) + "/" + name);
}

TEST(ArtGenerator, SameBytesAsTheBuild) {
    for (const EditionCase& e : kEditions) {
        SCOPED_TRACE(e.name);
        const artgen::EditionArt art = artgen::MakeEditionArt(e.edition, false);
        ASSERT_EQ(art.files.size(), 6u);
        for (const artgen::ArtFile& f : art.files) {
            SCOPED_TRACE(f.name);
            EXPECT_TRUE(Built(e, f.name) == f.bytes);
        }
    }
}

TEST(ArtGenerator, AnimationsFollowTheTableAndThePaletteRules) {
    for (const EditionCase& e : kEditions) {
        SCOPED_TRACE(e.name);
        const flc::Palette palette = flc::DecodeFlic(Built(e, "flic_116.flc")).palettes.at(0);
        EXPECT_EQ(palette[245], (flc::Rgb{0, 0, 0}));
        for (const artgen::AnimationSpec& spec : artgen::AnimationSpecs(e.edition)) {
            SCOPED_TRACE(spec.resource);
            const flc::DecodedFlic d =
                flc::DecodeFlic(Built(e, "flic_" + std::to_string(spec.resource) + ".flc"));
            EXPECT_EQ(d.magic, 0xAF12);
            EXPECT_EQ(d.flags, 3);
            EXPECT_EQ(d.depth, 8);
            EXPECT_EQ(d.width, spec.width);
            EXPECT_EQ(d.height, spec.height);
            EXPECT_EQ(d.frames, spec.frames);
            EXPECT_EQ(d.speed, spec.delayMs);
            ASSERT_EQ(d.pictures.size(), static_cast<size_t>(spec.frames) + 1);
            EXPECT_EQ(d.pictures.back(), d.pictures.front());  // the ring frame loops
            EXPECT_EQ(d.palettes.back(), palette);  // one palette for all four
            EXPECT_EQ(d.pictures[0].At(0, 0), artgen::ArtPalette::kBackground);
            // The art keeps off entry 245 and the static colours 0-9 and 246-255.
            for (const flc::IndexedImage& picture : d.pictures) {
                const auto [lo, hi] =
                    std::minmax_element(picture.pixels.begin(), picture.pixels.end());
                EXPECT_GE(*lo, 10);
                EXPECT_LE(*hi, 244);
                EXPECT_EQ(std::count(picture.pixels.begin(), picture.pixels.end(), 245), 0);
            }
            // A sprite, not a filled rectangle: it has a background all round its edge.
            const flc::IndexedImage& first = d.pictures[0];
            const long background = std::count(first.pixels.begin(), first.pixels.end(),
                                               artgen::ArtPalette::kBackground);
            EXPECT_GT(background, 0);
            EXPECT_LT(background, static_cast<long>(first.pixels.size()));
        }
    }
}

TEST(ArtGenerator, IconsAreOne32BitImageWithItsMask) {
    for (const EditionCase& e : kEditions) {
        for (const char* name : {"icon_100.ico", "icon_113.ico"}) {
            SCOPED_TRACE(std::string(e.name) + " " + name);
            const std::vector<uint8_t> ico = Built(e, name);
            const auto le16 = [&](size_t at) { return ico.at(at) | (ico.at(at + 1) << 8); };
            const auto le32 = [&](size_t at) { return le16(at) | (le16(at + 2) << 16); };
            ASSERT_EQ(ico.size(), 6u + 16 + 40 + 32 * 32 * 4 + 32 * 4);
            EXPECT_EQ(le16(0), 0);
            EXPECT_EQ(le16(2), 1);  // icon
            EXPECT_EQ(le16(4), 1);  // one image
            EXPECT_EQ(ico[6], 32);
            EXPECT_EQ(ico[7], 32);
            EXPECT_EQ(le16(12), 32);  // bits per pixel
            EXPECT_EQ(le32(14), static_cast<int>(ico.size()) - 22);
            EXPECT_EQ(le32(18), 22);
            EXPECT_EQ(le32(22), 40);
            EXPECT_EQ(le32(30), 64);  // colour image and mask
            // The mask is set exactly where alpha is 0, and the icon is neither empty nor full.
            int clear = 0;
            for (int y = 0; y < 32; ++y) {
                for (int x = 0; x < 32; ++x) {
                    const uint8_t alpha = ico[62 + (y * 32 + x) * 4 + 3];
                    const bool masked = (ico[62 + 4096 + y * 4 + x / 8] >> (7 - x % 8)) & 1;
                    EXPECT_EQ(masked, alpha == 0);
                    clear += masked;
                }
            }
            EXPECT_GT(clear, 0);
            EXPECT_LT(clear, 32 * 32);
        }
    }
}

}  // namespace
