// Test helpers for the sound player: WAV and raw-stream fixtures on disk, a sample pattern,
// and running the simulated clock while the player's notifications are dispatched.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/audio_wav.h"
#include "headless/headless.h"
#include "testing/riff_writer.h"
#include "winmm/clock.h"

namespace audiotest {

inline headless::HeadlessBackend& Backend() {
    return *headless::Current();
}

// The message boxes shown, as "title: text".
inline std::vector<std::string> Boxes() {
    std::vector<std::string> boxes;
    for (const headless::MessageBoxRecord& box : Backend().MessageBoxes()) {
        boxes.push_back(box.title + ": " + box.text);
    }
    return boxes;
}

// Samples that differ from their neighbours, so that lost or repeated bytes show.
inline std::vector<uint8_t> Pattern(size_t n, uint32_t seed = 1) {
    std::vector<uint8_t> bytes(n);
    uint32_t x = seed;
    for (uint8_t& b : bytes) {
        x = x * 1103515245u + 12345u;
        b = uint8_t(x >> 16);
    }
    return bytes;
}

// The 16-byte PCM format record.
inline std::vector<uint8_t> FormatRecord(uint32_t rate, uint16_t channels, uint16_t bits,
                                         uint16_t tag = 1) {
    fixtures::RiffWriter w;
    uint16_t align = uint16_t(channels * bits / 8);
    w.U16(tag).U16(channels).U32(rate).U32(rate * align).U16(align).U16(bits);
    return w.Bytes();
}

// A RIFF WAVE file holding `format` as its "fmt " chunk and `samples` as its "data" chunk.
inline std::vector<uint8_t> Wav(const std::vector<uint8_t>& format,
                                const std::vector<uint8_t>& samples) {
    fixtures::RiffWriter w("WAVE");
    w.Chunk("fmt ", format).Chunk("data", samples);
    return w.Bytes();
}

inline std::vector<uint8_t> Concat(std::vector<uint8_t> a, const std::vector<uint8_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Dispatches every queued message; the empty poll that ends it runs the clock on by 1 ms.
inline void DispatchQueued() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        DispatchMessageA(&msg);
    }
}

// Runs the clock `ms` further in steps of `stepMs` (at least 1), dispatching in each step.
inline void RunClock(uint32_t ms, uint32_t stepMs = 10) {
    for (uint32_t t = 0; t < ms; t += stepMs) {
        hosted::clock::Advance(stepMs - 1);
        DispatchQueued();
    }
}

// Runs until the player stops playing; false when it still plays after `limitMs`.
inline bool RunToEnd(mAudioWAV& player, uint32_t limitMs = 60000, uint32_t stepMs = 10) {
    for (uint32_t t = 0; player.streamInfo->playing; t += stepMs) {
        if (t > limitMs) {
            return false;
        }
        RunClock(stepMs, stepMs);
    }
    return true;
}

// Buffers in the player's ring.
inline int RingSize(const mAudioWAV& player) {
    int n = 0;
    for (const WaveBuffer* b = player.buffers; b;
         b = b->next == player.buffers ? nullptr : b->next) {
        ++n;
    }
    return n;
}

}  // namespace audiotest
