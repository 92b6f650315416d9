// The SDL2 backend of the host: real windows (through each window's surface, so a present
// pushes only its rectangle), input translated to Windows virtual keys, SDL audio, SDL_ttf text
// and SDL's modal message boxes.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "host.h"
#include "sdl2/x11_wait.h"

namespace sdl2 {

class Sdl2Backend : public host::Backend {
public:
    explicit Sdl2Backend(host::DisplayProfile profile);
    ~Sdl2Backend() override;

    host::ScreenInfo Screen() override;
    host::NativeId CreateNativeWindow(const host::WindowDesc& desc) override;
    void DestroyNativeWindow(host::NativeId id) override;
    void SetNativeWindowGeometry(host::NativeId id, int x, int y, int width, int height) override;
    bool NativeWindowSize(host::NativeId id, int* width, int* height) override;
    void Present(host::NativeId id, const uint32_t* pixels, int pitch, int x, int y, int w,
                 int h) override;
    uint32_t* WindowPixels(host::NativeId id, int width, int height) override;
    bool PollEvent(host::Event* event) override;
    void WaitEvent(uint32_t ms) override;
    void WakeWait() override;
    uint64_t MonotonicMs() override;
    bool SimulatedClock() override { return false; }
    host::AudioDeviceInfo AudioDevice() override;
    host::AudioStreamId AudioOpen(const host::AudioFormat& format, host::AudioPull pull,
                                  void* user) override;
    void AudioPause(host::AudioStreamId stream, bool paused) override;
    void AudioClose(host::AudioStreamId stream) override;
    void ShowMessageBox(host::NativeId owner, const std::string& title, const std::string& text,
                        host::MessageIcon icon) override;
    bool RenderText(const std::string& text, int pointSize, bool bold, uint8_t* mask, int maskPitch,
                    int* width, int* height) override;

    // The pixels a window shows now, as 0x00RRGGBB rows (for screenshots).
    bool ReadWindow(host::NativeId id, std::vector<uint32_t>* pixels, int* width, int* height);

private:
    struct Window {
        SDL_Window* window = nullptr;
        bool foreign = false;
        bool hidesCursor = false;       // covers the screen: the pointer is hidden meanwhile
        uint64_t foreignHandle = 0;     // the X window id of a foreign window
        std::vector<SDL_Rect> pending;  // presented since the last flush, not yet shown
        // The window surface's memory while a pixel store draws into it, with its size. SDL
        // frees that memory when SDL_GetWindowSurface replaces the surface of a resized
        // window, so only WindowPixels may call it for a window whose memory is lent.
        uint32_t* lent = nullptr;
        int lentWidth = 0;
        int lentHeight = 0;
    };

    // Shows what Present copied into the window surfaces since the last flush, one update per
    // window: on X11 every update is a round trip to the server.
    void FlushPresents();
    // Queues the update of a presented rectangle of a window surface.
    void QueueUpdate(Window* made, int left, int top, int right, int bottom);

    SDL_Window* Find(host::NativeId id) const;
    host::NativeId IdOf(uint32_t sdlWindowId) const;
    bool Translate(const SDL_Event& in, host::Event* out);
    TTF_Font* Font(int pointSize, bool bold);
    // A stream mixed into the one output device, converted to its format on the way.
    struct AudioStream {
        host::AudioFormat format;
        SDL_AudioStream* converter = nullptr;
        host::AudioPull pull = nullptr;
        void* user = nullptr;
        bool paused = false;
        std::vector<uint8_t> source;  // bytes pulled, before conversion
        std::vector<uint8_t> mixed;   // converted bytes, before mixing
    };
    static void AudioCallback(void* user, Uint8* stream, int len);
    void MixStream(AudioStream& stream, Uint8* out, int len);
    bool AudioReady();
    bool OpenAudioDevice(const host::AudioFormat& format);

    host::DisplayProfile profile_;
    std::thread::id waitingThread_ = std::this_thread::get_id();  // the one that waits
    // MonotonicMs counts from here; WaitEvent ends its waits on those milliseconds' edges.
    using Clock = std::chrono::steady_clock;
    Clock::time_point origin_ = Clock::now();
    X11Wait x11Wait_;       // WaitEvent's sleep on X11
    Uint32 wakeEvent_ = 0;  // SDL event type that ends a wait; 0 when none could be had
    host::NativeId nextId_ = 1;
    std::map<host::NativeId, Window> windows_;

    bool ttfReady_ = false;
    std::map<std::pair<int, bool>, TTF_Font*> fonts_;

    int audioProbe_ = -1;  // -1 not yet probed; 0 no sound output; 1 a device opened
    // The output device, open while any stream is, in the format of the stream that opened it.
    SDL_AudioDeviceID audioDevice_ = 0;
    SDL_AudioSpec audioSpec_{};
    host::AudioStreamId nextAudioStream_ = 1;
    // Changed only with the device locked, so that the callback sees it whole.
    std::map<host::AudioStreamId, std::unique_ptr<AudioStream>> audioStreams_;
};

// True once after SIGTERM or SIGINT arrived (with QuitOnSignals).
bool TakeQuitSignal();

// Windows virtual-key code of an SDL key (0xFF when it has none).
int VirtualKey(SDL_Keycode key);

}  // namespace sdl2
