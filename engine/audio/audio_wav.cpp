// mAudioWAV: construction with the device survey, the format record, stream positioning,
// volume and the plain stream operations.
#include "engine/audio/audio_wav.h"

#include <algorithm>

namespace {

// The twelve standard formats in survey order; the last one the device supports wins.
struct StandardFormat {
    DWORD bit;
    DWORD rate;
    DWORD bits;
    DWORD channels;
};
constexpr StandardFormat kStandardFormats[] = {
    {WAVE_FORMAT_1M08, 11025, 8, 1},  {WAVE_FORMAT_1S08, 11025, 8, 2},
    {WAVE_FORMAT_2M08, 22050, 8, 1},  {WAVE_FORMAT_2S08, 22050, 8, 2},
    {WAVE_FORMAT_4M08, 44100, 8, 1},  {WAVE_FORMAT_4S08, 44100, 8, 2},
    {WAVE_FORMAT_1M16, 11025, 16, 1}, {WAVE_FORMAT_1S16, 11025, 16, 2},
    {WAVE_FORMAT_2M16, 22050, 16, 1}, {WAVE_FORMAT_2S16, 22050, 16, 2},
    {WAVE_FORMAT_4M16, 44100, 16, 1}, {WAVE_FORMAT_4S16, 44100, 16, 2},
};

constexpr LONG kRawFormatDefaultSize = 16;
// A record shorter than the platform's structure is zero-filled up to it, so every field can
// be read.
constexpr DWORD kFormatMinimumSize = sizeof(WAVEFORMATEX);

// Only plain PCM with samples the device understands goes out; anything else (compressed
// formats, a rate or channel count of 0) would play as noise or divide by zero.
bool PlayablePcm(const WAVEFORMATEX& format) {
    return format.wFormatTag == WAVE_FORMAT_PCM &&
           (format.wBitsPerSample == 8 || format.wBitsPerSample == 16) && format.nChannels != 0 &&
           format.nSamplesPerSec != 0;
}

// The device a volume call addresses: the wave mapper stands for device 0.
HWAVEOUT VolumeDevice(DWORD deviceId) {
    return reinterpret_cast<HWAVEOUT>(UINT_PTR(deviceId == DWORD(WAVE_MAPPER) ? 0 : deviceId));
}

}  // namespace

mAudioWAV::mAudioWAV() {
    streamInfo->itemCount = 1;
    streamInfo->current = 0;
    SurveyDevices();
}

void mAudioWAV::SurveyDevices() {
    streamInfo->deviceCount = waveOutGetNumDevs();
    if (streamInfo->deviceCount == 0) {
        return;
    }
    streamInfo->kind = FourCC("WAVE");
    streamInfo->deviceId = DWORD(WAVE_MAPPER);
    WAVEOUTCAPSA caps{};
    if (waveOutGetDevCapsA(WAVE_MAPPER, &caps, sizeof caps) != MMSYSERR_NOERROR) {
        streamInfo->deviceId = 0;
        caps = WAVEOUTCAPSA{};
        waveOutGetDevCapsA(0, &caps, sizeof caps);
    }
    for (const StandardFormat& format : kStandardFormats) {
        if (caps.dwFormats & format.bit) {
            streamInfo->preferredBits = format.bits;
            streamInfo->preferredRate = format.rate;
            streamInfo->preferredChannels = format.channels;
        }
    }
    streamInfo->capabilities = 0;
    if (caps.dwSupport & WAVECAPS_VOLUME) {
        streamInfo->capabilities |= kCanSetVolume;
    }
    if (caps.dwSupport & WAVECAPS_LRVOLUME) {
        streamInfo->capabilities |= kCanSetStereoVolume;
    }
    streamInfo->volumeLeft = streamInfo->volumeRight = 0;
    if (streamInfo->capabilities & kCanSetVolume) {
        DWORD volume = 0;
        waveOutGetVolume(VolumeDevice(streamInfo->deviceId), &volume);
        streamInfo->volumeLeft = LOWORD(volume);
        streamInfo->volumeRight =
            (streamInfo->capabilities & kCanSetStereoVolume) ? HIWORD(volume) : LOWORD(volume);
    }
}

mAudioWAV::~mAudioWAV() {
    if (streamInfo->playing) {
        Stop();
    }
    UnloadSound();
}

void mAudioWAV::FreeFormat() {
    if (waveFormatBlock) {
        GlobalUnlock(waveFormatBlock);
        GlobalFree(waveFormatBlock);
    }
    waveFormatBlock = nullptr;
    waveFormat = nullptr;
}

// Reads `size` bytes at the cursor into a new zero-filled format block of at least the
// platform structure's size. False after "Out of memory".
bool mAudioWAV::ReadFormat(DWORD size) {
    DWORD blockSize = std::max(size, kFormatMinimumSize);
    waveFormatBlock = GlobalAlloc(GHND, blockSize);
    waveFormat =
        waveFormatBlock ? static_cast<WAVEFORMATEX*>(GlobalLock(waveFormatBlock)) : nullptr;
    if (!waveFormat) {
        FreeFormat();
        Error(kClassAudioWAV, kErrOutOfMemory);
        return false;
    }
    Read(waveFormat, LONG(size));
    return true;
}

