// mAudioWAV playing on the headless sound device with the simulated clock: the ring of
// buffers, passes and repeats, pause and resume, partial plays, the end of a sound, several
// players at once, destruction while playing, and files whose data ends early.
#include <gtest/gtest.h>

#include <memory>

#include "engine/audio/audio_test_support.h"
#include "engine/sprite/sprite.h"
#include "kernel32/global_memory.h"
#include "testing/temp_dir.h"

namespace {

using audiotest::Backend;
using audiotest::Boxes;
using audiotest::Concat;
using audiotest::FormatRecord;
using audiotest::Pattern;
using audiotest::RingSize;
using audiotest::RunClock;
using audiotest::RunToEnd;
using audiotest::Wav;

// A player with a WAV file of 8-bit mono samples at 22,050 Hz opened.
struct Player {
    explicit Player(const std::vector<uint8_t>& samples, DWORD rate = 22050)
        : path(dir.Write("s.wav", Wav(FormatRecord(rate, 1, 8), samples))) {
        // A constructor cannot hold an ASSERT, which returns from its function, so a failed open
        // is only recorded here and the test runs on.
        EXPECT_TRUE(wav.Open(path.c_str()));
    }
    // Members are made in this order and destroyed in reverse: dir must exist before path is
    // written into it, and wav goes before the folder that holds its file.
    fixtures::TempDir dir;
    std::string path;
    mAudioWAV wav;
};

// The bytes expected from a sound heard `times` times over; 0 gives an empty vector.
std::vector<uint8_t> Repeated(const std::vector<uint8_t>& bytes, int times) {
    std::vector<uint8_t> out;
    for (int i = 0; i < times; ++i) {
        out = Concat(out, bytes);
    }
    return out;
}

TEST(AudioWavPlay, ShortSoundsGetOneBufferLongOnesTwoRefilledInTurn) {
    struct Case {
        size_t bytes;
        int ring;
        int refilled;  // buffers filled after the two the pass starts with
    };
    // 40,000 bytes need three buffers but the ring holds two: Play fills both, and the first one
    // to come back is filled once more. 10,000 bytes fit in one buffer, whose next is itself.
    for (const Case& c : {Case{10000, 1, 0}, Case{40000, 2, 1}}) {
        SCOPED_TRACE(c.bytes);
        Player p(Pattern(c.bytes));
        ASSERT_EQ(p.wav.Play(0, 1), 1);
        EXPECT_EQ(p.wav.streamInfo->playing, 1u);
        EXPECT_EQ(RingSize(p.wav), c.ring);
        // FeedBuffer fills the buffer after currentBuffer. Play's two calls therefore take the
        // second buffer and then the head, so the list starts with the head. In a ring of one the
        // first call takes the head and the second finds bytesLeft at 0.
        std::vector<const WaveBuffer*> used{p.wav.currentBuffer};
        while (p.wav.streamInfo->playing) {
            // A step of 10 ms is far shorter than one buffer lasts (over 600 ms at 22,050 bytes a
            // second), so no refill slips by between two looks.
            RunClock(10);
            // CloseDevice sets currentBuffer to null when the sound ends during RunClock; that
            // change is not a refill.
            if (p.wav.currentBuffer && p.wav.currentBuffer != used.back()) {
                // Each refill takes the buffer after the one handed over last.
                EXPECT_EQ(p.wav.currentBuffer, used.back()->next);
                used.push_back(p.wav.currentBuffer);
            }
        }
        EXPECT_EQ(int(used.size()), c.refilled + 1);
        EXPECT_EQ(Backend().AudioPlayed(), Pattern(c.bytes));
    }
}

TEST(AudioWavPlay, TheEndOfASoundReleasesWindowDeviceAndRing) {
    Player p(Pattern(3000));
    // Play reads the header itself when waveFormat is null, and that record stays allocated after
    // the sound. Reading it first puts it into the baseline, so the block count at the end covers
    // the ring alone.
    ASSERT_EQ(p.wav.ReadStreamHeader(0), 1);
    const size_t blocks = hosted::GlobalBlockCount();
    ASSERT_EQ(p.wav.Play(0, 1), 1);
    // Kept because CloseDevice clears the member, and the handle is needed to ask whether the
    // window still exists.
    HWND window = p.wav.notifyWindow;
    ASSERT_NE(window, nullptr);
    ASSERT_NE(p.wav.waveOut, nullptr);
    WNDCLASSA wc;
    EXPECT_TRUE(GetClassInfoA(EngineWindowModule(), kAudioWindowClass, &wc));
    ASSERT_TRUE(RunToEnd(p.wav));
    EXPECT_EQ(p.wav.streamInfo->streamPosition, 0u);
    EXPECT_EQ(p.wav.notifyWindow, nullptr);
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(p.wav.waveOut, nullptr);
    EXPECT_EQ(p.wav.buffers, nullptr);
    // A window class can be unregistered only when no window of it is left, so this also depends
    // on CloseDevice destroying the window first.
    EXPECT_FALSE(GetClassInfoA(EngineWindowModule(), kAudioWindowClass, &wc));
    EXPECT_FALSE(Backend().AudioIsOpen());
    EXPECT_EQ(hosted::GlobalBlockCount(), blocks);
    // The next Play starts from the beginning again.
    ASSERT_EQ(p.wav.Play(0, 1), 1);
    ASSERT_TRUE(RunToEnd(p.wav));
    // AudioPlayed covers the latest opening of the device, so the bytes of the first play are not
    // in front of these.
    EXPECT_EQ(Backend().AudioPlayed(), Pattern(3000));
    EXPECT_TRUE(Boxes().empty());
}

TEST(AudioWavPlay, UnloadingWhilePlayingWaitsForTheEndOfTheSound) {
    Player p(Pattern(30000));
    ASSERT_EQ(p.wav.Play(0, 1), 1);
    RunClock(100);
    p.wav.UnloadSound();
    // The request is only noted while the sound plays. CloseDevice sets playing to 0 and clears
    // this flag before it calls UnloadSound again, and that second call does the release.
    EXPECT_EQ(p.wav.releasePending, 1);
    EXPECT_EQ(p.wav.state->isOpen, 1u);
    ASSERT_TRUE(RunToEnd(p.wav));
    EXPECT_EQ(Backend().AudioPlayed(), Pattern(30000));
    EXPECT_EQ(p.wav.releasePending, 0);
    EXPECT_EQ(p.wav.state->isOpen, 0u);
    EXPECT_EQ(p.wav.waveFormat, nullptr);
    EXPECT_EQ(p.wav.Play(0, 1), 0);  // nothing left to play
}

TEST(AudioWavPlay, RepeatCounts) {
    const std::vector<uint8_t> samples = Pattern(20000);
    Player p(samples);
    // repeatsLeft drops when a pass is fully handed over: 3 to 2 and 2 to 1 each start another
    // pass, 1 to 0 starts none.
    ASSERT_EQ(p.wav.Play(0, 3), 1);
    ASSERT_TRUE(RunToEnd(p.wav));
    EXPECT_EQ(Backend().AudioPlayed(), Repeated(samples, 3));

    // With 0 the count drops to -1 and is raised to 0 again, so it is never 0 at the test and each
    // pass starts the next.
    ASSERT_EQ(p.wav.Play(0, 0), 1);  // until Stop
    // 5,000 ms at 22,050 bytes a second is about 110,250 bytes, five and a half passes of 20,000.
    // The bounds of four and six passes below leave room for the exact point of the stop.
    RunClock(5000);
    EXPECT_EQ(p.wav.streamInfo->playing, 1u);
    EXPECT_EQ(p.wav.Stop(), 1);
    EXPECT_EQ(p.wav.streamInfo->playing, 0u);
    const std::vector<uint8_t> played = Backend().AudioPlayed();
    EXPECT_GT(played.size(), samples.size() * 4);
    const std::vector<uint8_t> passes = Repeated(samples, 6);
    // The loop below indexes passes by positions in played, so it must not run when played is
    // longer.
    ASSERT_LT(played.size(), passes.size());
    size_t same = 0;
    while (same < played.size() && played[same] == passes[same]) {
        ++same;
    }
    EXPECT_EQ(same, played.size());  // every pass whole and in order
    EXPECT_FALSE(Backend().AudioIsOpen());
    EXPECT_EQ(p.wav.Stop(), 1);  // stopping a silent player changes nothing
}

TEST(AudioWavPlay, PauseAndResume) {
    Player p(Pattern(22050));
    EXPECT_EQ(p.wav.Pause(), 0);  // not playing
    ASSERT_EQ(p.wav.Play(0, 1), 1);
    RunClock(200);
    EXPECT_EQ(p.wav.Play(0, 1), 0);  // already playing
    EXPECT_EQ(p.wav.Pause(), 1);
    EXPECT_EQ(p.wav.streamInfo->paused, 1u);
    EXPECT_EQ(p.wav.Pause(), 1);
    const size_t before = Backend().AudioPlayed().size();
    // The whole sound lasts 1,000 ms, so a device that kept running would finish it within this
    // wait.
    RunClock(2000);
    EXPECT_EQ(Backend().AudioPlayed().size(), before);
    EXPECT_EQ(p.wav.streamInfo->playing, 1u);
    // On a paused player Play ignores its arguments and only restarts the device. No new pass
    // begins, so one copy of the samples is expected at the end.
    EXPECT_EQ(p.wav.Play(0, 1), 1);  // resumes
    EXPECT_EQ(p.wav.streamInfo->paused, 0u);
    ASSERT_TRUE(RunToEnd(p.wav));
    EXPECT_EQ(Backend().AudioPlayed(), Pattern(22050));
}

TEST(AudioWavPlay, AmountsAreMillisecondsAndStopAtTheEnd) {
    const std::vector<uint8_t> samples = Pattern(22050);
    struct Case {
        LONG amount;
        size_t bytes;
    };
    // 500 ms is 22,050 * 500 / 1,000 = 11,025 bytes. 2,000 ms would be 44,100, which Play cuts to
    // the 22,050 bytes that are left.
    for (const Case& c : {Case{500, 11025}, Case{2000, 22050}}) {
        SCOPED_TRACE(c.amount);
        Player p(samples);
        ASSERT_EQ(p.wav.Play(c.amount, 1), 1);
        EXPECT_EQ(p.wav.passBytes, c.bytes);
        ASSERT_TRUE(RunToEnd(p.wav));
        EXPECT_EQ(Backend().AudioPlayed(),
                  std::vector<uint8_t>(samples.begin(), samples.begin() + c.bytes));
    }
}

TEST(AudioWavPlay, SeekStreamPlacesThePassAndIsRefusedWhilePlaying) {
    const std::vector<uint8_t> samples = Pattern(22050);
    Player p(samples);
    // 800 ms is byte 22,050 * 800 / 1,000 = 17,640. Play keeps it as passStart, and StartPass goes
    // back to it for the second pass.
    EXPECT_EQ(p.wav.SeekStream(800, 0), 800);
    ASSERT_EQ(p.wav.Play(100, 2), 1);  // 2205 bytes from 17,640, twice
    EXPECT_EQ(p.wav.SeekStream(0, 0), 0);
    // The clock has not run since Play, so no returned buffer has moved the position on yet.
    EXPECT_EQ(p.wav.streamInfo->streamPosition, 17640u);
    ASSERT_TRUE(RunToEnd(p.wav));
    const std::vector<uint8_t> pass(samples.begin() + 17640, samples.begin() + 17640 + 2205);
    EXPECT_EQ(Backend().AudioPlayed(), Repeated(pass, 2));
    // 1,000 ms is byte 22,050, the full length. Play then finds 0 bytes left and returns before it
    // makes a window or opens the device.
    EXPECT_EQ(p.wav.SeekStream(1000, 0), 1000);  // once ended it moves again
    EXPECT_EQ(p.wav.Play(0, 1), 0);              // nothing is left after the end
}

TEST(AudioWavPlay, DestroyingAPlayerStopsItsSound) {
    for (bool paused : {false, true}) {
        SCOPED_TRACE(paused ? "paused" : "playing");
        auto p = std::make_unique<Player>(Pattern(50000));
        ASSERT_EQ(p->wav.Play(0, 1), 1);
        RunClock(100);
        // A paused device hands back no buffers by itself, so the destructor cannot count on the
        // sound running out.
        if (paused) {
            ASSERT_EQ(p->wav.Pause(), 1);
        }
        HWND window = p->wav.notifyWindow;
        p.reset();
        EXPECT_FALSE(IsWindow(window));
        EXPECT_FALSE(Backend().AudioIsOpen());
        RunClock(1000);  // no notification reaches the player that has gone
        EXPECT_TRUE(Boxes().empty());
    }
}

TEST(AudioWavPlay, TwoPlayersAtOnceShareTheWindowClass) {
    // The sounds last about 1,360 ms and 726 ms, so b ends while a still plays, and its
    // CloseDevice tries to unregister the class that a's window uses.
    Player a(Pattern(30000, 1)), b(Pattern(8000, 2), 11025);
    ASSERT_EQ(a.wav.Play(0, 1), 1);
    ASSERT_EQ(b.wav.Play(0, 1), 1);
    EXPECT_NE(a.wav.notifyWindow, b.wav.notifyWindow);
    EXPECT_NE(a.wav.waveOut, b.wav.waveOut);
    ASSERT_TRUE(RunToEnd(b.wav));
    EXPECT_EQ(a.wav.streamInfo->playing, 1u);  // the class outlives b's window for a
    ASSERT_TRUE(RunToEnd(a.wav));
    // One record for each opening of the device, in the order of the Play calls: a, then b.
    const std::vector<headless::AudioStreamRecord> streams = Backend().AudioStreams();
    ASSERT_EQ(streams.size(), 2u);
    EXPECT_EQ(streams[0].played, Pattern(30000, 1));
    EXPECT_EQ(streams[1].played, Pattern(8000, 2));
    EXPECT_EQ(streams[1].format.samplesPerSec, 11025);
}

TEST(AudioWavPlay, ANotificationFromAnotherDeviceClosesThePlayer) {
    Player a(Pattern(30000, 1)), b(Pattern(30000, 2));
    ASSERT_EQ(a.wav.Play(0, 1), 1);
    ASSERT_EQ(b.wav.Play(0, 1), 1);
    RunClock(100);
    // The header belongs to a, so its dwUser leads NotificationProc to a, while the device handle
    // is b's. The mismatch makes a close itself. SendMessageA returns after the handler has run,
    // so the results can be checked at once.
    SendMessageA(a.wav.notifyWindow, MM_WOM_DONE, reinterpret_cast<WPARAM>(b.wav.waveOut),
                 reinterpret_cast<LPARAM>(&a.wav.currentBuffer->header));
    EXPECT_EQ(a.wav.streamInfo->playing, 0u);
    EXPECT_EQ(a.wav.waveOut, nullptr);
    EXPECT_EQ(b.wav.streamInfo->playing, 1u);
    ASSERT_TRUE(RunToEnd(b.wav));
    EXPECT_EQ(Backend().AudioStreams()[1].played, Pattern(30000, 2));
}

TEST(AudioWavPlay, DataThatEndsBeforeItsChunkSizeEndsThePlay) {
    const std::vector<uint8_t> samples = Pattern(5000);
    std::vector<uint8_t> file = Wav(FormatRecord(22050, 1, 8), samples);
    // The size field follows 12 bytes of RIFF header, 8 + 16 of "fmt " chunk and the 4 letters
    // "data".
    fixtures::RiffWriter::Patch32(file, 40, 100000);  // the "data" size claims more
    fixtures::TempDir dir;
    // The short read sets bytesLeft to 0, which ends the pass early but still counts it. With 2,
    // StartPass restores the full passBytes and seeks back, so the 5,000 bytes come again.
    for (int repeat : {1, 2}) {
        SCOPED_TRACE(repeat);
        mAudioWAV wav;
        ASSERT_TRUE(wav.Open(dir.Write("short.wav", file).c_str()));
        ASSERT_EQ(wav.Play(0, repeat), 1);
        ASSERT_TRUE(RunToEnd(wav));
        EXPECT_EQ(Backend().AudioPlayed(), Repeated(samples, repeat));
    }
}

TEST(AudioWavPlay, TruncatedFilesPlayWhatTheyHoldOrAreRefused) {
    const std::vector<uint8_t> samples = Pattern(1000);
    const std::vector<uint8_t> whole = Wav(FormatRecord(22050, 1, 8), samples);
    fixtures::TempDir dir;
    // The cuts fall inside the RIFF header, the format chunk, the head of the data chunk (43 lacks
    // one byte of its size) and the samples.
    for (size_t length : {0, 3, 8, 12, 16, 20, 30, 36, 40, 43, 44, 45, 500, 1043}) {
        SCOPED_TRACE(length);
        const std::vector<uint8_t> cut(whole.begin(), whole.begin() + length);
        mAudioWAV wav;
        ASSERT_TRUE(wav.Open(dir.Write("cut.wav", cut).c_str()));
        // The samples start after 44 bytes of headers; without them nothing plays.
        if (length < 44) {
            EXPECT_EQ(wav.Play(0, 1), 0);
            continue;
        }
        // At 44 the chunk still claims 1,000 bytes, so Play starts. It hands over a buffer of
        // length 0, whose return ends the sound.
        ASSERT_EQ(wav.Play(0, 1), 1);
        ASSERT_TRUE(RunToEnd(wav));
        EXPECT_EQ(Backend().AudioPlayed(),
                  std::vector<uint8_t>(samples.begin(), samples.begin() + (length - 44)));
    }
    EXPECT_TRUE(Boxes().empty());
}

TEST(AudioWavPlay, SoundsInMemoryBlocksPlayToo) {
    // A memory block cannot lend its buffer to the ring: the samples are copied instead.
    const std::vector<uint8_t> samples = Pattern(40000);
    const std::vector<uint8_t> file = Wav(FormatRecord(22050, 1, 8), samples);
    mAudioWAV wav;
    ASSERT_EQ(wav.OpenMemory(file.data(), LONG(file.size())), 1);
    // Two passes make StartPass seek back inside the memory block as well.
    ASSERT_EQ(wav.Play(0, 2), 1);
    ASSERT_TRUE(RunToEnd(wav));
    EXPECT_EQ(Backend().AudioPlayed(), Repeated(samples, 2));
}

TEST(AudioWavPlay, FailuresToStartReleaseWhatWasMade) {
    Player p(Pattern(40000));
    // With the format record already in place, the allocations Play makes are those of the ring,
    // which the count given to FailAllocationAfter relies on.
    ASSERT_EQ(p.wav.ReadStreamHeader(0), 1);
    const size_t blocks = hosted::GlobalBlockCount();
    // The window exists by the time the device refuses to open, so Play has to take it down again.
    Backend().SetAudioOpenFails(true);
    EXPECT_EQ(p.wav.Play(0, 1), 0);
    Backend().SetAudioOpenFails(false);
    // The first buffer is linked but the ring is not closed yet, so FreeRing must stop at a null
    // next as well as at the head.
    hosted::FailAllocationAfter(2);  // the second buffer of the ring
    EXPECT_EQ(p.wav.Play(0, 1), 0);
    for (mAudioWAV* w : {&p.wav}) {
        EXPECT_EQ(w->streamInfo->playing, 0u);
        EXPECT_EQ(w->notifyWindow, nullptr);
        EXPECT_EQ(w->waveOut, nullptr);
    }
    WNDCLASSA wc;
    EXPECT_FALSE(GetClassInfoA(EngineWindowModule(), kAudioWindowClass, &wc));
    EXPECT_FALSE(Backend().AudioIsOpen());
    EXPECT_EQ(hosted::GlobalBlockCount(), blocks);
    EXPECT_TRUE(Boxes().empty());
    ASSERT_EQ(p.wav.Play(0, 1), 1);
    ASSERT_TRUE(RunToEnd(p.wav));
    EXPECT_EQ(Backend().AudioPlayed(), Pattern(40000));
}

TEST(AudioWavPlay, ATenMinuteRawStreamPlaysThroughTheRingAlone) {
    // 8-bit mono at 8,000 Hz: 4.8 MB of samples after the 16-byte format record.
    const size_t bytes = size_t(8000) * 600;
    const std::vector<uint8_t> samples = Pattern(bytes, 7);
    fixtures::TempDir dir;
    const std::string path = dir.Write("long.raw", Concat(FormatRecord(8000, 1, 8), samples));
    const size_t before = hosted::GlobalBytesInUse();
    mAudioWAV wav;
    ASSERT_TRUE(wav.Open(path.c_str()));
    // A raw stream has no sampleStart, so StartPass seeks from the cursor, which this call leaves
    // just after the record. Its length is unknown, and the play ends when a read comes up short.
    ASSERT_EQ(wav.ReadStreamHeader(16), 1);
    ASSERT_EQ(wav.Play(0, 1), 1);
    size_t most = 0;
    while (wav.streamInfo->playing) {
        RunClock(1000, 100);
        most = std::max(most, hosted::GlobalBytesInUse() - before);
    }
    // The ring, the file's own buffer and the format record; never the sound.
    EXPECT_LT(most, size_t(64) << 10);
    EXPECT_EQ(Backend().AudioPlayed().size(), bytes);
    EXPECT_TRUE(Backend().AudioPlayed() == samples);
}

TEST(AudioWavPlay, SpritesPlayTheirSoundsThroughRealPlayers) {
    fixtures::TempDir dir;
    mSprite sprite;
    for (uint32_t seed : {1u, 2u}) {
        auto* wav = new mAudioWAV;
        const std::string name = "s" + std::to_string(seed) + ".wav";
        ASSERT_TRUE(wav->Open(
            dir.Write(name, Wav(FormatRecord(22050, 1, 8), Pattern(3000, seed))).c_str()));
        sprite.AddSound(wav);
    }
    // Sounds count from 0, so with two added 3 is out of range and 1 is the one with seed 2.
    EXPECT_EQ(sprite.PlaySound(3, 0, 1), 0);
    ASSERT_EQ(sprite.PlaySound(1, 0, 1), 1);
    RunClock(1000);
    // Asked for -1 after sound 1, the sprite plays sound 0. Each sound lasts about 136 ms, so the
    // wait before this call lets the previous one end.
    ASSERT_EQ(sprite.PlaySound(-1, 0, 1), 1);
    RunClock(1000);
    const std::vector<headless::AudioStreamRecord> streams = Backend().AudioStreams();
    ASSERT_EQ(streams.size(), 2u);
    EXPECT_EQ(streams[0].played, Pattern(3000, 2));
    EXPECT_EQ(streams[1].played, Pattern(3000, 1));
}

}  // namespace
