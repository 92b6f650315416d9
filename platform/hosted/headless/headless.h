// The headless backend: what tests and headless runs use instead of a display. It keeps an
// observable record of everything the program showed: the screen it was given, its native
// windows with their presented pixels and the rectangles presented, the message boxes shown,
// the audio played; input is what a test injects. The clock is simulated (see winmm/clock.h).
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "host.h"

namespace headless {

struct PresentedRect {
    host::NativeId window;
    int x, y, width, height;
};

// The most presented rectangles a record keeps: when one is full its older half goes, so
// that long runs stay bounded.
constexpr size_t kPresentRecordLimit = 4096;

struct WindowRecord {
    host::NativeId id = 0;
    std::string title;
    int x = 0, y = 0, width = 0, height = 0;
    uint32_t flags = 0;
    uint64_t foreignHandle = 0;
    int iconSize = 0;                     // the icon given at creation, 0 for none
    std::vector<uint32_t> icon;           // iconSize x iconSize, 0xAARRGGBB
    std::vector<uint32_t> pixels;         // width x height, 0x00RRGGBB, as last presented
    std::vector<PresentedRect> presents;  // the most recent (kPresentRecordLimit), in order
};

// One audio stream opened on the headless device, kept after it closes.
struct AudioStreamRecord {
    host::AudioStreamId id = 0;
    host::AudioFormat format;
    bool open = false;
    bool paused = false;
    std::vector<uint8_t> played;  // the sound bytes pulled, in order (silence left out)
};

struct MessageBoxRecord {
    host::NativeId owner;
    std::string title;
    std::string text;
    host::MessageIcon icon;
};

class HeadlessBackend : public host::Backend {
public:
    explicit HeadlessBackend(const host::ScreenInfo& screen);
    ~HeadlessBackend() override;

    // ---- host::Backend
    host::ScreenInfo Screen() override;
    host::NativeId CreateNativeWindow(const host::WindowDesc& desc) override;
    void DestroyNativeWindow(host::NativeId id) override;
    void SetNativeWindowGeometry(host::NativeId id, int x, int y, int width, int height) override;
    bool NativeWindowSize(host::NativeId id, int* width, int* height) override;
    void Present(host::NativeId id, const uint32_t* pixels, int pitch, int x, int y, int w,
                 int h) override;
    // The record keeps what was presented, not what was drawn: never lends memory.
    uint32_t* WindowPixels(host::NativeId, int, int) override { return nullptr; }
    bool PollEvent(host::Event* event) override;
    void WaitEvent(uint32_t ms) override;
    void WakeWait() override {}  // nothing ever waits
    uint64_t MonotonicMs() override;
    bool SimulatedClock() override;
    host::AudioDeviceInfo AudioDevice() override;
    host::AudioStreamId AudioOpen(const host::AudioFormat& format, host::AudioPull pull,
                                  void* user) override;
    void AudioPause(host::AudioStreamId stream, bool paused) override;
    void AudioClose(host::AudioStreamId stream) override;
    void ShowMessageBox(host::NativeId owner, const std::string& title, const std::string& text,
                        host::MessageIcon icon) override;
    bool RenderText(const std::string& text, int pointSize, bool bold, uint8_t* mask, int maskPitch,
                    int* width, int* height) override;

    // ---- Settings
    void SetScreen(const host::ScreenInfo& screen);
    // Real-clock mode for tests of it: the clock then reads MonotonicMs, which only moves by
    // SetMonotonicMs.
    void SetSimulatedClock(bool simulated);
    void SetMonotonicMs(uint64_t ms);
    // Real-clock mode: the milliseconds the last WaitEvent was asked to wait (0 before any),
    // and how many waits there were.
    uint32_t LastWaitMs() const { return lastWaitMs_; }
    uint64_t Waits() const { return waits_; }
    // Makes `handle` a foreign native window of the given size that kWindowForeign can wrap;
    // wrapping an unknown handle fails, as with a stale X window id.
    void AddForeignWindow(uint64_t handle, int width, int height);
    void SetForeignWindowSize(uint64_t handle, int width, int height);
    // The sound device this machine reports (present, formats, volume controls by default).
    void SetAudioDevice(const host::AudioDeviceInfo& device);
    // Makes every AudioOpen fail, as with a device another program holds.
    void SetAudioOpenFails(bool fails);

    // ---- The record
    // Windows that exist now, in creation order.
    std::vector<host::NativeId> Windows() const;
    // A live window's record, or null.
    const WindowRecord* Window(host::NativeId id) const;
    // The rectangles presented to any window, in order: the most recent
    // kPresentRecordLimit of them.
    const std::vector<PresentedRect>& Presents() const { return presents_; }
    // How many rectangles have been presented since the last ClearPresents.
    uint64_t PresentCount() const { return presentCount_; }
    void ClearPresents();
    const std::vector<MessageBoxRecord>& MessageBoxes() const { return messageBoxes_; }
    void ClearMessageBoxes() { messageBoxes_.clear(); }

    // ---- Input
    void InjectEvent(const host::Event& event);
    size_t PendingEvents() const;

    // ---- Audio: the device consumes each stream at its sample rate as the platform clock moves.
    bool AudioIsOpen() const;  // some stream is open
    // Every stream opened since the backend was installed, in order.
    std::vector<AudioStreamRecord> AudioStreams() const;
    // The sound bytes of the stream opened last (empty when none was).
    std::vector<uint8_t> AudioPlayed() const;
    // Pulls the bytes due for the time up to `now` (ms of the platform clock). The clock's
    // listener calls it whenever the simulated clock moves; waveform code may call it too.
    void PumpAudio(uint32_t now);

private:
    static void OnClock(void* user, uint32_t now, bool jumped);

    host::ScreenInfo screen_;
    bool simulated_ = true;
    uint64_t monotonic_ = 0;
    uint32_t lastWaitMs_ = 0;
    uint64_t waits_ = 0;
    host::NativeId nextId_ = 1;
    std::map<host::NativeId, WindowRecord> windows_;
    std::map<uint64_t, std::pair<int, int>> foreign_;
    std::vector<PresentedRect> presents_;
    uint64_t presentCount_ = 0;
    std::vector<MessageBoxRecord> messageBoxes_;
    std::deque<host::Event> events_;

    struct AudioStream {
        AudioStreamRecord record;
        host::AudioPull pull = nullptr;
        void* user = nullptr;
        uint32_t last = 0;       // clock time of the last pump
        uint64_t elapsedMs = 0;  // unpaused ms since the stream opened
        uint64_t frames = 0;     // frames pulled since the stream opened
    };
    void PumpStream(std::unique_lock<std::mutex>& lock, size_t index, uint32_t now);

    // Audio state; the lock guards it against a waveform thread pumping at the same time.
    mutable std::mutex audioLock_;
    host::AudioDeviceInfo audioDevice_;
    bool audioOpenFails_ = false;
    std::vector<AudioStream> audioStreams_;  // index = id - 1
};

// Resets every hosted module (hosted::ResetAll) and installs a fresh headless backend for
// `screen`; the previous headless backend is destroyed. Returns the new backend.
HeadlessBackend& Install(const host::ScreenInfo& screen = host::ScreenInfo());
// The headless backend installed by Install, or null when another backend is installed.
HeadlessBackend* Current();
// Saves a window's presented pixels as PNG; false when the window is unknown or the file
// cannot be written.
bool SavePng(host::NativeId id, const std::string& path);

// Size of the built-in text cells: every character is one box of this size at 8 points,
// scaled with the point size, so that headless layout is deterministic.
constexpr int kCellWidth = 6;
constexpr int kCellHeight = 13;

}  // namespace headless
