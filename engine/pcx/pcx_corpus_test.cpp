// Real-world PCX files: those of 8 bits per pixel or fewer in the depths the row conversion
// handles decode to exactly their oracle's picture, from memory and by name; deeper files, the
// fuzzed ones and the rest are refused or decoded without harm. Skipped when the corpus folder
// is absent.
#include <gtest/gtest.h>

#include <filesystem>

#include "testing/still_corpus.h"
#include "testing/temp_dir.h"

namespace {

namespace fs = std::filesystem;

const fs::path kCorpus = VELMORA_CORPUS_DIR;

// 8 bits or fewer per pixel, in a depth the conversion handles (not 2 bits, which it leaves).
bool Comparable(const fs::path& file) {
    const std::vector<uint8_t> bytes = fixtures::ReadFileBytes(file.string());
    if (bytes.size() < 128) {
        return false;
    }
    const int bits = bytes[3];
    return bits * bytes[65] <= 8 && bits != 2;
}

TEST(PcxCorpusTest, FilesOfEightBitsOrFewerMatchTheirOracle) {
    fixtures::ExpectOracleLines(kCorpus, "pcx", ".PCX", Comparable, 20);
}

TEST(PcxCorpusTest, EveryFileIsRefusedOrDecodedWithoutHarm) {
    fixtures::ExpectHarmless(kCorpus, "pcx", ".PCX");
}

}  // namespace
