// mAudioWAV without playing: the device survey, reading the format of WAV files and raw
// streams (with the records it refuses), stream positions, volume and the plain stream calls.
#include <gtest/gtest.h>

#include "engine/audio/audio_test_support.h"
#include "kernel32/global_memory.h"
#include "testing/temp_dir.h"

namespace {

using audiotest::Backend;
using audiotest::Boxes;
using audiotest::FormatRecord;
using audiotest::Pattern;
using audiotest::Wav;

TEST(AudioWavSurvey, PreferredFormatIsTheLastSupportedInSurveyOrder) {
    struct Case {
        const char* what;
        uint32_t formats;
        DWORD rate, bits, channels;
    };
    // The bit values alone do not give the order: WAVE_FORMAT_4M08 is 0x100 and WAVE_FORMAT_1M16
    // is 0x004, yet the third case expects the latter. With no format at all the three preferred
    // fields are 0.
    const Case cases[] = {
        {"8-bit mono 11,025 only", WAVE_FORMAT_1M08, 11025, 8, 1},
        {"all of 22,050 Hz", 0x0F0, 22050, 16, 2},
        // 16-bit mono at 11,025 Hz comes after 8-bit mono at 44,100 Hz in the survey.
        {"44,100 8-bit and 11,025 16-bit", WAVE_FORMAT_4M08 | WAVE_FORMAT_1M16, 11025, 16, 1},
        {"every standard format", 0xFFF, 44100, 16, 2},
        {"none", 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host::AudioDeviceInfo device;
        device.formats = c.formats;
        // The constructor makes the survey, so the device must be described before the player
        // exists.
        Backend().SetAudioDevice(device);
        mAudioWAV player;
        EXPECT_EQ(player.streamInfo->kind, FourCC("WAVE"));
        EXPECT_EQ(player.streamInfo->deviceCount, 1u);
        // The player opens the wave mapper, not a numbered device, so the system chooses the
        // output.
        EXPECT_EQ(player.streamInfo->deviceId, DWORD(WAVE_MAPPER));
        EXPECT_EQ(player.streamInfo->preferredRate, c.rate);
        EXPECT_EQ(player.streamInfo->preferredBits, c.bits);
        EXPECT_EQ(player.streamInfo->preferredChannels, c.channels);
        EXPECT_EQ(player.streamInfo->itemCount, 1u);
        EXPECT_EQ(player.streamInfo->current, 0);
    }
}

TEST(AudioWavSurvey, VolumeControlsAndTheVolumeRead) {
    struct Case {
        const char* what;
        bool volume, stereo;
        DWORD set;
        DWORD capabilities;
        WORD left, right;
    };
    const Case cases[] = {
        {"separate controls", true, true, 0x60002000, kCanSetVolume | kCanSetStereoVolume, 0x2000,
         0x6000},
        {"one control", true, false, 0x60002000, kCanSetVolume, 0x2000, 0x2000},
        {"no control", false, false, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host::AudioDeviceInfo device;
        device.volume = c.volume;
        device.stereoVolume = c.stereo;
        Backend().SetAudioDevice(device);
        // The volume packs left into the low word and right into the high word: 0x60002000 is left
        // 0x2000, right 0x6000. It is set before the player is made because the constructor reads
        // it. With one control, right repeats left.
        waveOutSetVolume(nullptr, c.set);
        mAudioWAV player;
        EXPECT_EQ(player.streamInfo->capabilities, c.capabilities);
        EXPECT_EQ(player.streamInfo->volumeLeft, c.left);
        EXPECT_EQ(player.streamInfo->volumeRight, c.right);
    }
}

TEST(AudioWavSurvey, WithoutADeviceNothingPlaysAndNothingIsReported) {
    host::AudioDeviceInfo none;
    none.present = false;
    Backend().SetAudioDevice(none);
    fixtures::TempDir dir;
    mAudioWAV player;
    // kind stays 0 without a device, and Play returns at its first test because of it, before it
    // reads the file or makes a window.
    EXPECT_EQ(player.streamInfo->kind, 0u);
    EXPECT_EQ(player.streamInfo->deviceCount, 0u);
    ASSERT_TRUE(
        player.Open(dir.Write("a.wav", Wav(FormatRecord(8000, 1, 8), Pattern(100))).c_str()));
    EXPECT_EQ(player.Play(0, 1), 0);
    EXPECT_EQ(player.SetVolume(1, 2), 0);
    EXPECT_FALSE(Backend().AudioIsOpen());
    EXPECT_TRUE(Boxes().empty());
}

TEST(AudioWavSurvey, VolumeKinds) {
    struct Case {
        const char* what;
        bool stereo;
        DWORD device;  // what the device holds afterwards
        WORD left, right;
    };
    // 0x2000 and 0x6000: separate controls take both, one control takes their mean.
    const Case cases[] = {
        {"separate", true, 0x60002000, 0x2000, 0x6000},
        {"one control", false, 0x40004000, 0x4000, 0x4000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host::AudioDeviceInfo device;
        device.stereoVolume = c.stereo;
        Backend().SetAudioDevice(device);
        mAudioWAV player;
        // The player's fields must show what the device took, not what was asked: with one control
        // (0x2000 + 0x6000) / 2 = 0x4000 on both sides.
        EXPECT_EQ(player.SetVolume(0x2000, 0x6000), 1);
        EXPECT_EQ(player.streamInfo->volumeLeft, c.left);
        EXPECT_EQ(player.streamInfo->volumeRight, c.right);
        DWORD volume = 0;
        waveOutGetVolume(nullptr, &volume);
        EXPECT_EQ(volume, c.device);
    }
}

TEST(AudioWavHeader, RiffWaveFilesGiveFormatLengthAndSampleStart) {
    fixtures::TempDir dir;
    // A LIST chunk before "data" is skipped; the format has two extra bytes.
    fixtures::RiffWriter w("WAVE");
    std::vector<uint8_t> format = FormatRecord(22050, 2, 16);
    // An extended format record ends with the size of its extra data, here 0, which makes it 18
    // bytes instead of 16.
    format.insert(format.end(), {0, 0});
    w.Chunk("fmt ", format).BeginList("INFO").Chunk("INAM", std::string("x")).End();
    w.Chunk("data", Pattern(8820));
    mAudioWAV player;
    ASSERT_TRUE(player.Open(w.Save(dir, "a.wav").c_str()));
    ASSERT_EQ(player.ReadStreamHeader(0), 1);
    EXPECT_EQ(player.streamFormat->rate, 22050u);
    EXPECT_EQ(player.streamFormat->channels, 2u);
    EXPECT_EQ(player.streamFormat->bits, 16u);
    EXPECT_EQ(player.streamFormat->lengthBytes, 8820u);
    // Units are single samples, not stereo pairs: 8,820 bytes / 2 bytes each = 4,410.
    EXPECT_EQ(player.streamFormat->lengthUnits, 4410u);
    // Milliseconds: 8,820 bytes at 22,050 * 4 = 88,200 bytes a second.
    EXPECT_EQ(player.streamFormat->lengthTime, 100u);
    // RIFF header 12, "fmt " head 8 and record 18, LIST head 8 and type 4, INAM head 8 and text 2,
    // "data" head 8: 68 in all.
    EXPECT_EQ(player.sampleStart, 12u + 8 + 18 + 8 + 4 + 8 + 2 + 8);
    // The cursor is left on the first sample, so a pass from the start needs no seek.
    EXPECT_EQ(player.CursorPosition(), LONG(player.sampleStart));
    ASSERT_NE(player.waveFormat, nullptr);
    EXPECT_EQ(player.waveFormat->nBlockAlign, 4);
    EXPECT_EQ(player.streamInfo->streamPosition, 0u);
}

TEST(AudioWavHeader, RawStreamsTakeTheirFormatRecordFromTheCursor) {
    fixtures::TempDir dir;
    std::vector<uint8_t> bytes = FormatRecord(11025, 1, 8);
    // Four bytes of samples, which must stay unread: the cursor is expected at 16, right after the
    // record.
    bytes.insert(bytes.end(), 4, 0xAA);
    mAudioWAV player;
    ASSERT_TRUE(player.Open(dir.Write("raw", bytes).c_str()));
    ASSERT_EQ(player.ReadStreamHeader(0), 1);  // 16 bytes when no size is given
    EXPECT_EQ(player.streamFormat->rate, 11025u);
    // Nothing in a raw stream tells its length. The largest DWORD stands for unknown, so Play's
    // limit by the bytes left does not cut the sound, and units and time stay 0.
    EXPECT_EQ(player.streamFormat->lengthBytes, 0xFFFFFFFFu);
    EXPECT_EQ(player.streamFormat->lengthUnits, 0u);
    EXPECT_EQ(player.streamFormat->lengthTime, 0u);
    // 0 marks a stream without chunks; StartPass then seeks from the cursor instead of to an
    // absolute place.
    EXPECT_EQ(player.sampleStart, 0u);
    EXPECT_EQ(player.CursorPosition(), 16);
}

TEST(AudioWavHeader, RefusedRecordsReadNothingPastTheirBlockAndReportNothing) {
    struct Case {
        const char* what;
        std::vector<uint8_t> file;
    };
    std::vector<uint8_t> shortFormat = FormatRecord(8000, 1, 8);
    // The sample size is the last two bytes of the 16-byte record, so a reader that assumes 16
    // would go past the end of this one.
    shortFormat.resize(14);  // the old record without the sample size
    fixtures::RiffWriter noData("WAVE");
    noData.Chunk("fmt ", FormatRecord(8000, 1, 8));
    fixtures::RiffWriter noFormat("WAVE");
    noFormat.Chunk("data", Pattern(10));
    const Case cases[] = {
        {"rate 0", Wav(FormatRecord(0, 1, 8), Pattern(10))},
        {"no channels", Wav(FormatRecord(8000, 0, 8), Pattern(10))},
        {"sample size 0", Wav(FormatRecord(8000, 1, 0), Pattern(10))},
        {"ADPCM", Wav(FormatRecord(8000, 1, 4, 2), Pattern(10))},
        {"24-bit", Wav(FormatRecord(8000, 1, 24), Pattern(12))},
        {"14-byte record", Wav(shortFormat, Pattern(10))},
        {"2-byte record", Wav({1, 0}, Pattern(10))},
        {"no data chunk", noData.Bytes()},
        {"no format chunk", noFormat.Bytes()},
        {"raw stream with rate 0", FormatRecord(0, 1, 8)},
    };
    fixtures::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        mAudioWAV player;
        ASSERT_TRUE(player.Open(dir.Write("x.wav", c.file).c_str()));
        EXPECT_EQ(player.ReadStreamHeader(0), 0);
        EXPECT_EQ(player.waveFormat, nullptr);
        // With waveFormat still null, Play tries the header again and must be refused again;
        // SeekStream below does the same.
        EXPECT_EQ(player.Play(0, 1), 0);
        EXPECT_EQ(player.SeekStream(0, 0), 0);
        EXPECT_FALSE(Backend().AudioIsOpen());
    }
    // A player that never opened a file is refused just as quietly.
    mAudioWAV closed;
    EXPECT_EQ(closed.ReadStreamHeader(0), 0);
    EXPECT_TRUE(Boxes().empty());
}

TEST(AudioWavHeader, OutOfMemoryForTheFormatIsReported) {
    fixtures::TempDir dir;
    mAudioWAV player;
    ASSERT_TRUE(
        player.Open(dir.Write("a.wav", Wav(FormatRecord(8000, 1, 8), Pattern(10))).c_str()));
    // The next allocation fails. It is armed after Open so that the one hit is the format
    // record's.
    hosted::FailAllocationAfter(1);
    EXPECT_EQ(player.ReadStreamHeader(0), 0);
    // Writing a header is not supported: the call reports that and returns 0, which gives the
    // second message. A format that is refused, by contrast, shows no message.
    EXPECT_EQ(player.WriteStreamHeader(0), 0);
    EXPECT_EQ(Boxes(),
              (std::vector<std::string>{"mAudioWAV: Out of memory", "mAudioWAV: Not implemented"}));
}

TEST(AudioWavStream, SeekReadWriteAndPositions) {
    fixtures::TempDir dir;
    const std::vector<uint8_t> samples = Pattern(8000);
    mAudioWAV player;
    ASSERT_TRUE(player.Open(dir.Write("a.wav", Wav(FormatRecord(8000, 1, 8), samples)).c_str()));
    // The first SeekStream reads the header; amounts are in milliseconds.
    EXPECT_EQ(player.SeekStream(250, 0), 250);
    EXPECT_EQ(player.streamInfo->streamPosition, 2000u);
    // Origin 1 counts from the current position: 250 + 125 = 375 ms.
    EXPECT_EQ(player.SeekStream(125, 1), 375);
    // Origin 2 counts back from the end: the 8,000 bytes last 1,000 ms, less 100 gives 900.
    EXPECT_EQ(player.SeekStream(100, 2), 900);
    EXPECT_EQ(player.SeekStream(5, 7), 900);  // an unknown origin leaves it
    player.SetUnits(kUnitsBytes);
    EXPECT_EQ(player.SeekStream(3, 0), 3);
    // The 5 is not taken as an offset: the call returns 0 and the position goes back to the start.
    EXPECT_EQ(player.SetPosition(5), 0);
    EXPECT_EQ(player.streamInfo->streamPosition, 0u);
    // Two bytes more than are asked for, filled with a marker that shows any write past the
    // fourth.
    std::vector<uint8_t> read(6, 0xEE);
    EXPECT_EQ(player.ReadStream(read.data(), 4), 4);
    EXPECT_EQ(std::vector<uint8_t>(read.begin(), read.begin() + 4),
              std::vector<uint8_t>(samples.begin(), samples.begin() + 4));
    EXPECT_EQ(read[4], 0xEE);
}

TEST(AudioWavStream, SetBufferingRoundsUpToWholeWords) {
    mAudioWAV player;
    player.SetUnits(kUnitsBytes);
    struct Case {
        DWORD amount;
        DWORD bytes;
    };
    // The order matters because one player serves all the cases: 0 expects the 4 left by the case
    // before it. Sizes go up to a multiple of 4, so 10 becomes 12 and 12 stays. The count is taken
    // even when the size is 0.
    for (const Case& c : {Case{10, 12}, Case{12, 12}, Case{1, 4}, Case{0, 4}}) {
        SCOPED_TRACE(c.amount);
        player.SetBuffering(c.amount, 7);
        EXPECT_EQ(player.bufferBytes, c.bytes);  // no size keeps the one before
        EXPECT_EQ(player.bufferCount, 7);
    }
}

}  // namespace
