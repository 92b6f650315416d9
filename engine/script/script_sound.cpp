// The sounds of WAVEFILE: WAV files played through mAudioWAV.
#include "engine/script/script_sound.h"

#include <new>

#include "engine/audio/audio_wav.h"

mImage* OpenScriptSound(const char* name) {
    auto* sound = new (std::nothrow) mAudioWAV();
    if (!sound) {
        return nullptr;
    }
    if (!sound->Open(name, 0)) {
        delete static_cast<mImage*>(sound);
        return nullptr;
    }
    return sound;
}
