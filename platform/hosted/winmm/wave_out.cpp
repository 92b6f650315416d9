// Waveform output (waveOut*) over the host's audio streams. The machine has at most one
// output device, device 0, which the wave mapper also names; what it plays and which volume
// controls it has come from the host.
#include <algorithm>
#include <cstring>
#include <memory>

#include "winmm/wave_device.h"

using namespace hosted::winmm;

namespace {

constexpr DWORD kCallbackTypeMask = 0x00070000;
constexpr int kHighestRate = 192000;
constexpr char kDeviceName[] = "Hosted wave output";

// The wave mapper is all ones in 32 bits. Comparing the truncated value also accepts it when it
// was sign-extended to 64 bits. The host is asked about its device only once it is known to be
// installed.
bool NamesTheDevice(UINT_PTR device) {
    return (device == 0 || device == UINT_PTR(WAVE_MAPPER) || UINT(device) == WAVE_MAPPER) &&
           host::Installed() && host::Current().AudioDevice().present;
}

// These limits match what the playing side handles: ApplyVolume treats anything that is not 16-bit
// as 8-bit, and anything that is not stereo as mono. The highest rate itself is allowed.
bool PlayableFormat(const WAVEFORMATEX& f) {
    return f.wFormatTag == WAVE_FORMAT_PCM && (f.nChannels == 1 || f.nChannels == 2) &&
           (f.wBitsPerSample == 8 || f.wBitsPerSample == 16) && f.nSamplesPerSec != 0 &&
           f.nSamplesPerSec <= DWORD(kHighestRate);
}

// A volume call names an open device or device 0 by its number.
bool NamesVolumeDevice(HWAVEOUT wave) {
    if (wave == nullptr) {
        return NamesTheDevice(0);
    }
    // The lock is released on return. WaveLock is not recursive, so the volume calls must not hold
    // it when they ask this, and take it themselves afterwards.
    std::lock_guard<std::mutex> guard(WaveLock());
    return FindWaveDevice(wave) != nullptr;
}

// Pauses or resumes a device; the host stream follows.
MMRESULT SetPaused(HWAVEOUT wave, bool paused) {
    host::AudioStreamId stream;
    {
        std::lock_guard<std::mutex> guard(WaveLock());
        WaveDevice* device = FindWaveDevice(wave);
        if (!device) {
            return MMSYSERR_INVALHANDLE;
        }
        // The flag alone already silences PullWave, so no queued bytes are used up even if the
        // host pulls again before its stream is paused.
        device->paused = paused;
        // The id is copied so that the host can be called after the lock is released, without
        // touching the device again.
        stream = device->stream;
    }
    host::Current().AudioPause(stream, paused);
    return MMSYSERR_NOERROR;
}

}  // namespace

UINT WINAPI waveOutGetNumDevs() {
    return NamesTheDevice(0) ? 1 : 0;
}

MMRESULT WINAPI waveOutGetDevCapsA(UINT_PTR device, WAVEOUTCAPSA* caps, UINT size) {
    if (!caps) {
        return MMSYSERR_INVALPARAM;
    }
    if (!NamesTheDevice(device)) {
        return MMSYSERR_BADDEVICEID;
    }
    const host::AudioDeviceInfo info = host::Current().AudioDevice();
    WAVEOUTCAPSA full{};
    full.wMid = 1;
    full.wPid = 1;
    full.vDriverVersion = 0x0100;
    // The structure starts zeroed and one character fewer than its size is copied, so the name is
    // always terminated.
    std::strncpy(full.szPname, kDeviceName, MAXPNAMELEN - 1);
    full.dwFormats = info.formats & 0xFFF;
    full.wChannels = 2;
    // Separate left and right control is reported only together with volume control, even if the
    // host sets stereoVolume alone.
    full.dwSupport = (info.volume ? WAVECAPS_VOLUME : 0) |
                     (info.volume && info.stereoVolume ? WAVECAPS_LRVOLUME : 0);
    // A caller with a smaller structure gets just its leading part; a larger size copies no more
    // than the full structure.
    std::memcpy(caps, &full, std::min<size_t>(size, sizeof full));
    return MMSYSERR_NOERROR;
}

