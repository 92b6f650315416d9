// Real-world DCX files: every page of 8 bits per pixel or fewer decodes to exactly its line of
// the oracle (one line per page), from memory and by name. Skipped when the corpus folder is
// absent.
#include <gtest/gtest.h>

#include <filesystem>

#include "flic_playback.h"
#include "image_playback.h"
#include "testing/corpus.h"

namespace {

namespace fs = std::filesystem;

const fs::path kCorpus = VELMORA_CORPUS_DIR;

// The CRC line of each page, or "deep" for a page of more than 8 bits per pixel.
std::vector<std::string> PageLines(const fs::path& file, bool memory) {
    std::vector<char> bytes;
    std::unique_ptr<mImageBitmap> codec = imgplay::OpenCodec(file.string(), memory, &bytes);
    std::vector<std::string> lines;
    if (codec) {
        imgplay::PlayFrames(*codec, [&](const SurfaceInfo& picture) {
            const FrameInfo& frame = *codec->frameInfo;
            lines.push_back(frame.bitsPerPixel * frame.planes > 8 ? "deep"
                                                                  : flicplay::CrcLine(picture));
        });
    }
    return lines;
}

TEST(DcxCorpusTest, PagesOfEightBitsOrFewerMatchTheirOracle) {
    const std::vector<fs::path> files = fixtures::CorpusFiles(kCorpus / "dcx", {".DCX"});
    if (files.empty()) {
        GTEST_SKIP() << "no DCX corpus at " << kCorpus;
    }
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.string());
        const std::vector<std::string> oracle =
            fixtures::ReadLines(fixtures::OracleOf(kCorpus, file));
        for (const bool memory : {true, false}) {
            const std::vector<std::string> lines = PageLines(file, memory);
            ASSERT_EQ(lines.size(), oracle.size());
            for (size_t page = 0; page < lines.size(); ++page) {
                if (lines[page] != "deep") {
                    EXPECT_EQ(lines[page], oracle[page]) << "page " << page;
                }
            }
        }
    }
}

}  // namespace
