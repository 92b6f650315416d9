// The corpus checks of the still-picture codecs: every file of a kind that the codec draws as
// the oracle's decoder does gives exactly the oracle's lines, from memory and by name; every
// file of the kind, damaged or not, is refused or decoded without harm the same both ways.
// For tests linked with the picture playback (image_playback.h).
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "image_playback.h"
#include "testing/corpus.h"

namespace fixtures {

// Compares the files under <corpus>/<folder> with `extension` for which `comparable` holds;
// skips when there are none. At least `least` files must have been compared.
inline void ExpectOracleLines(const std::filesystem::path& corpus, const char* folder,
                              const char* extension,
                              const std::function<bool(const std::filesystem::path&)>& comparable,
                              int least) {
    const std::vector<std::filesystem::path> files = CorpusFiles(corpus / folder, {extension});
    if (files.empty()) {
        GTEST_SKIP() << "no " << folder << " corpus at " << corpus;
    }
    int compared = 0;
    for (const std::filesystem::path& file : files) {
        const std::filesystem::path oracle = OracleOf(corpus, file);
        if (!std::filesystem::exists(oracle) || !comparable(file)) {
            continue;
        }
        SCOPED_TRACE(file.string());
        const std::vector<std::string> expected = ReadLines(oracle);
        EXPECT_EQ(imgplay::CrcLinesOf(file.string(), true), expected);
        EXPECT_EQ(imgplay::CrcLinesOf(file.string(), false), expected);
        ++compared;
    }
    EXPECT_GE(compared, least);
}

// Plays every file under <corpus>/<folder> with `extension`: at most one picture each, the same
// from memory and by name.
inline void ExpectHarmless(const std::filesystem::path& corpus, const char* folder,
                           const char* extension) {
    const std::vector<std::filesystem::path> files = CorpusFiles(corpus / folder, {extension});
    if (files.empty()) {
        GTEST_SKIP() << "no " << folder << " corpus at " << corpus;
    }
    for (const std::filesystem::path& file : files) {
        SCOPED_TRACE(file.string());
        const std::vector<std::string> lines = imgplay::CrcLinesOf(file.string(), true);
        EXPECT_LE(lines.size(), 1u);
        EXPECT_EQ(imgplay::CrcLinesOf(file.string(), false), lines);
    }
}

}  // namespace fixtures
