// WAV files as the sprites' sounds use them: the format and data chunks read, a seek, and a
// play from there that is stopped again; from a memory block or from a file read through a
// small window (inputs of odd size).
#include <cstdint>

#include "engine/audio/audio_wav.h"
#include "fuzz/fuzz_support.h"

namespace {

void Use(mAudioWAV& sound, fuzz::Tail& tail) {
    if (sound.ReadStreamHeader(tail.Byte()) != 1) {
        return;
    }
    sound.SeekStream(tail.Byte() * 37, tail.Byte() % 3);
    if (sound.Play(tail.Byte(), 1) == 1) {
        MSG message;
        for (int i = 0; i < 8 && PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE); ++i) {
            DispatchMessageA(&message);
        }
        sound.Stop();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::EnsureHost();
    fuzz::NoBlocksLeft check;
    fuzz::Tail tail(data, size);
    {
        mAudioWAV sound;
        if (size % 2 == 0) {
            sound.OpenMemory(data, LONG(size));
            Use(sound, tail);
        } else {
            fuzz::InputFile input(data, size);
            sound.SetBufferSizes(64 << (tail.Byte() % 6), 16);
            if (sound.Open(input.Path().c_str(), 0) == 1) {
                Use(sound, tail);
            }
        }
    }
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    }
    fuzz::ForgetRecords();
    return 0;
}
