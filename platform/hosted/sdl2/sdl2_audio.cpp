// SDL2 audio output: one SDL device, opened in the format of the first stream (SDL converts to
// what the hardware plays), into which every open stream is mixed; a stream of another format
// is converted by an SDL audio stream. The device's callback pulls the streams on SDL's thread.
#include <algorithm>

#include "sdl2/sdl2_backend.h"

namespace sdl2 {
namespace {

constexpr Uint16 kCallbackFrames = 1024;
// Pulls per callback before a converter that still holds too little gives up for this turn.
constexpr int kMostPulls = 8;

SDL_AudioFormat SampleFormat(const host::AudioFormat& format) {
    return format.bitsPerSample == 16 ? AUDIO_S16LSB : AUDIO_U8;
}

SDL_AudioSpec Spec(const host::AudioFormat& format) {
    SDL_AudioSpec spec;
    SDL_zero(spec);
    spec.freq = format.samplesPerSec;
    spec.format = SampleFormat(format);
    spec.channels = static_cast<Uint8>(format.channels);
    spec.samples = kCallbackFrames;
    return spec;
}

int FrameBytes(const host::AudioFormat& format) {
    return format.channels * (format.bitsPerSample / 8);
}

}  // namespace

void Sdl2Backend::AudioCallback(void* user, Uint8* out, int len) {
    auto* backend = static_cast<Sdl2Backend*>(user);
    std::fill(out, out + len, backend->audioSpec_.silence);
    for (auto& entry : backend->audioStreams_) {
        if (!entry.second->paused) {
            backend->MixStream(*entry.second, out, len);
        }
    }
}

// Pulls enough of a stream for `len` bytes of the device's format and mixes them in.
void Sdl2Backend::MixStream(AudioStream& stream, Uint8* out, int len) {
    const int deviceFrames =
        len / std::max(1, int(SDL_AUDIO_BITSIZE(audioSpec_.format) / 8) * audioSpec_.channels);
    const int frames =
        int(int64_t(deviceFrames) * stream.format.samplesPerSec / audioSpec_.freq) + 1;
    stream.source.resize(size_t(frames) * FrameBytes(stream.format));
    for (int i = 0; i < kMostPulls && SDL_AudioStreamAvailable(stream.converter) < len; ++i) {
        stream.pull(stream.user, stream.source.data(), int(stream.source.size()));
        SDL_AudioStreamPut(stream.converter, stream.source.data(), int(stream.source.size()));
    }
    stream.mixed.resize(size_t(len));
    int got = SDL_AudioStreamGet(stream.converter, stream.mixed.data(), len);
    if (got > 0) {
        SDL_MixAudioFormat(out, stream.mixed.data(), audioSpec_.format, Uint32(got),
                           SDL_MIX_MAXVOLUME);
    }
}

// Starts SDL's audio once and finds out whether any output device can be opened at all.
bool Sdl2Backend::AudioReady() {
    if (audioProbe_ >= 0) {
        return audioProbe_ == 1;
    }
    audioProbe_ = 0;
    if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        SDL_Log("no audio: %s", SDL_GetError());
        return false;
    }
    if (!audioDevice_) {
        if (!OpenAudioDevice(host::AudioFormat())) {
            return false;
        }
        SDL_CloseAudioDevice(audioDevice_);
        audioDevice_ = 0;
    }
    audioProbe_ = 1;
    return true;
}

host::AudioDeviceInfo Sdl2Backend::AudioDevice() {
    host::AudioDeviceInfo info;
    info.present = AudioReady();  // every standard format: SDL converts what it must
    return info;
}

bool Sdl2Backend::OpenAudioDevice(const host::AudioFormat& format) {
    SDL_AudioSpec want = Spec(format);
    want.callback = &Sdl2Backend::AudioCallback;
    want.userdata = this;
    // No changes allowed: SDL converts to what the hardware plays.
    audioDevice_ = SDL_OpenAudioDevice(nullptr, 0, &want, &audioSpec_, 0);
    if (!audioDevice_) {
        SDL_Log("cannot open audio: %s", SDL_GetError());
        return false;
    }
    return true;
}

host::AudioStreamId Sdl2Backend::AudioOpen(const host::AudioFormat& format, host::AudioPull pull,
                                           void* user) {
    if (!pull || !AudioReady()) {
        return 0;
    }
    if (!audioDevice_ && !OpenAudioDevice(format)) {
        return 0;
    }
    auto stream = std::make_unique<AudioStream>();
    stream->format = format;
    stream->pull = pull;
    stream->user = user;
    stream->converter =
        SDL_NewAudioStream(SampleFormat(format), Uint8(format.channels), format.samplesPerSec,
                           audioSpec_.format, audioSpec_.channels, audioSpec_.freq);
    if (!stream->converter) {
        SDL_Log("cannot convert audio: %s", SDL_GetError());
        if (audioStreams_.empty()) {
            SDL_CloseAudioDevice(audioDevice_);
            audioDevice_ = 0;
        }
        return 0;
    }
    host::AudioStreamId id = nextAudioStream_++;
    SDL_LockAudioDevice(audioDevice_);
    audioStreams_[id] = std::move(stream);
    SDL_UnlockAudioDevice(audioDevice_);
    SDL_PauseAudioDevice(audioDevice_, 0);
    return id;
}

void Sdl2Backend::AudioPause(host::AudioStreamId stream, bool paused) {
    auto it = audioStreams_.find(stream);
    if (it != audioStreams_.end()) {
        SDL_LockAudioDevice(audioDevice_);
        it->second->paused = paused;
        SDL_UnlockAudioDevice(audioDevice_);
    }
}

void Sdl2Backend::AudioClose(host::AudioStreamId stream) {
    auto it = audioStreams_.find(stream);
    if (it == audioStreams_.end()) {
        return;
    }
    // With the device locked the callback is not running, and it never sees the stream again.
    SDL_LockAudioDevice(audioDevice_);
    std::unique_ptr<AudioStream> closing = std::move(it->second);
    audioStreams_.erase(it);
    SDL_UnlockAudioDevice(audioDevice_);
    SDL_FreeAudioStream(closing->converter);
    if (audioStreams_.empty()) {
        SDL_CloseAudioDevice(audioDevice_);  // returns once the callback is no longer running
        audioDevice_ = 0;
    }
}

}  // namespace sdl2
