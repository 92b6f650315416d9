// Real-world BMP files: those of 8 bits per pixel or fewer that the codec draws (40-byte header,
// rows from the bottom up, no compression or run-length) decode to exactly their oracle's
// picture, from memory and by name; every other file, the damaged ones included, is refused or
// decoded without harm. Skipped when the corpus folder is absent.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>

#include "testing/still_corpus.h"
#include "testing/temp_dir.h"

namespace {

namespace fs = std::filesystem;

const fs::path kCorpus = VELMORA_CORPUS_DIR;

uint32_t Le(const std::vector<uint8_t>& bytes, size_t at, int size) {
    uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i) {
        value = value << 8 | (at + i < bytes.size() ? bytes[at + i] : 0);
    }
    return value;
}

// Whether the codec draws the file the way the oracle's decoder does.
bool Comparable(const fs::path& file) {
    const std::vector<uint8_t> bytes = fixtures::ReadFileBytes(file.string());
    const uint32_t compression = Le(bytes, 30, 4);
    return bytes.size() >= 54 && Le(bytes, 14, 4) == 40 && int32_t(Le(bytes, 22, 4)) > 0 &&
           Le(bytes, 28, 2) <= 8 && compression <= 2;
}

TEST(BmpCorpusTest, FilesTheCodecDrawsMatchTheirOracle) {
    fixtures::ExpectOracleLines(kCorpus, "bmp", ".BMP", Comparable, 20);
}

TEST(BmpCorpusTest, EveryFileIsRefusedOrDecodedWithoutHarm) {
    fixtures::ExpectHarmless(kCorpus, "bmp", ".BMP");
}

}  // namespace
