// The headless audio device: a configurable sound output whose streams are consumed at their
// sample rates as the platform clock moves, recording what each consumed.
#include <algorithm>

#include "headless/headless.h"
#include "winmm/clock.h"

namespace headless {
namespace {

// The most recorded per stream; a long run keeps consuming but stops recording.
constexpr size_t kRecordLimit = size_t{64} << 20;
// Pulls are split so that the stream sees requests of ordinary size.
constexpr uint64_t kChunkMs = 100;
constexpr int kHighestRate = 192000;

int BlockAlign(const host::AudioFormat& format) {
    return format.channels * (format.bitsPerSample / 8);
}

bool ValidFormat(const host::AudioFormat& format) {
    return format.samplesPerSec > 0 && format.samplesPerSec <= kHighestRate &&
           (format.channels == 1 || format.channels == 2) &&
           (format.bitsPerSample == 8 || format.bitsPerSample == 16);
}

}  // namespace

host::AudioDeviceInfo HeadlessBackend::AudioDevice() {
    std::lock_guard<std::mutex> guard(audioLock_);
    return audioDevice_;
}

void HeadlessBackend::SetAudioDevice(const host::AudioDeviceInfo& device) {
    std::lock_guard<std::mutex> guard(audioLock_);
    audioDevice_ = device;
}

void HeadlessBackend::SetAudioOpenFails(bool fails) {
    std::lock_guard<std::mutex> guard(audioLock_);
    audioOpenFails_ = fails;
}

host::AudioStreamId HeadlessBackend::AudioOpen(const host::AudioFormat& format,
                                               host::AudioPull pull, void* user) {
    host::AudioStreamId id;
    {
        std::lock_guard<std::mutex> guard(audioLock_);
        if (!audioDevice_.present || audioOpenFails_ || !pull || !ValidFormat(format)) {
            return 0;
        }
        AudioStream stream;
        stream.record.id = id = host::AudioStreamId(audioStreams_.size() + 1);
        stream.record.format = format;
        stream.record.open = true;
        stream.pull = pull;
        stream.user = user;
        stream.last = hosted::clock::Now();
        audioStreams_.push_back(std::move(stream));
    }
    hosted::clock::SetListener(&HeadlessBackend::OnClock, this);
    return id;
}

void HeadlessBackend::AudioPause(host::AudioStreamId stream, bool paused) {
    std::lock_guard<std::mutex> guard(audioLock_);
    if (stream >= 1 && stream <= audioStreams_.size()) {
        audioStreams_[stream - 1].record.paused = paused;
    }
}

void HeadlessBackend::AudioClose(host::AudioStreamId stream) {
    bool anyOpen = false;
    {
        std::lock_guard<std::mutex> guard(audioLock_);
        if (stream < 1 || stream > audioStreams_.size()) {
            return;
        }
        AudioStream& s = audioStreams_[stream - 1];
        s.record.open = false;
        s.pull = nullptr;
        s.user = nullptr;
        for (const AudioStream& other : audioStreams_) {
            anyOpen = anyOpen || other.record.open;
        }
    }
    if (!anyOpen) {
        hosted::clock::SetListener(nullptr, nullptr);
    }
}

bool HeadlessBackend::AudioIsOpen() const {
    std::lock_guard<std::mutex> guard(audioLock_);
    return std::any_of(audioStreams_.begin(), audioStreams_.end(),
                       [](const AudioStream& s) { return s.record.open; });
}

std::vector<AudioStreamRecord> HeadlessBackend::AudioStreams() const {
    std::lock_guard<std::mutex> guard(audioLock_);
    std::vector<AudioStreamRecord> records;
    for (const AudioStream& s : audioStreams_) {
        records.push_back(s.record);
    }
    return records;
}

std::vector<uint8_t> HeadlessBackend::AudioPlayed() const {
    std::lock_guard<std::mutex> guard(audioLock_);
    return audioStreams_.empty() ? std::vector<uint8_t>() : audioStreams_.back().record.played;
}

void HeadlessBackend::OnClock(void* user, uint32_t now, bool jumped) {
    auto* backend = static_cast<HeadlessBackend*>(user);
    if (jumped) {
        // The clock was set, not run: no time passed for the device.
        std::lock_guard<std::mutex> guard(backend->audioLock_);
        for (AudioStream& s : backend->audioStreams_) {
            s.last = now;
        }
        return;
    }
    backend->PumpAudio(now);
}

void HeadlessBackend::PumpAudio(uint32_t now) {
    std::unique_lock<std::mutex> lock(audioLock_);
    for (size_t i = 0; i < audioStreams_.size(); ++i) {
        PumpStream(lock, i, now);
    }
}

// Pulls one stream's frames due up to `now`, in pieces of at most kChunkMs.
void HeadlessBackend::PumpStream(std::unique_lock<std::mutex>& lock, size_t index, uint32_t now) {
    AudioStream* s = &audioStreams_[index];
    if (!s->record.open) {
        return;
    }
    uint32_t delta = now - s->last;
    if (static_cast<int32_t>(delta) <= 0) {
        return;  // no time passed (or an older time arrived late)
    }
    s->last = now;
    if (s->record.paused) {
        return;
    }
    const int align = BlockAlign(s->record.format);
    const uint64_t rate = uint64_t(s->record.format.samplesPerSec);
    const uint64_t target = s->elapsedMs + delta;
    while (s->record.open && !s->record.paused && s->elapsedMs < target) {
        s->elapsedMs = std::min(target, s->elapsedMs + kChunkMs);
        uint64_t due = s->elapsedMs * rate / 1000;
        uint64_t frames = due - s->frames;
        if (frames == 0) {
            continue;
        }
        s->frames = due;
        std::vector<uint8_t> chunk(static_cast<size_t>(frames) * align);
        host::AudioPull pull = s->pull;
        void* user = s->user;
        // The stream runs without the lock: it may ask the device about its state, and a
        // stream opened meanwhile may move the table.
        lock.unlock();
        int sound = pull(user, chunk.data(), static_cast<int>(chunk.size()));
        lock.lock();
        s = &audioStreams_[index];
        size_t kept = static_cast<size_t>(std::clamp(sound, 0, static_cast<int>(chunk.size())));
        std::vector<uint8_t>& played = s->record.played;
        if (played.size() + kept <= kRecordLimit) {
            played.insert(played.end(), chunk.begin(), chunk.begin() + kept);
        }
    }
}

}  // namespace headless
