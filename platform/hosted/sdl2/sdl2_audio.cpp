// SDL2 audio output: one device whose callback pulls the platform's stream.
#include "sdl2/sdl2_backend.h"

namespace sdl2 {

void Sdl2Backend::AudioCallback(void* user, Uint8* stream, int len) {
    auto* backend = static_cast<Sdl2Backend*>(user);
    backend->audioPull_(backend->audioUser_, stream, len);
}

bool Sdl2Backend::AudioOpen(const host::AudioFormat& format, host::AudioPull pull, void* user) {
    if (audioDevice_ || !pull) {
        return false;
    }
    if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        SDL_Log("no audio: %s", SDL_GetError());
        return false;
    }
    SDL_AudioSpec want;
    SDL_zero(want);
    want.freq = format.samplesPerSec;
    want.format = format.bitsPerSample == 16 ? AUDIO_S16LSB : AUDIO_U8;
    want.channels = static_cast<Uint8>(format.channels);
    want.samples = 1024;
    want.callback = &Sdl2Backend::AudioCallback;
    want.userdata = this;
    audioPull_ = pull;
    audioUser_ = user;
    // No changes allowed: SDL converts to what the hardware plays.
    audioDevice_ = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    if (!audioDevice_) {
        SDL_Log("cannot open audio: %s", SDL_GetError());
        audioPull_ = nullptr;
        audioUser_ = nullptr;
        return false;
    }
    SDL_PauseAudioDevice(audioDevice_, 0);
    return true;
}

void Sdl2Backend::AudioPause(bool paused) {
    if (audioDevice_) {
        SDL_PauseAudioDevice(audioDevice_, paused ? 1 : 0);
    }
}

void Sdl2Backend::AudioClose() {
    if (audioDevice_) {
        // Returns once the callback is no longer running.
        SDL_CloseAudioDevice(audioDevice_);
        audioDevice_ = 0;
    }
    audioPull_ = nullptr;
    audioUser_ = nullptr;
}

}  // namespace sdl2
