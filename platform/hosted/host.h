// The seam between the hosted Windows layer and the machine: native windows, presenting
// pixels, input, the clock and waiting, audio, the screen, text rendering and modal message
// boxes. No Windows semantics live here; those are in the module folders beside this file.
//
// Two backends implement it: sdl2/ (real windows, what users run) and headless/ (no display,
// an observable record and a simulated clock, what tests run). A program installs one with
// host::Install before it calls any Windows function; tests get a fresh headless host per test.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace host {

// How the screen stores pixels.
enum class DisplayProfile {
    TrueColor,        // 32-bit screen, no hardware palette (the default)
    Palette,          // 256-colour palette device with 20 static colours
    PaletteNoStatic,  // the same device, with the static colours released (SYSPAL_NOSTATIC)
};

// One monitor's place on the screen, in screen pixels.
struct MonitorRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// The screen: with several monitors, the smallest rectangle from (0, 0) holding them all.
struct ScreenInfo {
    int width = 1024;
    int height = 768;
    DisplayProfile profile = DisplayProfile::TrueColor;
    std::vector<MonitorRect> monitors = {};  // empty: one monitor, the whole screen
};

// A native top-level window. 0 is never a valid id.
using NativeId = uint32_t;

enum WindowFlags : uint32_t {
    kWindowBorderless = 1u << 0,
    kWindowFullscreen = 1u << 1,  // cover the whole screen
    kWindowTopmost = 1u << 2,
    kWindowHidden = 1u << 3,
    kWindowResizable = 1u << 4,
    kWindowForeign = 1u << 5,  // wrap an existing native window (foreignHandle); no input
};

struct WindowDesc {
    std::string title;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    uint32_t flags = 0;
    uint64_t foreignHandle = 0;  // with kWindowForeign: the native handle (an X window id; 0
                                 // for the root window of the display)
    const uint32_t* iconPixels = nullptr;  // optional 0xAARRGGBB icon, iconSize x iconSize
    int iconSize = 0;
};

enum class EventType {
    None,
    Quit,     // the session asks the program to end
    Close,    // the window manager asks a window to close
    Resized,  // the window's client size changed to (x, y)
    Exposed,  // the window's contents must be presented again
    KeyDown,  // key = Windows virtual-key code
    KeyUp,
    Text,       // text = UTF-8 characters typed
    MouseMove,  // (x, y) in window client pixels
    MouseDown,  // button 1 left, 2 middle, 3 right
    MouseUp,
    FocusGained,
    FocusLost,
};

struct Event {
    EventType type = EventType::None;
    NativeId window = 0;
    int x = 0;
    int y = 0;
    int key = 0;
    int button = 0;
    bool repeat = false;
    char text[32] = {};
};

// An audio stream the host pulls from its own thread: fill exactly `bytes` bytes. Returns how
// many of them, from the start, are the stream's own sound; the rest is silence that fills a
// gap (the record of the headless backend keeps only the sound).
using AudioPull = int (*)(void* user, uint8_t* out, int bytes);

// An open audio stream. 0 is never a valid id.
using AudioStreamId = uint32_t;

struct AudioFormat {
    int samplesPerSec = 22050;
    int channels = 1;
    int bitsPerSample = 8;  // 8: unsigned; 16: signed little-endian
};

// The machine's sound output as the host reports it.
struct AudioDeviceInfo {
    bool present = true;  // false: the machine has no sound output
    // The standard formats it plays, bit 4r + 2s + c for the rate r (0: 11,025 Hz, 1: 22,050,
    // 2: 44,100), the sample size s (0: 8 bits, 1: 16) and the channels c (0: mono, 1: stereo).
    uint32_t formats = 0xFFF;
    bool volume = true;        // its volume can be set
    bool stereoVolume = true;  // left and right separately
};

enum class MessageIcon { None, Stop, Question, Exclamation, Information };

class Backend {
public:
    virtual ~Backend() = default;

    virtual ScreenInfo Screen() = 0;

    virtual NativeId CreateNativeWindow(const WindowDesc& desc) = 0;
    virtual void DestroyNativeWindow(NativeId id) = 0;
    virtual void SetNativeWindowGeometry(NativeId id, int x, int y, int width, int height) = 0;
    // Current client size of a native window (a foreign window follows its parent).
    virtual bool NativeWindowSize(NativeId id, int* width, int* height) = 0;

    // Shows the rectangle (x, y, w, h) of a window whose whole client area is `pixels`
    // (0x00RRGGBB, `pitch` pixels per row, top row first).
    virtual void Present(NativeId id, const uint32_t* pixels, int pitch, int x, int y, int w,
                         int h) = 0;

    // The window's own pixel memory, when it holds exactly width x height 0x00RRGGBB pixels at a
    // pitch of `width` (a pixel store can then draw straight into it, and Present with that
    // memory only shows the rectangle); null otherwise. It stays valid until the next
    // WindowPixels or DestroyNativeWindow for that window, even when the window changes size
    // meanwhile; Present then shows nothing from it.
    virtual uint32_t* WindowPixels(NativeId id, int width, int height) = 0;

    // Takes the next input event without blocking.
    virtual bool PollEvent(Event* event) = 0;
    // Waits up to `ms` milliseconds for input; returns at once when input is waiting.
    virtual void WaitEvent(uint32_t ms) = 0;
    // Safe from any thread: ends a WaitEvent under way on another thread (a message was posted
    // to it). Nothing when called on the waiting thread itself.
    virtual void WakeWait() = 0;

    // Monotonic milliseconds for the real clock. The headless backend asks for the
    // simulated clock instead (see SimulatedClock).
    virtual uint64_t MonotonicMs() = 0;
    virtual bool SimulatedClock() = 0;

    // Audio: the output device, and streams to it; several may be open at once. The host calls
    // a stream's pull from its own thread until AudioClose, which returns once no pull runs.
    virtual AudioDeviceInfo AudioDevice() = 0;
    // Opens a stream of that format (playing at once); 0 when it cannot be opened.
    virtual AudioStreamId AudioOpen(const AudioFormat& format, AudioPull pull, void* user) = 0;
    virtual void AudioPause(AudioStreamId stream, bool paused) = 0;
    virtual void AudioClose(AudioStreamId stream) = 0;

    // Modal message box with an OK button; returns when the user closed it.
    virtual void ShowMessageBox(NativeId owner, const std::string& title, const std::string& text,
                                MessageIcon icon) = 0;

    // Text for controls: renders UTF-8 text at `pointSize` into a coverage mask (one byte per
    // pixel, 0..255), returning its size. Measure only when mask is null.
    virtual bool RenderText(const std::string& text, int pointSize, bool bold, uint8_t* mask,
                            int maskPitch, int* width, int* height) = 0;
};

// The installed backend; never null after Install.
Backend& Current();
bool Installed();
// Installs a backend (the host keeps ownership with the caller).
void Install(Backend* backend);

}  // namespace host
