// Playing a sound through mAudioWAV to its end on the thread's message loop, and the oracle
// line of the bytes a device received: the core of wavplay, shared with the engine's tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/audio_wav.h"

namespace wavplay {

// Runs the thread's messages until the player has stopped playing or `limitMs` of the
// platform clock have passed. True when the sound ended.
bool RunUntilEnd(mAudioWAV& player, DWORD limitMs);

// "<bytes> <crc32 in lower-case hex>" of the bytes.
std::string CrcLine(const std::vector<uint8_t>& bytes);

}  // namespace wavplay
