// velmora-play's core over the real-world corpus: every file that a codec of the image factory
// reads loads as a sprite and plays on a stage. Files that the codec accepts and an independent
// decoder reads cleanly (they have an oracle) play without any report; the others (refused,
// fuzzed and damaged files) report only what their codec reports, and play without harm.
// Skipped when the corpus folder is absent.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/descriptor/image_frame_list.h"
#include "engine/director/test_window.h"
#include "player.h"
#include "testing/reports.h"
#include "winmm/clock.h"

namespace {

namespace fs = std::filesystem;

const fs::path kCorpus = VELMORA_CORPUS_DIR;

std::vector<fs::path> PlayableFiles() {
    std::vector<fs::path> files;
    if (!fs::is_directory(kCorpus)) {
        return files;
    }
    for (const auto& entry : fs::recursive_directory_iterator(kCorpus)) {
        const fs::path& path = entry.path();
        if (entry.is_regular_file() && path.parent_path().filename() != "oracle" &&
            path.string().find("/oracle/") == std::string::npos &&
            ImageFactoryKnows(path.filename().string().c_str())) {
            files.push_back(path);
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

bool HasOracle(const fs::path& file) {
    return fs::exists(kCorpus / "oracle" / (fs::relative(file, kCorpus).string() + ".crc"));
}

// The codec's own verdict on a file: the reports of opening it and reading its header alone.
std::vector<std::string> HeaderReports(const fs::path& file) {
    mImageBitmap* codec = CreateImageForFile(file.filename().string().c_str());
    if (codec) {
        if (codec->Open(file.c_str(), 0)) {
            codec->ReadHeader();
        }
        delete static_cast<mImage*>(codec);
    }
    return fixtures::TakeReports();
}

// Reports of the sprite, script and stage layers: these the player must never cause.
bool FromThePlayer(const std::string& report) {
    for (const char* title : {"mSprite:", "mSpriteImage:", "mScript:", "mDirector:"}) {
        if (report.starts_with(title)) {
            return true;
        }
    }
    return false;
}

TEST(PlayCorpus, EveryReadableFilePlays) {
    const std::vector<fs::path> files = PlayableFiles();
    if (files.empty()) {
        GTEST_SKIP() << "no playable corpus files at " << kCorpus;
    }
    int clean = 0;
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.string());
        const bool accepted = HeaderReports(file).empty();
        mSpriteImage* sprite = velmoraplay::LoadSprite(file.string());
        ASSERT_NE(sprite, nullptr);  // the factory knows it and the file opens
        const bool shows = sprite->image->imageInfo->frameCount > 0;
        {
            TestWindow window(320, 240);
            velmoraplay::Player player(window.hwnd(), {sprite});
            for (int frame = 0; frame < 40; ++frame) {
                hosted::clock::Advance(10);
                player.Frame();
            }
            player.Key(VK_RIGHT);
            player.Key(VK_LEFT);
        }
        const std::vector<std::string> reports = fixtures::TakeReports();
        if (accepted && HasOracle(file)) {
            // A file that the codec accepts and another decoder reads cleanly plays quietly.
            EXPECT_TRUE(shows);
            EXPECT_EQ(reports, std::vector<std::string>{});
            ++clean;
        }
        for (const std::string& report : reports) {
            EXPECT_FALSE(FromThePlayer(report)) << report;
        }
    }
    EXPECT_GT(clean, 0);
}

}  // namespace
