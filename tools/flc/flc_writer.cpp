// Chunk-level FLIC writer with back-patched header, frame and chunk fields.
#include "flc_writer.h"

#include <stdexcept>

namespace flc {

// Builds a FLIC file in memory, front to back, and fills in the fields that are known only later.
// The constructor writes a header with zeros for them, BeginFrame and EndFrame bracket the chunks
// of each frame, and Finish patches the header and hands over the bytes. Frame offsets gathered on
// the way give the frame count and the two frame offsets, and any header field the caller has set
// wins over the computed value.
FlcHeader FlcHeader::Flc(uint16_t width, uint16_t height, uint32_t speedMs) {
    FlcHeader h;
    h.width = width;
    h.height = height;
    h.speed = speedMs;
    return h;
}

FlcHeader FlcHeader::Fli(uint16_t width, uint16_t height, uint32_t speedJiffies) {
    FlcHeader h;
    h.magic = kMagicFli;
    h.width = width;
    h.height = height;
    h.flags = 0;
    h.speed = speedJiffies;
    // An explicit 0, unlike an unset offset, stops Finish from filling in the real position.
    h.frame1Offset = 0;
    h.frame2Offset = 0;
    return h;
}

FlcWriter::FlcWriter(const FlcHeader& header, WriterOptions options)
    : header_(header), options_(options) {
    WriteHeaderPlaceholders();
}

void FlcWriter::WriteHeaderPlaceholders() {
    out_.Le32(0).Le16(header_.magic).Le16(0);
    out_.Le16(header_.width).Le16(header_.height).Le16(header_.depth).Le16(header_.flags);
    out_.Le32(header_.speed);
    // Pads up to the full header size, counting from the buffer's start, so the buffer must be
    // empty on entry.
    out_.Fill(0, kFileHeaderSize - out_.Size());
}

void FlcWriter::BeginFrame(uint16_t type) {
    if (frameStart_) {
        throw std::logic_error("FlcWriter: BeginFrame inside a frame");
    }
    frameStart_ = out_.Size();
    frameChunks_ = 0;
    frameOffsets_.push_back(out_.Size());
    // Other types, such as a prefix, stay out of the count, so frame 1 is the first frame of the
    // normal type.
    if (type == kFrameType) {
        countedFrames_.push_back(out_.Size());
    }
    out_.Le32(0).Le16(type).Le16(0).Fill(0, 8);
}

void FlcWriter::BeginRingFrame() {
    BeginFrame(kFrameType);
    // Takes back the entry BeginFrame has just added; the frame stays in frameOffsets_.
    countedFrames_.pop_back();
    ringOffset_ = frameOffsets_.back();
}

void FlcWriter::AddChunk(uint16_t type, std::span<const uint8_t> payload,
                         std::optional<uint32_t> sizeField) {
    const bool pad = options_.padChunks && (payload.size() & 1) != 0;
    const uint32_t size = static_cast<uint32_t>(kChunkHeaderSize + payload.size() + (pad ? 1 : 0));
    // sizeField changes only the number written, not the bytes that follow it.
    out_.Le32(sizeField.value_or(size)).Le16(type).Append(payload);
    if (pad) {
        out_.U8(0);
    }
    ++frameChunks_;
}

void FlcWriter::AddRaw(std::span<const uint8_t> bytes) {
    // Does not raise frameChunks_, so a caller who adds whole chunks this way must give EndFrame
    // the count.
    out_.Append(bytes);
}

void FlcWriter::EndFrame(std::optional<uint32_t> sizeField, std::optional<uint16_t> chunkCount) {
    if (!frameStart_) {
        throw std::logic_error("FlcWriter: EndFrame outside a frame");
    }
    const size_t start = *frameStart_;
    // Must come before the size is patched, so that the pad counts in the frame: 25 bytes become
    // 26.
    if (options_.padFrames && ((out_.Size() - start) & 1) != 0) {
        out_.U8(0);
    }
    out_.Patch32(start, sizeField.value_or(static_cast<uint32_t>(out_.Size() - start)));
    // The chunk count follows the 4-byte size and the 2-byte type.
    out_.Patch16(start + 6, chunkCount.value_or(frameChunks_));
    frameStart_.reset();
}

std::vector<uint8_t> FlcWriter::Finish() {
    if (frameStart_) {
        EndFrame();
    }
    // Frame 2 is the frame that follows frame 1; in a one-frame file that is the ring frame.
    uint32_t frame1 = 0;
    uint32_t frame2 = 0;
    if (!countedFrames_.empty()) {
        frame1 = static_cast<uint32_t>(countedFrames_[0]);
    }
    if (countedFrames_.size() > 1) {
        frame2 = static_cast<uint32_t>(countedFrames_[1]);
    } else if (!countedFrames_.empty() && ringOffset_) {
        frame2 = static_cast<uint32_t>(*ringOffset_);
    }
    // Size() has to be read here, before Take() below empties the buffer into the result.
    out_.Patch32(kOffsetSize, header_.size.value_or(static_cast<uint32_t>(out_.Size())));
    out_.Patch16(kOffsetFrames,
                 header_.frames.value_or(static_cast<uint16_t>(countedFrames_.size())));
    out_.Patch32(kOffsetFrame1, header_.frame1Offset.value_or(frame1));
    out_.Patch32(kOffsetFrame2, header_.frame2Offset.value_or(frame2));
    std::vector<uint8_t> file = out_.Take();
    out_ = ByteBuffer();
    frameOffsets_.clear();
    countedFrames_.clear();
    ringOffset_.reset();
    return file;
}

}  // namespace flc
