// SDL2 audio output: one SDL device per stream, opened with the stream's own format (SDL
// converts to what the hardware plays); each device's callback pulls its stream.
#include "sdl2/sdl2_backend.h"

namespace sdl2 {
namespace {

constexpr Uint16 kCallbackFrames = 1024;

SDL_AudioSpec Spec(const host::AudioFormat& format) {
    SDL_AudioSpec spec;
    SDL_zero(spec);
    spec.freq = format.samplesPerSec;
    spec.format = format.bitsPerSample == 16 ? AUDIO_S16LSB : AUDIO_U8;
    spec.channels = static_cast<Uint8>(format.channels);
    spec.samples = kCallbackFrames;
    return spec;
}

}  // namespace

void Sdl2Backend::AudioCallback(void* user, Uint8* stream, int len) {
    auto* s = static_cast<AudioStream*>(user);
    s->pull(s->user, stream, len);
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
    SDL_AudioSpec want = Spec(host::AudioFormat());
    SDL_AudioDeviceID probe = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    if (!probe) {
        SDL_Log("no audio device: %s", SDL_GetError());
        return false;
    }
    SDL_CloseAudioDevice(probe);
    audioProbe_ = 1;
    return true;
}

host::AudioDeviceInfo Sdl2Backend::AudioDevice() {
    host::AudioDeviceInfo info;
    info.present = AudioReady();  // every standard format: SDL converts what it must
    return info;
}

host::AudioStreamId Sdl2Backend::AudioOpen(const host::AudioFormat& format, host::AudioPull pull,
                                           void* user) {
    if (!pull || !AudioReady()) {
        return 0;
    }
    auto stream = std::make_unique<AudioStream>();
    stream->pull = pull;
    stream->user = user;
    SDL_AudioSpec want = Spec(format);
    want.callback = &Sdl2Backend::AudioCallback;
    want.userdata = stream.get();
    // No changes allowed: SDL converts to what the hardware plays.
    stream->device = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    if (!stream->device) {
        SDL_Log("cannot open audio: %s", SDL_GetError());
        return 0;
    }
    SDL_PauseAudioDevice(stream->device, 0);
    host::AudioStreamId id = nextAudioStream_++;
    audioStreams_[id] = std::move(stream);
    return id;
}

void Sdl2Backend::AudioPause(host::AudioStreamId stream, bool paused) {
    auto it = audioStreams_.find(stream);
    if (it != audioStreams_.end()) {
        SDL_PauseAudioDevice(it->second->device, paused ? 1 : 0);
    }
}

void Sdl2Backend::AudioClose(host::AudioStreamId stream) {
    auto it = audioStreams_.find(stream);
    if (it == audioStreams_.end()) {
        return;
    }
    // Returns once the callback is no longer running.
    SDL_CloseAudioDevice(it->second->device);
    audioStreams_.erase(it);
}

}  // namespace sdl2
