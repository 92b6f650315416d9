// SceneRandom: the scene's pseudo-random numbers, 0..32767, from the classic linear
// congruential step on a 32-bit state (state x 214013 + 2531011, bits 16..30 of the new
// state). The C library's rand() on this system returns up to 2^31 - 1, which the scene's
// arithmetic does not expect.
#pragma once

#include <cstdint>

class SceneRandom {
public:
    static constexpr int kMax = 32767;

    void Seed(uint32_t seed) { state_ = seed; }

    // The next number, 0..32767.
    int Next() {
        state_ = state_ * 214013u + 2531011u;
        return static_cast<int>((state_ >> 16) & 0x7FFFu);
    }

    // Draws `count` numbers and throws them away.
    void Discard(int count) {
        for (int i = 0; i < count; ++i) {
            Next();
        }
    }

private:
    uint32_t state_ = 1;
};
