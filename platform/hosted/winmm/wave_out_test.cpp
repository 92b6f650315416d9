// Waveform output over the headless sound device: the device survey, volume, buffers played in
// order with their "done" notifications, pause, reset, close and the failures.
#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "headless/headless.h"
#include "mmsystem.h"
#include "user32/user32_test_support.h"
#include "winmm/clock.h"

namespace {

using user32_test::Logged;

headless::HeadlessBackend& Backend() {
    return *headless::Current();
}

// Fills in the derived fields as well: 16-bit stereo gives a block of 2 * 16 / 8 = 4 bytes.
WAVEFORMATEX Pcm(DWORD rate, WORD channels, WORD bits) {
    WAVEFORMATEX f{};
    f.wFormatTag = WAVE_FORMAT_PCM;
    f.nChannels = channels;
    f.nSamplesPerSec = rate;
    f.wBitsPerSample = bits;
    f.nBlockAlign = WORD(channels * bits / 8);
    f.nAvgBytesPerSec = rate * f.nBlockAlign;
    return f;
}

// A buffer of samples and its header.
struct Buffer {
    explicit Buffer(std::vector<uint8_t> bytes) : data(std::move(bytes)) {
        // Reserving comes before the address is taken, because growing the vector can move its
        // bytes. waveOutPrepareHeader refuses a null lpData, so the empty buffer needs this too.
        data.reserve(data.size() + 1);  // an empty buffer still has an address
        header.lpData = reinterpret_cast<LPSTR>(data.data());
        header.dwBufferLength = DWORD(data.size());
    }
    std::vector<uint8_t> data;
    WAVEHDR header{};
};

// Ramps that continue one another join into a longer one: Ramp(100, 0) followed by Ramp(60, 100)
// equals Ramp(160, 0). Play order can then be checked with a single comparison.
std::vector<uint8_t> Ramp(size_t n, uint8_t first) {
    std::vector<uint8_t> bytes(n);
    std::iota(bytes.begin(), bytes.end(), first);
    return bytes;
}

class WaveOut : public ::testing::Test {
protected:
    void SetUp() override {
        // Has to come before the window is created, since CreateWindowExA names the "logging"
        // class.
        user32_test::RegisterLogging();
        window_ =
            CreateWindowExA(0, "logging", "", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(window_, nullptr);
    }

    HWAVEOUT Open(const WAVEFORMATEX& format) {
        HWAVEOUT wave = nullptr;
        // EXPECT is used because ASSERT cannot appear in a function that returns a value. If the
        // open fails, the test goes on with a null handle.
        EXPECT_EQ(waveOutOpen(&wave, WAVE_MAPPER, &format, reinterpret_cast<DWORD_PTR>(window_), 0,
                              CALLBACK_WINDOW),
                  MMSYSERR_NOERROR);
        return wave;
    }

    // Preparing has to come first: waveOutWrite refuses a header without WHDR_PREPARED.
    void Queue(HWAVEOUT wave, Buffer& buffer) {
        ASSERT_EQ(waveOutPrepareHeader(wave, &buffer.header, sizeof(WAVEHDR)), MMSYSERR_NOERROR);
        ASSERT_EQ(waveOutWrite(wave, &buffer.header, sizeof(WAVEHDR)), MMSYSERR_NOERROR);
    }

    // Dispatches what is queued; the log then holds the notifications.
    static void Dispatch() {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            DispatchMessageA(&msg);
        }
    }

    // Gives the header addresses in the order in which they were reported. The log is not cleared
    // between calls, so later checks list the earlier buffers again.
    static std::vector<LPARAM> DoneHeaders() {
        std::vector<LPARAM> done;
        for (const Logged& l : user32_test::Only(MM_WOM_DONE)) {
            done.push_back(l.lParam);
        }
        return done;
    }

