// The hosted wave-output device behind waveOut*: the open devices (one host audio stream
// each), their queues of buffers, and the one device volume. Buffers play in order; the host's
// thread pulls their bytes and each finished buffer is reported to the device's callback window
// as a posted MM_WOM_DONE. Its header is marked done on the thread that opened the device: at
// once when the host plays on that thread (headless), otherwise by the next waveOut call on the
// device there, which is how a notification's handler starts (waveOutUnprepareHeader). So the
// application never reads a header that another thread is writing. One lock guards all here.
#pragma once

#include <windows.h>

#include <mmsystem.h>

#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "host.h"

namespace hosted::winmm {

struct WaveDevice {
    HWAVEOUT handle = nullptr;
    HWND window = nullptr;  // callback window, or null for no notifications
    WAVEFORMATEX format{};
    std::deque<WAVEHDR*> queue;  // written and not yet done, in order
    DWORD offset = 0;            // bytes of the first queued buffer already played
    bool paused = false;
    bool closing = false;  // waveOutClose has begun: the host may not pull any more
    host::AudioStreamId stream = 0;
    std::thread::id owner;           // the thread that opened the device
    std::vector<WAVEHDR*> finished;  // played on another thread, not yet marked done
};

// The lock of the device table, the queues and the volume.
std::mutex& WaveLock();
// The open device with this handle, or null; on the thread that opened it, its finished
// buffers are marked done first. Call with the lock held.
WaveDevice* FindWaveDevice(HWAVEOUT handle);
// Adds an open device (its handle assigned here) or removes and returns one (the caller
// closes its stream without the lock, then lets it go). Call with the lock held.
WaveDevice* AddWaveDevice(WaveDevice device);
std::unique_ptr<WaveDevice> TakeWaveDevice(HWAVEOUT handle);
// A buffer has been played: it is marked done (see above) and its notification posted.
void FinishBuffer(WaveDevice& device, WAVEHDR* header);

// The device volume: left in the low 16 bits, right in the high 16 bits. With one control
// both halves hold the same level.
DWORD WaveVolume();
void SetWaveVolume(DWORD volume, bool separate);

// The host's pull of a device's stream: fills `bytes` from the queue at the current volume,
// silence after it; returns the bytes of sound.
int PullWave(void* device, uint8_t* out, int bytes);

}  // namespace hosted::winmm
