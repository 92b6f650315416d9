// Real-world FLI and FLC files: each file with an oracle (the pictures another decoder made of
// it, as packed-RGB CRC lines) decodes to exactly those lines, read from memory as the savers
// read their resources and by name through the disk window; the fuzzed files are refused or
// decoded without harm. Skipped when the corpus folder is absent.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/flic/image_flic.h"
#include "flic_playback.h"
#include "testing/corpus.h"

namespace {

namespace fs = std::filesystem;

const fs::path kCorpus = VELMORA_CORPUS_DIR;

std::vector<fs::path> FlicFiles(const fs::path& folder) {
    return fixtures::CorpusFiles(folder, {".FLI", ".FLC", ".CEL"});
}

std::vector<char> ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::string> LinesFromMemory(const fs::path& path) {
    const std::vector<char> bytes = ReadBytes(path);
    mImageFlic flic;
    flic.OpenMemory(bytes.data(), LONG(bytes.size()));
    return flicplay::CrcLines(flic);
}

std::vector<std::string> LinesFromDisk(const fs::path& path) {
    mImageFlic flic;
    if (!flic.Open(path.c_str(), 0)) {
        return {};
    }
    return flicplay::CrcLines(flic);
}

void Play(mImageFlic& flic) {
    flicplay::PlayLikeSprite(flic, [](const SurfaceInfo&) {});
}

TEST(FlicCorpusTest, FilesWithAnOracleDecodeToItsPictures) {
    const std::vector<fs::path> files = FlicFiles(kCorpus / "flic");
    if (files.empty()) {
        GTEST_SKIP() << "no FLIC corpus at " << kCorpus;
    }
    int compared = 0;
    for (const fs::path& file : files) {
        const fs::path oracle = fixtures::OracleOf(kCorpus, file);
        if (!fs::exists(oracle)) {
            continue;
        }
        SCOPED_TRACE(file.string());
        const std::vector<std::string> expected = fixtures::ReadLines(oracle);
        EXPECT_EQ(LinesFromMemory(file), expected);
        EXPECT_EQ(LinesFromDisk(file), expected);
        ++compared;
    }
    EXPECT_GT(compared, 0);
}

TEST(FlicCorpusTest, MalformedFilesAreRefusedOrDecodedWithoutHarm) {
    const std::vector<fs::path> files = FlicFiles(kCorpus / "flic" / "malformed");
    if (files.empty()) {
        GTEST_SKIP() << "no malformed FLIC files at " << kCorpus;
    }
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.string());
        // Played twice round, and by a jump back, from memory and from disk.
        const std::vector<char> bytes = ReadBytes(file);
        mImageFlic flic;
        flic.OpenMemory(bytes.data(), LONG(bytes.size()));
        Play(flic);
        if (flic.imageInfo->format != 0) {
            flic.SeekFrame(0, 0);
            flic.ReadFrame(0, 0, nullptr);
            flic.SeekFrame(flic.imageInfo->frameCount - 1, 0);
            flic.ReadFrame(0, 0, nullptr);
        }
        mImageFlic disk;
        if (disk.Open(file.c_str(), 0)) {
            Play(disk);
        }
    }
}

}  // namespace