    HWND window_ = nullptr;
};

TEST_F(WaveOut, DeviceSurveyFollowsTheHostDevice) {
    struct Case {
        const char* what;
        host::AudioDeviceInfo device;
        UINT count;
        DWORD support;
    };
    // The device values are: present, formats, volume control, separate left and right control.
    // The last case offers everything except presence, which alone must hide the device.
    const Case cases[] = {
        {"two volume controls", {true, 0xFFF, true, true}, 1, WAVECAPS_VOLUME | WAVECAPS_LRVOLUME},
        {"one volume control", {true, 0x0F0, true, false}, 1, WAVECAPS_VOLUME},
        {"no volume control", {true, 0x001, false, false}, 1, 0},
        {"no device", {false, 0xFFF, true, true}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Backend().SetAudioDevice(c.device);
        EXPECT_EQ(waveOutGetNumDevs(), c.count);
        for (UINT_PTR id : {UINT_PTR(WAVE_MAPPER), UINT_PTR(0)}) {
            WAVEOUTCAPSA caps{};
            MMRESULT result = waveOutGetDevCapsA(id, &caps, sizeof caps);
            if (c.count == 0) {
                EXPECT_EQ(result, MMSYSERR_BADDEVICEID);
                continue;
            }
            EXPECT_EQ(result, MMSYSERR_NOERROR);
            EXPECT_EQ(caps.dwFormats, c.device.formats);
            EXPECT_EQ(caps.dwSupport, c.support);
        }
        WAVEOUTCAPSA caps{};
        // Device 1 is refused in every case, whether or not device 0 is present.
        EXPECT_EQ(waveOutGetDevCapsA(1, &caps, sizeof caps), MMSYSERR_BADDEVICEID);
        WAVEFORMATEX format = Pcm(22050, 1, 8);
        HWAVEOUT wave = nullptr;
        EXPECT_EQ(waveOutOpen(&wave, 0, &format, 0, 0, CALLBACK_NULL) == MMSYSERR_NOERROR,
                  c.count == 1);
        // With no device the handle is still null; the close then fails harmlessly and its result
        // is ignored.
        waveOutClose(wave);
    }
}

TEST_F(WaveOut, VolumeHalvesAndTheirEffectOnTheSamples) {
    DWORD volume = 0;
    ASSERT_EQ(waveOutGetVolume(nullptr, &volume), MMSYSERR_NOERROR);
    EXPECT_EQ(volume, 0xFFFFFFFFu);  // full volume leaves the samples as they are
    // The low half is the left level, 0x8000, and the high half the right one, 0x4000.
    ASSERT_EQ(waveOutSetVolume(nullptr, 0x40008000), MMSYSERR_NOERROR);
    ASSERT_EQ(waveOutGetVolume(nullptr, &volume), MMSYSERR_NOERROR);
    EXPECT_EQ(volume, 0x40008000u);

    // 8-bit stereo: left at half, right at a quarter, around the midpoint 0x80.
    HWAVEOUT wave = Open(Pcm(1000, 2, 8));
    Buffer buffer({0xFF, 0xFF, 0x00, 0x00, 0x80, 0x80});
    Queue(wave, buffer);
    // Two bytes per millisecond make 20 bytes in this time, more than the 6 queued, so the whole
    // buffer is played.
    hosted::clock::Advance(10);
    // Left 0xFF is 127 above the midpoint: 127 * 32769 / 65536 = 63, giving 0xBF. Right: 127 *
    // 16385 / 65536 = 31, giving 0x9F. 0x00 is 128 below and becomes -64 and -32, that is 0x40 and
    // 0x60. The midpoint itself does not move.
    EXPECT_EQ(Backend().AudioPlayed(), (std::vector<uint8_t>{0xBF, 0x9F, 0x40, 0x60, 0x80, 0x80}));
    waveOutClose(wave);

    // 16-bit mono takes the left level; a one-control device keeps one level for both.
    host::AudioDeviceInfo mono;
    mono.stereoVolume = false;
    Backend().SetAudioDevice(mono);
    // The right half, 0x1234, is dropped, because the device has a single control and takes its
    // level from the low half.
    ASSERT_EQ(waveOutSetVolume(nullptr, 0x12344000), MMSYSERR_NOERROR);
    ASSERT_EQ(waveOutGetVolume(nullptr, &volume), MMSYSERR_NOERROR);
    EXPECT_EQ(volume, 0x40004000u);
    wave = Open(Pcm(1000, 1, 16));
    Buffer samples({0x00, 0x40, 0x00, 0xC0});  // 0x4000 and -0x4000
    Queue(wave, samples);
    hosted::clock::Advance(10);
    // 16384 * 16385 / 65536 gives 4096, or 0x1000 with the low byte first. The negative sample
    // also rounds toward zero, to -4096, which is 0xF000.
    EXPECT_EQ(Backend().AudioPlayed(), (std::vector<uint8_t>{0x00, 0x10, 0x00, 0xF0}));
    waveOutClose(wave);

    host::AudioDeviceInfo none;
    none.volume = false;
    Backend().SetAudioDevice(none);
    // The device is still present, so the null handle is accepted and the missing control is what
    // makes both calls fail.
    EXPECT_EQ(waveOutSetVolume(nullptr, 0), MMSYSERR_NOTSUPPORTED);
    EXPECT_EQ(waveOutGetVolume(nullptr, &volume), MMSYSERR_NOTSUPPORTED);
}

TEST_F(WaveOut, BuffersPlayInOrderAndEachIsReportedDoneToTheWindow) {
    HWAVEOUT wave = Open(Pcm(8000, 1, 8));  // 8 bytes per ms
    // The three ramps continue one another, so in the right order they play as one ramp of 200
    // bytes. The empty buffer adds no sound but must still be reported in its place.
    Buffer a(Ramp(100, 0)), b(Ramp(60, 100)), empty({}), c(Ramp(40, 160));
    for (Buffer* buffer : {&a, &b, &empty, &c}) {
        Queue(wave, *buffer);
        EXPECT_EQ(buffer->header.dwFlags & (WHDR_DONE | WHDR_INQUEUE), DWORD(WHDR_INQUEUE));
    }
    hosted::clock::Advance(15);  // 120 bytes: a is done, b is under way
    // The flag is set without any waveOut call in between because the headless host plays on the
    // thread that opened the device. Of b, 20 of 60 bytes have been played.
    EXPECT_TRUE(a.header.dwFlags & WHDR_DONE);
    EXPECT_FALSE(b.header.dwFlags & WHDR_DONE);
    EXPECT_EQ(DoneHeaders().size(), 0u);  // posted, not sent
    Dispatch();                           // its last, empty poll runs the clock on by 1 ms
    EXPECT_EQ(user32_test::Only(MM_WOM_OPEN).size(), 1u);
    ASSERT_EQ(DoneHeaders(), (std::vector<LPARAM>{LPARAM(&a.header)}));
    EXPECT_EQ(user32_test::Only(MM_WOM_DONE)[0].wParam, WPARAM(wave));
    EXPECT_EQ(user32_test::Only(MM_WOM_DONE)[0].hwnd, window_);
    // All 200 bytes need only 25 ms, so everything is finished by now and the rest of the time is
    // silence.
    hosted::clock::Advance(100);
    Dispatch();
    EXPECT_EQ(DoneHeaders(), (std::vector<LPARAM>{LPARAM(&a.header), LPARAM(&b.header),
                                                  LPARAM(&empty.header), LPARAM(&c.header)}));
    EXPECT_EQ(Backend().AudioPlayed(), Ramp(200, 0));  // the silence after it is not sound
    EXPECT_EQ(waveOutUnprepareHeader(wave, &a.header, sizeof(WAVEHDR)), MMSYSERR_NOERROR);
    // Unpreparing clears WHDR_PREPARED alone; the done mark stays.
    EXPECT_EQ(a.header.dwFlags, DWORD(WHDR_DONE));
    EXPECT_EQ(waveOutClose(wave), MMSYSERR_NOERROR);
    EXPECT_EQ(waveOutClose(wave), MMSYSERR_INVALHANDLE);
    EXPECT_FALSE(Backend().AudioIsOpen());
}

TEST_F(WaveOut, PauseHoldsTheQueueAndResetReturnsEveryBuffer) {
    HWAVEOUT wave = Open(Pcm(8000, 1, 8));
    Buffer a(Ramp(80, 0)), b(Ramp(80, 80));
    Queue(wave, a);
    Queue(wave, b);
    // 5 ms at 8 bytes each plays 40 bytes, half of a. The long pause must add nothing to that.
    hosted::clock::Advance(5);
    ASSERT_EQ(waveOutPause(wave), MMSYSERR_NOERROR);
    hosted::clock::Advance(100);
    EXPECT_EQ(Backend().AudioPlayed().size(), 40u);
    ASSERT_EQ(waveOutRestart(wave), MMSYSERR_NOERROR);
    // The other 40 bytes of a are played, which ends it exactly at byte 80. b is next in the queue
    // but none of it has been heard.
    hosted::clock::Advance(5);
    EXPECT_EQ(Backend().AudioPlayed(), Ramp(80, 0));
    EXPECT_EQ(waveOutUnprepareHeader(wave, &b.header, sizeof(WAVEHDR)), WAVERR_STILLPLAYING);
    EXPECT_EQ(waveOutClose(wave), WAVERR_STILLPLAYING);  // b is still queued

    // Reset is called on a paused device on purpose: buffers must be returned without any pull
    // taking place.
    ASSERT_EQ(waveOutPause(wave), MMSYSERR_NOERROR);
    ASSERT_EQ(waveOutReset(wave), MMSYSERR_NOERROR);
    EXPECT_TRUE(b.header.dwFlags & WHDR_DONE);
    EXPECT_FALSE(b.header.dwFlags & WHDR_INQUEUE);
    Dispatch();
    EXPECT_EQ(DoneHeaders(), (std::vector<LPARAM>{LPARAM(&a.header), LPARAM(&b.header)}));
    EXPECT_EQ(waveOutClose(wave), MMSYSERR_NOERROR);
    hosted::clock::Advance(100);
    // Still only the bytes of a: b was reported done by the reset without ever being played.
    EXPECT_EQ(Backend().AudioPlayed(), Ramp(80, 0));
}

TEST_F(WaveOut, RefusedOpensAndCallsOnUnknownHandles) {
    struct Case {
        const char* what;
        WAVEFORMATEX format;
        UINT device;
        DWORD flags;
        bool openFails;
        MMRESULT result;
    };
    // Both the tag, which is not PCM, and the 4-bit samples rule this format out.
    WAVEFORMATEX adpcm = Pcm(22050, 1, 4);
    adpcm.wFormatTag = 2;
    // Each case breaks one condition of waveOutOpen, except the last: a query succeeds but opens
    // nothing, so the checks below, a null handle and no open stream, hold for it as well.
    const Case cases[] = {
        {"compressed samples", adpcm, WAVE_MAPPER, CALLBACK_WINDOW, false, WAVERR_BADFORMAT},
        {"no channels", Pcm(22050, 0, 8), WAVE_MAPPER, CALLBACK_WINDOW, false, WAVERR_BADFORMAT},
        {"no rate", Pcm(0, 1, 8), 0, CALLBACK_WINDOW, false, WAVERR_BADFORMAT},
        {"12-bit samples", Pcm(22050, 1, 12), 0, CALLBACK_WINDOW, false, WAVERR_BADFORMAT},
        {"second device", Pcm(22050, 1, 8), 1, CALLBACK_WINDOW, false, MMSYSERR_BADDEVICEID},
        {"function callback", Pcm(22050, 1, 8), 0, 0x00030000, false, MMSYSERR_INVALFLAG},
        {"device held elsewhere", Pcm(22050, 1, 8), 0, CALLBACK_WINDOW, true, MMSYSERR_ALLOCATED},
        {"query only", Pcm(44100, 2, 16), 0, WAVE_FORMAT_QUERY, false, MMSYSERR_NOERROR},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Set anew for every case, so the refusal by the host does not carry over to the query
        // that follows it.
        Backend().SetAudioOpenFails(c.openFails);
        HWAVEOUT wave = nullptr;
        EXPECT_EQ(waveOutOpen(&wave, c.device, &c.format, reinterpret_cast<DWORD_PTR>(window_), 0,
                              c.flags),
                  c.result);
        EXPECT_EQ(wave, nullptr);
        EXPECT_FALSE(Backend().AudioIsOpen());
    }
    // Handles are given out upward from 0x100, and no open in this test has succeeded, so this
    // value names no device.
    HWAVEOUT stale = reinterpret_cast<HWAVEOUT>(UINT_PTR(0x1234));
    Buffer buffer(Ramp(4, 0));
    EXPECT_EQ(waveOutPrepareHeader(stale, &buffer.header, sizeof(WAVEHDR)), MMSYSERR_INVALHANDLE);
    // The header has not been prepared either, but the handle is checked first and decides the
    // result.
    EXPECT_EQ(waveOutWrite(stale, &buffer.header, sizeof(WAVEHDR)), MMSYSERR_INVALHANDLE);
    EXPECT_EQ(waveOutReset(stale), MMSYSERR_INVALHANDLE);
    EXPECT_EQ(waveOutPause(stale), MMSYSERR_INVALHANDLE);
    EXPECT_EQ(waveOutClose(stale), MMSYSERR_INVALHANDLE);
    DWORD volume;
    EXPECT_EQ(waveOutGetVolume(stale, &volume), MMSYSERR_INVALHANDLE);
}

TEST_F(WaveOut, UnpreparedBuffersAreRefused) {
    HWAVEOUT wave = Open(Pcm(8000, 1, 8));
    Buffer buffer(Ramp(8, 0));
    EXPECT_EQ(waveOutWrite(wave, &buffer.header, sizeof(WAVEHDR)), WAVERR_UNPREPARED);
    ASSERT_EQ(waveOutPrepareHeader(wave, &buffer.header, sizeof(WAVEHDR)), MMSYSERR_NOERROR);
    ASSERT_EQ(waveOutWrite(wave, &buffer.header, sizeof(WAVEHDR)), MMSYSERR_NOERROR);
    // No time has passed since the first write, so the header is still queued and a second write
    // must not add it again.
    EXPECT_EQ(waveOutWrite(wave, &buffer.header, sizeof(WAVEHDR)), WAVERR_STILLPLAYING);
    // Returns the queued buffer; otherwise the close would fail with WAVERR_STILLPLAYING.
    waveOutReset(wave);
    EXPECT_EQ(waveOutClose(wave), MMSYSERR_NOERROR);
}

}  // namespace
