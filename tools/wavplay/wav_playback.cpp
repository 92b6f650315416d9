// The playback loop and the oracle line of wavplay.
#include "wav_playback.h"

#include <zlib.h>

#include <cstdio>

namespace wavplay {

bool RunUntilEnd(mAudioWAV& player, DWORD limitMs) {
    const DWORD start = GetTickCount();
    MSG msg;
    while (player.streamInfo->playing) {
        if (GetTickCount() - start > limitMs) {
            return false;
        }
        // Waits for the device's next notification (the simulated clock moves meanwhile).
        if (GetMessageA(&msg, nullptr, 0, 0) <= 0) {
            return false;
        }
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return true;
}

std::string CrcLine(const std::vector<uint8_t>& bytes) {
    uLong crc = crc32(0L, Z_NULL, 0);
    crc = crc32(crc, bytes.data(), uInt(bytes.size()));
    char line[32];
    std::snprintf(line, sizeof line, "%zu %08lx", bytes.size(), static_cast<unsigned long>(crc));
    return line;
}

}  // namespace wavplay
