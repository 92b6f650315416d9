// The hosted wave-output device: open devices, their queues, the volume and the host's pull.
#include "winmm/wave_device.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

#include "hosted_reset.h"

namespace hosted::winmm {
namespace {

constexpr DWORD kFullVolume = 0xFFFFFFFF;
// Handles are small numbers of their own; 0 stays free so that it can name device 0.
constexpr uintptr_t kFirstHandle = 0x100;
// 8-bit PCM samples are unsigned with their midpoint at 0x80, whereas 16-bit samples are signed
// and rest at 0.
constexpr uint8_t kSilence8 = 0x80;

// Everything here is guarded by lock. The map holds its devices by pointer so that a device's
// address, which the host keeps as the user data of its stream, does not change as other devices
// come and go.
struct WaveState {
    std::mutex lock;
    std::map<HWAVEOUT, std::unique_ptr<WaveDevice>> open;
    uintptr_t nextHandle = kFirstHandle;
    DWORD volume = kFullVolume;
};

WaveState& State() {
    static auto* state = new WaveState;  // never destroyed: the host's thread may pull late
    return *state;
}

// Puts the module back in its starting state. The devices are moved out under the lock but their
// streams are closed after it is released, because closing can wait for a pull that itself needs
// the lock. The vector keeps the devices alive until their streams are closed.
void ResetWave() {
    std::vector<std::unique_ptr<WaveDevice>> closing;
    {
        std::lock_guard<std::mutex> guard(State().lock);
        for (auto& entry : State().open) {
            // A pull that gets the lock before its stream is closed sees this flag and gives only
            // silence.
            entry.second->closing = true;
            closing.push_back(std::move(entry.second));
        }
        State().open.clear();
        State().nextHandle = kFirstHandle;
        State().volume = kFullVolume;
    }
    if (host::Installed()) {
        for (auto& device : closing) {
            host::Current().AudioClose(device->stream);
        }
    }
}

ResetRegistrar registrar(&ResetWave);

// Scales samples by a level of 0..0xFFFF around silence, rounding toward it; full level leaves
// them exactly as they are.
void ApplyVolume(const WAVEFORMATEX& format, uint8_t* data, int bytes, DWORD volume) {
    if (volume == kFullVolume) {
        return;
    }
    // Adding 1 makes a half of 0xFFFF exactly 65536, so that channel is unchanged even when the
    // other is lowered. A half of 0 becomes 1, which still reduces every 16-bit sample to 0. The
    // product fits in 32 bits: at most 32768 * 65536 in size, and only on the negative side.
    const int32_t levels[2] = {int32_t(LOWORD(volume)) + 1, int32_t(HIWORD(volume)) + 1};
    const int channels = format.nChannels == 2 ? 2 : 1;
    if (format.wBitsPerSample == 16) {
        for (int i = 0; i + 1 < bytes; i += 2) {
            int32_t level = channels == 2 ? levels[(i / 2) & 1] : levels[0];
            // The sample is put together from its low and high byte and then read as signed. For
            // 0x4000 at level 0x4000: 16384 * 16385 / 65536 = 4096, stored as 0x00, 0x10.
            int32_t sample = int16_t(uint16_t(data[i] | data[i + 1] << 8));
            uint16_t scaled = uint16_t(sample * level / 65536);
            data[i] = uint8_t(scaled);
            data[i + 1] = uint8_t(scaled >> 8);
        }
    } else {
        for (int i = 0; i < bytes; ++i) {
            int32_t level = channels == 2 ? levels[i & 1] : levels[0];
            data[i] = uint8_t((int32_t(data[i]) - 128) * level / 65536 + 128);
        }
    }
}

void MarkDone(WAVEHDR* header) {
    // WHDR_PREPARED is kept, so the application can write the same header again without preparing
    // it anew.
    header->dwFlags = (header->dwFlags & ~DWORD(WHDR_INQUEUE)) | WHDR_DONE;
}

}  // namespace

std::mutex& WaveLock() {
    return State().lock;
}

WaveDevice* FindWaveDevice(HWAVEOUT handle) {
    auto it = State().open.find(handle);
    if (it == State().open.end()) {
        return nullptr;
    }
    WaveDevice* device = it->second.get();
    // Marking happens before the caller looks at any flags, so waveOutUnprepareHeader finds
    // WHDR_INQUEUE already cleared on a buffer that has finished playing.
    if (std::this_thread::get_id() == device->owner) {
        for (WAVEHDR* header : device->finished) {
            MarkDone(header);
        }
        device->finished.clear();
    }
    return device;
}

WaveDevice* AddWaveDevice(WaveDevice device) {
    // Handles count up from kFirstHandle and are not used again until ResetWave, so a closed
    // handle does not come to name a newer device.
    device.handle = reinterpret_cast<HWAVEOUT>(State().nextHandle++);
    device.owner = std::this_thread::get_id();
    auto owned = std::make_unique<WaveDevice>(std::move(device));
    WaveDevice* added = owned.get();
    State().open[added->handle] = std::move(owned);
    return added;
}

// The host may still hold this device's address, so the returned object has to outlive the
// stream's close.
std::unique_ptr<WaveDevice> TakeWaveDevice(HWAVEOUT handle) {
    auto it = State().open.find(handle);
    if (it == State().open.end()) {
        return nullptr;
    }
    std::unique_ptr<WaveDevice> device = std::move(it->second);
    device->closing = true;
    State().open.erase(it);
    return device;
}

void FinishBuffer(WaveDevice& device, WAVEHDR* header) {
    if (std::this_thread::get_id() == device.owner) {
        MarkDone(header);
    } else {
        device.finished.push_back(header);
    }
    if (device.window) {
        // Posting rather than sending matters here: the lock is held, and a handler run from
        // inside this call would block on it in its first waveOut call.
        PostMessageA(device.window, MM_WOM_DONE, reinterpret_cast<WPARAM>(device.handle),
                     reinterpret_cast<LPARAM>(header));
    }
}

DWORD WaveVolume() {
    return State().volume;
}

void SetWaveVolume(DWORD volume, bool separate) {
    // Multiplying by 0x10001 copies the low half into the high one: 0x12344000 becomes 0x40004000.
    State().volume = separate ? volume : (volume & 0xFFFF) * 0x10001u;
}

int PullWave(void* user, uint8_t* out, int bytes) {
    auto* device = static_cast<WaveDevice*>(user);
    std::lock_guard<std::mutex> guard(State().lock);
    int filled = 0;
    // A paused or closing device keeps its queue and offset untouched; the whole request is filled
    // with silence and 0 is returned.
    if (!device->closing && !device->paused) {
        // A buffer of no bytes finishes as soon as it is reached.
        while (!device->queue.empty() &&
               (filled < bytes || device->offset == device->queue.front()->dwBufferLength)) {
            WAVEHDR* header = device->queue.front();
            // Takes the smaller of what the buffer has left and what the request still needs. With
            // buffers of 100 and 60 bytes, a pull of 120 finishes the first and leaves offset at
            // 20 in the second, where the next pull goes on.
            DWORD take =
                std::min<DWORD>(header->dwBufferLength - device->offset, DWORD(bytes - filled));
            std::memcpy(out + filled, header->lpData + device->offset, take);
            filled += int(take);
            device->offset += take;
            if (device->offset == header->dwBufferLength) {
                device->queue.pop_front();
                device->offset = 0;
                FinishBuffer(*device, header);
            }
        }
        // The volume is applied to the host's copy, so the application's samples stay as written
        // and a volume change takes effect from the next pull.
        ApplyVolume(device->format, out, filled, State().volume);
    }
    std::memset(out + filled, device->format.wBitsPerSample == 8 ? kSilence8 : 0,
                size_t(bytes - filled));
    return filled;
}

}  // namespace hosted::winmm
