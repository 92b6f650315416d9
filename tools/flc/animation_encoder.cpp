// Whole-animation FLC encoder.
#include "animation_encoder.h"

#include <stdexcept>

#include "chunk_encoder.h"

namespace flc {

namespace {

// Turns a checked list of pictures into one FLC byte stream. The first picture is written whole
// after the palette, and each later one as its difference from the picture before, so frames must
// go to the writer in order. The checks run first because the header code narrows the sizes to 16
// bits.
void CheckFrames(std::span<const IndexedImage> frames) {
    if (frames.empty()) {
        throw std::invalid_argument("EncodeAnimation: no frames");
    }
    const IndexedImage& first = frames.front();
    if (first.width <= 0 || first.height <= 0 || first.width > 0xFFFF || first.height > 0xFFFF) {
        throw std::invalid_argument("EncodeAnimation: bad frame size");
    }
    if (frames.size() > 0xFFFF) {
        throw std::invalid_argument("EncodeAnimation: too many frames");
    }
    for (const IndexedImage& f : frames) {
        if (f.width != first.width || f.height != first.height ||
            f.pixels.size() != static_cast<size_t>(f.width) * static_cast<size_t>(f.height)) {
            throw std::invalid_argument("EncodeAnimation: frames of different sizes");
        }
    }
}

// Expects the caller to have opened the frame, and closes it here. Equal pictures give no delta,
// but the frame is still ended without a chunk, so it keeps its place in the sequence.
void WriteDeltaFrame(FlcWriter& writer, const IndexedImage& from, const IndexedImage& to,
                     const DeltaOptions& options) {
    if (auto delta = EncodeDeltaFlc(from, to, options)) {
        writer.AddChunk(kDeltaFlc, *delta);
    }
    writer.EndFrame();
}

}  // namespace

std::vector<uint8_t> EncodeAnimation(std::span<const IndexedImage> frames, const Palette& palette,
                                     uint32_t delayMs, const AnimationOptions& options) {
    CheckFrames(frames);
    const IndexedImage& first = frames.front();
    FlcWriter writer(FlcHeader::Flc(static_cast<uint16_t>(first.width),
                                    static_cast<uint16_t>(first.height), delayMs),
                     options.writer);
    writer.BeginFrame();
    writer.AddChunk(kColor256, EncodeColor256(palette));
    writer.AddChunk(kByteRun, EncodeByteRun(first));
    writer.EndFrame();
    for (size_t i = 1; i < frames.size(); ++i) {
        writer.BeginFrame();
        WriteDeltaFrame(writer, frames[i - 1], frames[i], options.delta);
    }
    // With a single frame, back() and first are the same picture, so the ring frame has no chunk.
    if (options.ringFrame) {
        writer.BeginRingFrame();
        WriteDeltaFrame(writer, frames.back(), first, options.delta);
    }
    return writer.Finish();
}

}  // namespace flc
