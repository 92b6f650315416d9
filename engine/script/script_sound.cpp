// The sounds of WAVEFILE: WAV files played through mAudioWAV.
#include "engine/script/script_sound.h"

#include <new>

#if __has_include("engine/audio/audio_wav.h")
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
#else
// This build has no WAV player: a script's sounds cannot be loaded.
mImage* OpenScriptSound(const char* name) {
    mObject reporter;
    reporter.Error(kClassAudioWAV, kErrNotImplemented, name);
    return nullptr;
}
#endif
