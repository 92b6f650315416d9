// Wave output through the SDL2 backend (SDL's dummy sound driver under CTest): buffers written
// on this thread are consumed on SDL's audio thread, and each comes back as a posted "done"
// notification to the window, in order, and is marked done on this thread; two devices play
// at once.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <vector>

#include "mmsystem.h"
#include "sdl2/sdl2.h"

namespace {

std::vector<LPARAM>& Done() {
    static std::vector<LPARAM> done;
    return done;
}

// A handler's first call on the device marks the buffers it has played done.
LRESULT CALLBACK Notified(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == MM_WOM_DONE) {
        auto* header = reinterpret_cast<WAVEHDR*>(lParam);
        EXPECT_EQ(
            waveOutUnprepareHeader(reinterpret_cast<HWAVEOUT>(wParam), header, sizeof(WAVEHDR)),
            MMSYSERR_NOERROR);
        EXPECT_EQ(header->dwFlags, DWORD(WHDR_DONE));
        Done().push_back(lParam);
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

class Sdl2WaveOut : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        if (!sdl2::Install()) {
            GTEST_SKIP() << "no SDL video driver";
        }
        if (waveOutGetNumDevs() == 0) {
            GTEST_SKIP() << "no sound device";
        }
        Done().clear();
        WNDCLASSA wc{};
        wc.lpfnWndProc = Notified;
        wc.lpszClassName = "notified";
        RegisterClassA(&wc);
        window_ =
            CreateWindowExA(0, "notified", "", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
    }
    void TearDown() override { sdl2::Shutdown(); }

    HWND window_ = nullptr;
};

TEST_F(Sdl2WaveOut, BuffersComeBackInOrderFromTheAudioThread) {
    WAVEFORMATEX format{};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = 2;
    format.nSamplesPerSec = 44100;
    format.wBitsPerSample = 16;
    format.nBlockAlign = 4;
    format.nAvgBytesPerSec = 44100 * 4;
    HWAVEOUT waves[2] = {};
    std::vector<std::vector<uint8_t>> samples(4, std::vector<uint8_t>(441 * 4));
    std::vector<WAVEHDR> headers(4);
    for (int d = 0; d < 2; ++d) {
        ASSERT_EQ(waveOutOpen(&waves[d], WAVE_MAPPER, &format, reinterpret_cast<DWORD_PTR>(window_),
                              0, CALLBACK_WINDOW),
                  MMSYSERR_NOERROR);
        for (int b = 2 * d; b < 2 * d + 2; ++b) {
            headers[b].lpData = reinterpret_cast<LPSTR>(samples[b].data());
            headers[b].dwBufferLength = DWORD(samples[b].size());
            waveOutPrepareHeader(waves[d], &headers[b], sizeof(WAVEHDR));
            ASSERT_EQ(waveOutWrite(waves[d], &headers[b], sizeof(WAVEHDR)), MMSYSERR_NOERROR);
        }
    }
    const DWORD start = GetTickCount();
    MSG msg;
    while (Done().size() < 4 && GetTickCount() - start < 5000) {
        if (GetMessageA(&msg, nullptr, 0, 0) > 0) {
            DispatchMessageA(&msg);
        }
    }
    ASSERT_EQ(Done().size(), 4u);
    std::vector<LPARAM> first, second;
    for (LPARAM done : Done()) {
        (reinterpret_cast<const WAVEHDR*>(done) < &headers[2] ? first : second).push_back(done);
    }
    EXPECT_EQ(first, (std::vector<LPARAM>{LPARAM(&headers[0]), LPARAM(&headers[1])}));
    EXPECT_EQ(second, (std::vector<LPARAM>{LPARAM(&headers[2]), LPARAM(&headers[3])}));
    for (HWAVEOUT wave : waves) {
        EXPECT_EQ(waveOutClose(wave), MMSYSERR_NOERROR);
    }
}

}  // namespace
