// The headless audio device: it consumes its stream at the sample rate as the platform clock
// moves, and records what it consumed.
#include <algorithm>

#include "headless/headless.h"
#include "winmm/clock.h"

namespace headless {
namespace {

// The most recorded; a long run keeps consuming but stops recording.
constexpr size_t kRecordLimit = size_t{64} << 20;
// Pulls are split so that the stream sees requests of ordinary size.
constexpr uint64_t kChunkMs = 100;

int BlockAlign(const host::AudioFormat& format) {
    return format.channels * (format.bitsPerSample / 8);
}

}  // namespace

bool HeadlessBackend::AudioOpen(const host::AudioFormat& format, host::AudioPull pull, void* user) {
    bool validFormat = format.samplesPerSec > 0 && format.samplesPerSec <= 192000 &&
                       (format.channels == 1 || format.channels == 2) &&
                       (format.bitsPerSample == 8 || format.bitsPerSample == 16);
    {
        std::lock_guard<std::mutex> guard(audioLock_);
        if (audioOpen_ || !pull || !validFormat) {
            return false;
        }
        audioOpen_ = true;
        audioPaused_ = false;
        audioFormat_ = format;
        audioPull_ = pull;
        audioUser_ = user;
        audioLast_ = hosted::clock::Now();
        audioElapsedMs_ = 0;
        audioFrames_ = 0;
        audioPlayed_.clear();
    }
    hosted::clock::SetListener(&HeadlessBackend::OnClock, this);
    return true;
}

void HeadlessBackend::AudioPause(bool paused) {
    std::lock_guard<std::mutex> guard(audioLock_);
    audioPaused_ = paused;
}

void HeadlessBackend::AudioClose() {
    bool wasOpen;
    {
        std::lock_guard<std::mutex> guard(audioLock_);
        wasOpen = audioOpen_;
        audioOpen_ = false;
        audioPull_ = nullptr;
        audioUser_ = nullptr;
    }
    if (wasOpen) {
        hosted::clock::SetListener(nullptr, nullptr);
    }
}

bool HeadlessBackend::AudioIsOpen() const {
    std::lock_guard<std::mutex> guard(audioLock_);
    return audioOpen_;
}

bool HeadlessBackend::AudioIsPaused() const {
    std::lock_guard<std::mutex> guard(audioLock_);
    return audioPaused_;
}

host::AudioFormat HeadlessBackend::AudioStreamFormat() const {
    std::lock_guard<std::mutex> guard(audioLock_);
    return audioFormat_;
}

std::vector<uint8_t> HeadlessBackend::AudioPlayed() const {
    std::lock_guard<std::mutex> guard(audioLock_);
    return audioPlayed_;
}

void HeadlessBackend::OnClock(void* user, uint32_t now, bool jumped) {
    auto* backend = static_cast<HeadlessBackend*>(user);
    if (jumped) {
        // The clock was set, not run: no time passed for the device.
        std::lock_guard<std::mutex> guard(backend->audioLock_);
        backend->audioLast_ = now;
        return;
    }
    backend->PumpAudio(now);
}

void HeadlessBackend::PumpAudio(uint32_t now) {
    std::unique_lock<std::mutex> lock(audioLock_);
    if (!audioOpen_) {
        return;
    }
    uint32_t delta = now - audioLast_;
    if (static_cast<int32_t>(delta) <= 0) {
        return;  // no time passed (or an older time arrived late)
    }
    audioLast_ = now;
    if (audioPaused_) {
        return;
    }
    const int align = BlockAlign(audioFormat_);
    uint64_t target = audioElapsedMs_ + delta;
    while (audioOpen_ && audioElapsedMs_ < target) {
        audioElapsedMs_ = std::min(target, audioElapsedMs_ + kChunkMs);
        uint64_t due = audioElapsedMs_ * static_cast<uint64_t>(audioFormat_.samplesPerSec) / 1000;
        uint64_t frames = due - audioFrames_;
        if (frames == 0) {
            continue;
        }
        audioFrames_ = due;
        std::vector<uint8_t> chunk(static_cast<size_t>(frames) * align);
        host::AudioPull pull = audioPull_;
        void* user = audioUser_;
        // The stream runs without the lock: it may ask the device about its state.
        lock.unlock();
        pull(user, chunk.data(), static_cast<int>(chunk.size()));
        lock.lock();
        if (audioPlayed_.size() + chunk.size() <= kRecordLimit) {
            audioPlayed_.insert(audioPlayed_.end(), chunk.begin(), chunk.end());
        }
    }
}

}  // namespace headless
