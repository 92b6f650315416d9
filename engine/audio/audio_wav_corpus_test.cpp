// Real-world WAV files: every file with an oracle (the count and CRC-32 of its sample data)
// plays on the headless device with exactly those bytes over one pass. Skipped when the corpus
// folder is absent.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/audio_test_support.h"
#include "wav_playback.h"

namespace {

namespace fs = std::filesystem;

const fs::path kCorpus = VELMORA_CORPUS_DIR;

std::string OracleLine(const fs::path& path) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return line;
}

TEST(AudioWavCorpusTest, FilesWithAnOracleReachTheDeviceUnchanged) {
    const fs::path wavs = kCorpus / "wav";
    if (!fs::is_directory(wavs)) {
        GTEST_SKIP() << "no corpus at " << kCorpus;
    }
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(wavs)) {
        if (entry.is_regular_file()) {
            files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end());
    int compared = 0;
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.string());
        const fs::path oracle = kCorpus / "oracle" / fs::relative(file, kCorpus).concat(".crc");
        headless::Install();
        mAudioWAV player;
        ASSERT_TRUE(player.Open(file.string().c_str()));
        if (!fs::exists(oracle)) {
            EXPECT_EQ(player.Play(0, 1), 0);  // not plain PCM: refused, nothing played
            continue;
        }
        ASSERT_EQ(player.Play(0, 1), 1);
        ASSERT_TRUE(wavplay::RunUntilEnd(player, 600000));
        EXPECT_EQ(wavplay::CrcLine(audiotest::Backend().AudioPlayed()), OracleLine(oracle));
        EXPECT_TRUE(audiotest::Boxes().empty());
        ++compared;
    }
    EXPECT_GT(compared, 0);
}

}  // namespace