MMRESULT WINAPI waveOutGetVolume(HWAVEOUT wave, LPDWORD volume) {
    if (!volume) {
        return MMSYSERR_INVALPARAM;
    }
    // A null handle stands for device 0, so with no device present it fails here as an invalid
    // handle, before the host is asked about volume.
    if (!NamesVolumeDevice(wave)) {
        return MMSYSERR_INVALHANDLE;
    }
    if (!host::Current().AudioDevice().volume) {
        return MMSYSERR_NOTSUPPORTED;
    }
    std::lock_guard<std::mutex> guard(WaveLock());
    *volume = WaveVolume();
    return MMSYSERR_NOERROR;
}

MMRESULT WINAPI waveOutSetVolume(HWAVEOUT wave, DWORD volume) {
    if (!NamesVolumeDevice(wave)) {
        return MMSYSERR_INVALHANDLE;
    }
    const host::AudioDeviceInfo info = host::Current().AudioDevice();
    if (!info.volume) {
        return MMSYSERR_NOTSUPPORTED;
    }
    std::lock_guard<std::mutex> guard(WaveLock());
    // There is one volume for all open devices, whichever handle was used to set it. On a device
    // with a single control the high half is replaced by the low one.
    SetWaveVolume(volume, info.stereoVolume);
    return MMSYSERR_NOERROR;
}

MMRESULT WINAPI waveOutOpen(LPHWAVEOUT wave, UINT device, const WAVEFORMATEX* format,
                            DWORD_PTR callback, DWORD_PTR, DWORD flags) {
    if (!NamesTheDevice(device)) {
        return MMSYSERR_BADDEVICEID;
    }
    if (!format) {
        return MMSYSERR_INVALPARAM;
    }
    if (!PlayableFormat(*format)) {
        return WAVERR_BADFORMAT;
    }
    // A query ends here, before the callback and the handle pointer are looked at, so it may pass
    // a null `wave` and opens nothing.
    if (flags & WAVE_FORMAT_QUERY) {
        return MMSYSERR_NOERROR;
    }
    const DWORD type = flags & kCallbackTypeMask;
    HWND window = reinterpret_cast<HWND>(callback);
    // Only window callbacks or none at all are supported. CALLBACK_WINDOW with a null window is
    // accepted and simply gives no notifications.
    if ((type != CALLBACK_NULL && type != CALLBACK_WINDOW) ||
        (type == CALLBACK_WINDOW && window && !IsWindow(window))) {
        return MMSYSERR_INVALFLAG;
    }
    if (!wave) {
        return MMSYSERR_INVALPARAM;
    }
    WaveDevice opened;
    opened.window = type == CALLBACK_WINDOW ? window : nullptr;
    opened.format = *format;
    WaveDevice* added;
    {
        std::lock_guard<std::mutex> guard(WaveLock());
        // The device goes into the table first because AudioOpen needs its final address as user
        // data. The lock is released before that call, so a pull that arrives during it can take
        // the lock; it finds an empty queue and plays silence.
        added = AddWaveDevice(opened);
    }
    host::AudioFormat stream;
    stream.samplesPerSec = int(format->nSamplesPerSec);
    stream.channels = format->nChannels;
    stream.bitsPerSample = format->wBitsPerSample;
    host::AudioStreamId id = host::Current().AudioOpen(stream, &PullWave, added);
    std::lock_guard<std::mutex> guard(WaveLock());
    if (!id) {
        // The returned owner is dropped at once, which destroys the device. The caller's handle
        // has not been written yet and stays as it was.
        TakeWaveDevice(added->handle);
        return MMSYSERR_ALLOCATED;
    }
    added->stream = id;
    *wave = added->handle;
    if (added->window) {
        PostMessageA(added->window, MM_WOM_OPEN, reinterpret_cast<WPARAM>(added->handle), 0);
    }
    return MMSYSERR_NOERROR;
}