// Takes rate, channels and sample size from the record; false (the record freed) when it
// does not describe playable PCM.
bool mAudioWAV::TakeFormat() {
    if (!PlayablePcm(*waveFormat)) {
        FreeFormat();
        return false;
    }
    streamFormat->rate = waveFormat->nSamplesPerSec;
    streamFormat->channels = waveFormat->nChannels;
    streamFormat->bits = waveFormat->wBitsPerSample;
    return true;
}

LONG mAudioWAV::ReadStreamHeader(LONG sizeHint) {
    if (!state->isOpen) {
        return 0;
    }
    FreeFormat();
    if (OpenRiff(FourCC("WAVE"))) {
        if (!FindChunk(FourCC("fmt "))) {
            return 0;
        }
        // The bytes the chunk really holds within its container, never more.
        DWORD held = chunkEnd > DWORD(CursorPosition()) ? chunkEnd - DWORD(CursorPosition()) : 0;
        if (!ReadFormat(std::min(chunkSize, held))) {
            return 0;
        }
        LeaveChunk();
        if (!FindChunk(FourCC("data")) || !TakeFormat()) {
            FreeFormat();
            return 0;
        }
        streamFormat->lengthBytes = chunkSize;
        streamFormat->lengthUnits = BytesToUnits(streamFormat->lengthBytes);
        streamFormat->lengthTime = UnitsToTime(streamFormat->lengthUnits);
        sampleStart = DWORD(CursorPosition());
    } else {
        LONG size = sizeHint > 0 ? sizeHint : kRawFormatDefaultSize;
        if (!ReadFormat(DWORD(size)) || !TakeFormat()) {
            return 0;
        }
        streamFormat->lengthBytes = 0xFFFFFFFFu;  // an open-ended stream
        streamFormat->lengthUnits = 0;
        streamFormat->lengthTime = 0;
        sampleStart = 0;
    }
    streamInfo->streamPosition = 0;
    return 1;
}

LONG mAudioWAV::WriteStreamHeader(LONG) {
    Error(kClassAudioWAV, kErrNotImplemented);
    return 0;
}

LONG mAudioWAV::SeekStream(LONG amount, LONG origin) {
    if (streamInfo->playing) {
        return 0;
    }
    if (!waveFormat && !ReadStreamHeader(0)) {
        return 0;
    }
    DWORD bytes = ToBytes(DWORD(amount));
    if (origin == 0) {
        streamInfo->streamPosition = bytes;
    } else if (origin == 1) {
        streamInfo->streamPosition += bytes;
    } else if (origin == 2) {
        streamInfo->streamPosition = streamFormat->lengthBytes - bytes;
    }
    return LONG(FromBytes(streamInfo->streamPosition));
}

LONG mAudioWAV::Pause() {
    if (!streamInfo->playing) {
        return 0;
    }
    if (streamInfo->paused) {
        return 1;
    }
    if (waveOutPause(waveOut) != MMSYSERR_NOERROR) {
        return 0;
    }
    streamInfo->paused = 1;
    return 1;
}

LONG mAudioWAV::Stop() {
    if (streamInfo->playing) {
        waveOutReset(waveOut);
        CloseDevice();
    }
    return 1;
}

LONG mAudioWAV::SetVolume(DWORD left, DWORD right) {
    if (streamInfo->deviceCount == 0 || !(streamInfo->capabilities & kCanSetVolume)) {
        return 0;
    }
    const bool stereo = (streamInfo->capabilities & kCanSetStereoVolume) != 0;
    DWORD value = stereo ? (right << 16 | (left & 0xFFFF)) : (left + right) / 2;
    HWAVEOUT device = VolumeDevice(streamInfo->deviceId);
    waveOutSetVolume(device, value);
    DWORD volume = 0;
    waveOutGetVolume(device, &volume);
    streamInfo->volumeLeft = LOWORD(volume);
    streamInfo->volumeRight = stereo ? HIWORD(volume) : LOWORD(volume);
    return 1;
}

LONG mAudioWAV::ReadStream(void* buffer, LONG amount) {
    LONG bytes = LONG(ToBytes(DWORD(amount)));
    Read(buffer, bytes);
    return bytes;
}

LONG mAudioWAV::WriteStream(const void* buffer, LONG amount) {
    LONG bytes = LONG(ToBytes(DWORD(amount)));
    Write(buffer, bytes);
    return bytes;
}

LONG mAudioWAV::SetPosition(LONG) {
    streamInfo->streamPosition = 0;
    return 0;
}

void mAudioWAV::SetBuffering(DWORD amount, LONG count) {
    DWORD bytes = (ToBytes(amount) + 3u) & ~3u;
    if (bytes != 0) {  // a buffer of no bytes would never move the sound on
        bufferBytes = bytes;
    }
    bufferCount = count;
}

void mAudioWAV::UnloadSound() {
    if (streamInfo->paused) {
        Stop();  // a paused device returns no buffers, so it is stopped at once
    }
    if (streamInfo->playing) {
        releasePending = 1;
        return;
    }
    FreeFormat();
    Close();
}
