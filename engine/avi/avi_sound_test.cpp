// The AVI's sound on the headless device: the audio chunks reach the device as they are read
// with the frames, in order and without a byte of video among them, and nothing plays unless
// the sound part was started; real-world files with sound play theirs.
#include <gtest/gtest.h>

#include "engine/audio/audio_test_support.h"
#include "engine/avi/avi_test_support.h"
#include "testing/corpus.h"
#include "testing/temp_dir.h"

namespace {

using audiotest::Backend;
using audiotest::Pattern;
using audiotest::RunClock;
using avitest::AviOn;
using avitest::MarkerFrame;
using avitest::MarkerMain;
using avitest::MarkerVideo;

constexpr int kFrames = 20;
constexpr uint32_t kRate = 11025;

struct SoundMovie {
    std::vector<uint8_t> bytes;
    std::vector<uint8_t> samples;  // every audio chunk's bytes in file order
};

// 20 frames of 66 ms, each after one frame's worth of samples; the video data is 0xEE
// padding around the frames so that a video byte among the samples would show.
SoundMovie Movie() {
    fixtures::AviMain main = MarkerMain(kFrames);
    main.microsPerFrame = 66000;
    fixtures::AviStream audio;
    audio.type = "auds";
    audio.length = kFrames * 727;
    audio.format = fixtures::WaveFormat(kRate, 8, 1);
    fixtures::AviWriter writer(main, {MarkerVideo(), audio});
    SoundMovie movie;
    for (int i = 0; i < kFrames; ++i) {
        const std::vector<uint8_t> chunk = Pattern(727, uint32_t(i + 1));
        writer.BeginRec().Chunk("01wb", chunk).EndRec();
        writer.Chunk("JUNK", std::vector<uint8_t>(33, 0xEE));
        writer.Chunk("00dc", MarkerFrame(i));
        movie.samples.insert(movie.samples.end(), chunk.begin(), chunk.end());
    }
    movie.bytes = writer.Bytes();
    return movie;
}

// Reads every frame as a sprite does, the clock running one frame's time after each.
void PlayFrames(mImageAVI& avi, LONG frames) {
    for (LONG i = 0; i < frames; ++i) {
        avi.SeekFrame(i, 0);
        avi.ReadFrame(0, 0, nullptr);
        RunClock(uint32_t(std::max<LONG>(avi.frameInfo->delay, 1)), 3);
    }
    RunClock(500, 3);
}

TEST(AviSoundTest, AudioChunksReachTheDeviceAsTheFramesAreRead) {
    const SoundMovie movie = Movie();
    for (const bool fromDisk : {false, true}) {
        SCOPED_TRACE(fromDisk);
        headless::Install();
        fixtures::TempDir dir;
        AviOn f(movie.bytes);
        mImageAVI disk;
        mImageAVI& avi = fromDisk ? disk : f.avi;
        if (fromDisk) {
            ASSERT_TRUE(disk.Open(dir.Write("sound.avi", movie.bytes).c_str(), 0));
            disk.SetTarget(&f.stage);
        }
        ASSERT_EQ(avi.ReadHeader(), 1);
        EXPECT_EQ(avi.streamInfo->kind, FourCC("WAVE"));
        EXPECT_EQ(avi.streamFormat->lengthBytes, movie.samples.size());
        EXPECT_EQ(avi.autoFeed, 0);
        ASSERT_EQ(avi.Play(0, 1), 1);
        PlayFrames(avi, kFrames);
        EXPECT_EQ(Backend().AudioPlayed(), movie.samples);
        EXPECT_EQ(avi.decodedFrame, kFrames - 1);
        EXPECT_EQ(avi.frameSurface.info->topRow[kFrames - 1], avitest::MarkOf(kFrames - 1));
        disk.SetTarget(nullptr);
        disk.Close();
    }
}

TEST(AviSoundTest, NothingPlaysUntilTheSoundIsStarted) {
    AviOn f(Movie().bytes);
    ASSERT_EQ(f.avi.ReadHeader(), 1);
    PlayFrames(f.avi, kFrames);
    EXPECT_TRUE(Backend().AudioPlayed().empty());
    EXPECT_EQ(f.avi.decodedFrame, kFrames - 1);
}

// The audio chunks of the chosen stream in file order, walked without the codec.
std::vector<uint8_t> AudioOf(const std::vector<uint8_t>& file, uint32_t id) {
    std::vector<uint8_t> samples;
    auto le32 = [&](size_t at) {
        return uint32_t(file[at]) | uint32_t(file[at + 1]) << 8 | uint32_t(file[at + 2]) << 16 |
               uint32_t(file[at + 3]) << 24;
    };
    for (size_t at = 12; at + 8 <= file.size();) {
        const uint32_t chunk = le32(at);
        const uint32_t size = le32(at + 4);
        if (chunk == FourCC("LIST")) {
            at += 12;  // into every list
            continue;
        }
        if (chunk == id) {
            const size_t end = std::min(file.size(), at + 8 + size);
            samples.insert(samples.end(), file.begin() + long(at + 8), file.begin() + long(end));
        }
        at += 8 + size + (size & 1);
    }
    return samples;
}

TEST(AviSoundTest, RealWorldFilesPlayTheirSound) {
    const std::filesystem::path corpus = VELMORA_CORPUS_DIR;
    int played = 0;
    for (const auto& file : fixtures::CorpusFiles(corpus / "avi", {".AVI"})) {
        SCOPED_TRACE(file.string());
        headless::Install();
        const std::vector<uint8_t> bytes = fixtures::ReadFileBytes(file.string());
        AviOn f(bytes);
        if (!f.avi.ReadHeader() || f.avi.streamInfo->itemCount == 0 ||
            f.avi.imageInfo->frameCount == 0) {
            continue;
        }
        ASSERT_EQ(f.avi.Play(0, 1), 1);
        PlayFrames(f.avi, f.avi.imageInfo->frameCount);
        EXPECT_EQ(Backend().AudioPlayed(), AudioOf(bytes, f.avi.audioChunkId));
        ++played;
    }
    if (played == 0) {
        GTEST_SKIP() << "no AVI corpus with sound at " << corpus;
    }
}

}  // namespace