MMRESULT WINAPI waveOutClose(HWAVEOUT wave) {
    std::unique_ptr<WaveDevice> closing;
    {
        std::lock_guard<std::mutex> guard(WaveLock());
        WaveDevice* device = FindWaveDevice(wave);
        if (!device) {
            return MMSYSERR_INVALHANDLE;
        }
        // Closing does not cancel playback: queued buffers have to finish or be returned by
        // waveOutReset first. The lookup above has already marked the finished ones when called on
        // the owning thread.
        if (!device->queue.empty()) {
            return WAVERR_STILLPLAYING;
        }
        // `closing` owns the device until the function returns, so its address stays valid for a
        // pull still running while the stream closes.
        closing = TakeWaveDevice(wave);
        if (closing->window) {
            PostMessageA(closing->window, MM_WOM_CLOSE, reinterpret_cast<WPARAM>(wave), 0);
        }
    }
    // Without the lock: closing waits for a pull that may be waiting for it.
    host::Current().AudioClose(closing->stream);
    return MMSYSERR_NOERROR;
}

MMRESULT WINAPI waveOutPrepareHeader(HWAVEOUT wave, LPWAVEHDR header, UINT size) {
    std::lock_guard<std::mutex> guard(WaveLock());
    if (!FindWaveDevice(wave)) {
        return MMSYSERR_INVALHANDLE;
    }
    if (!header || size < sizeof(WAVEHDR) || !header->lpData) {
        return MMSYSERR_INVALPARAM;
    }
    // Preparing only sets a flag, so doing it twice changes nothing.
    header->dwFlags |= WHDR_PREPARED;
    return MMSYSERR_NOERROR;
}

MMRESULT WINAPI waveOutUnprepareHeader(HWAVEOUT wave, LPWAVEHDR header, UINT size) {
    std::lock_guard<std::mutex> guard(WaveLock());
    if (!FindWaveDevice(wave)) {
        return MMSYSERR_INVALHANDLE;
    }
    if (!header || size < sizeof(WAVEHDR)) {
        return MMSYSERR_INVALPARAM;
    }
    // The lookup above matters for this test: on the owning thread it first clears WHDR_INQUEUE on
    // buffers that finished on the host's thread.
    if (header->dwFlags & WHDR_INQUEUE) {
        return WAVERR_STILLPLAYING;
    }
    header->dwFlags &= ~DWORD(WHDR_PREPARED);
    return MMSYSERR_NOERROR;
}

MMRESULT WINAPI waveOutWrite(HWAVEOUT wave, LPWAVEHDR header, UINT size) {
    std::lock_guard<std::mutex> guard(WaveLock());
    WaveDevice* device = FindWaveDevice(wave);
    if (!device) {
        return MMSYSERR_INVALHANDLE;
    }
    if (!header || size < sizeof(WAVEHDR)) {
        return MMSYSERR_INVALPARAM;
    }
    if (!(header->dwFlags & WHDR_PREPARED)) {
        return WAVERR_UNPREPARED;
    }
    // Refuses a header that is already queued; queued twice, it would be played and reported
    // twice.
    if (header->dwFlags & WHDR_INQUEUE) {
        return WAVERR_STILLPLAYING;
    }
    // WHDR_DONE is cleared so that a header used again does not look finished while it waits.
    header->dwFlags = (header->dwFlags & ~DWORD(WHDR_DONE)) | WHDR_INQUEUE;
    // Only the pointer is queued. The header and its samples must stay in place until the buffer
    // is reported done. The host needs no call: its next pull finds the buffer.
    device->queue.push_back(header);
    return MMSYSERR_NOERROR;
}

MMRESULT WINAPI waveOutPause(HWAVEOUT wave) {
    return SetPaused(wave, true);
}

MMRESULT WINAPI waveOutRestart(HWAVEOUT wave) {
    return SetPaused(wave, false);
}

MMRESULT WINAPI waveOutReset(HWAVEOUT wave) {
    {
        // The scope ends before SetPaused, which takes the same non-recursive lock.
        std::lock_guard<std::mutex> guard(WaveLock());
        WaveDevice* device = FindWaveDevice(wave);
        if (!device) {
            return MMSYSERR_INVALHANDLE;
        }
        // Buffers are returned front to back, so their notifications keep the order of writing.
        // One that is partly played counts as done like the rest.
        while (!device->queue.empty()) {
            WAVEHDR* header = device->queue.front();
            device->queue.pop_front();
            FinishBuffer(*device, header);
        }
        // Without this, the next buffer written would start as far in as the dropped one had
        // played.
        device->offset = 0;
    }
    // A reset device plays again what is written next.
    return SetPaused(wave, false);
}
