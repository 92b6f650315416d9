// Real-world AVI files: each file of an 8-bit source with an oracle decodes to exactly its
// lines, from memory and by name; the deeper sources (16-bit Video 1), reduced to the fixed
// palette, stay within a colour tolerance of ffmpeg's pictures of the same file; every file
// plays as a sprite plays it, with jumps both ways, without harm. Skipped when the corpus
// folder is absent.
#include <gtest/gtest.h>

#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "avi_playback.h"
#include "engine/avi/image_avi.h"
#include "flic_playback.h"
#include "testing/corpus.h"
#include "testing/temp_dir.h"

namespace {

namespace fs = std::filesystem;

const fs::path kCorpus = VELMORA_CORPUS_DIR;

std::vector<fs::path> AviFiles() {
    return fixtures::CorpusFiles(kCorpus / "avi", {".AVI"});
}

std::vector<uint8_t> ReadBytes(const fs::path& path) {
    return fixtures::ReadFileBytes(path.string());
}

fs::path OracleOf(const fs::path& file) {
    return fixtures::OracleOf(kCorpus, file);
}

// The bits per pixel of the video format, read through a decoded header.
LONG SourceBits(const fs::path& file) {
    const std::vector<uint8_t> bytes = ReadBytes(file);
    mImageAVI avi;
    avi.OpenMemory(bytes.data(), LONG(bytes.size()));
    return avi.ReadHeader() ? avi.videoFormat->bmiHeader.biBitCount : 0;
}

std::vector<std::vector<uint8_t>> Pictures(const fs::path& file) {
    const std::vector<uint8_t> bytes = ReadBytes(file);
    mImageAVI avi;
    avi.OpenMemory(bytes.data(), LONG(bytes.size()));
    std::vector<std::vector<uint8_t>> pictures;
    aviplay::PlayChunks(
        avi, [&](const SurfaceInfo& picture) { pictures.push_back(flicplay::PackedRgb(picture)); });
    return pictures;
}

// ffmpeg's pictures of the file as packed RGB, one block of width x height x 3 bytes each;
// empty when ffmpeg cannot be run.
std::vector<uint8_t> FfmpegPictures(const fs::path& file) {
    const std::string command = "ffmpeg -v error -i '" + file.string() +
                                "' -map 0:v:0 -f rawvideo -pix_fmt rgb24 - 2>/dev/null";
    std::vector<uint8_t> bytes;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        uint8_t buffer[65536];
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
            bytes.insert(bytes.end(), buffer, buffer + n);
        }
        pclose(pipe);
    }
    return bytes;
}

TEST(AviCorpusTest, EightBitFilesDecodeToTheirOracle) {
    int compared = 0;
    for (const fs::path& file : AviFiles()) {
        if (!fs::exists(OracleOf(file)) || SourceBits(file) > 8) {
            continue;
        }
        SCOPED_TRACE(file.string());
        const std::vector<std::string> expected = fixtures::ReadLines(OracleOf(file));
        const std::vector<uint8_t> bytes = ReadBytes(file);
        mImageAVI memory;
        memory.OpenMemory(bytes.data(), LONG(bytes.size()));
        EXPECT_EQ(aviplay::CrcLines(memory), expected);
        mImageAVI disk;
        ASSERT_TRUE(disk.Open(file.c_str(), 0));
        EXPECT_EQ(aviplay::CrcLines(disk), expected);
        ++compared;
    }
    if (compared == 0) {
        GTEST_SKIP() << "no AVI corpus at " << kCorpus;
    }
}

TEST(AviCorpusTest, DeepSourcesComeCloseToAnotherDecoder) {
    int compared = 0;
    for (const fs::path& file : AviFiles()) {
        if (!fs::exists(OracleOf(file)) || SourceBits(file) <= 8) {
            continue;
        }
        SCOPED_TRACE(file.string());
        const std::vector<std::vector<uint8_t>> pictures = Pictures(file);
        const std::vector<uint8_t> reference = FfmpegPictures(file);
        if (reference.empty()) {
            GTEST_SKIP() << "ffmpeg is not available to decode " << file;
        }
        ASSERT_EQ(pictures.size(), fixtures::ReadLines(OracleOf(file)).size());
        ASSERT_EQ(reference.size(), pictures.size() * pictures[0].size());
        for (size_t i = 0; i < pictures.size(); ++i) {
            // The fixed palette is at most 26 away per channel from any colour; a picture
            // decoded wrongly (blocks misplaced, colours misread) is far further off.
            uint64_t total = 0;
            int worst = 0;
            const uint8_t* theirs = reference.data() + i * pictures[i].size();
            for (size_t j = 0; j < pictures[i].size(); ++j) {
                const int d = std::abs(int(pictures[i][j]) - int(theirs[j]));
                total += uint64_t(d);
                worst = std::max(worst, d);
            }
            SCOPED_TRACE(i);
            EXPECT_LE(worst, 32);
            EXPECT_LT(double(total) / double(pictures[i].size()), 14.0);
        }
        ++compared;
    }
    if (compared == 0) {
        GTEST_SKIP() << "no deep-colour AVI corpus at " << kCorpus;
    }
}

TEST(AviCorpusTest, EveryFilePlaysAsASpritePlaysIt) {
    const std::vector<fs::path> files = AviFiles();
    if (files.empty()) {
        GTEST_SKIP() << "no AVI corpus at " << kCorpus;
    }
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.string());
        const std::vector<uint8_t> bytes = ReadBytes(file);
        mImageAVI avi;
        avi.OpenMemory(bytes.data(), LONG(bytes.size()));
        mBitmap stage(200, 150, 8);
        avi.SetTarget(&stage);
        ASSERT_TRUE(avi.ReadHeader());
        const LONG frames = avi.imageInfo->frameCount;
        for (LONG i = 0; i < frames; ++i) {
            avi.SeekFrame(i, 0);
            EXPECT_EQ(avi.ReadFrame(-7, 5, nullptr), i);
        }
        // A jump back to the start, one forward past ten frames, and one back again.
        for (LONG t : {LONG(0), frames - 1, frames / 3}) {
            if (t >= 0) {
                avi.SeekFrame(t, 0);
                EXPECT_EQ(avi.ReadFrame(0, 0, nullptr), t);
            }
        }
        avi.SetTarget(nullptr);
    }
}

}  // namespace
