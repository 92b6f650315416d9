// Chunk-level writer of FLIC files (FLC, magic 0xAF12, and FLI, magic 0xAF11).
//
// The caller spells out every frame and chunk; the writer lays out the 128-byte file header,
// the 16-byte frame headers and the 6-byte chunk headers and back-patches what is only known
// at the end: the file size, the frame count, the frame-1 and frame-2 offsets, each frame's
// size and chunk count. Every back-patched field can be forced to a given value instead, so
// that tests can build damaged files as easily as good ones.
//
//     flc::FlcWriter w(flc::FlcHeader::Flc(64, 48, 40));
//     w.BeginFrame();
//     w.AddChunk(flc::kColor256, palettePayload);
//     w.AddChunk(flc::kByteRun, runPayload);
//     w.EndFrame();
//     w.BeginRingFrame();   // not counted in the header's frame count
//     w.EndFrame();
//     std::vector<uint8_t> file = w.Finish();
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "byte_buffer.h"

namespace flc {

// Chunk types.
inline constexpr uint16_t kColor256 = 4;
inline constexpr uint16_t kDeltaFlc = 7;
inline constexpr uint16_t kColor64 = 11;
inline constexpr uint16_t kDeltaFli = 12;
inline constexpr uint16_t kBlack = 13;
inline constexpr uint16_t kByteRun = 15;
inline constexpr uint16_t kLiteral = 16;  // FLI_COPY
inline constexpr uint16_t kPstamp = 18;

// File and frame magic numbers.
inline constexpr uint16_t kMagicFli = 0xAF11;
inline constexpr uint16_t kMagicFlc = 0xAF12;
inline constexpr uint16_t kFrameType = 0xF1FA;
inline constexpr uint16_t kPrefixType = 0xF100;

inline constexpr size_t kFileHeaderSize = 128;
inline constexpr size_t kFrameHeaderSize = 16;
inline constexpr size_t kChunkHeaderSize = 6;

// Header byte offsets.
inline constexpr size_t kOffsetSize = 0;
inline constexpr size_t kOffsetMagic = 4;
inline constexpr size_t kOffsetFrames = 6;
inline constexpr size_t kOffsetWidth = 8;
inline constexpr size_t kOffsetHeight = 10;
inline constexpr size_t kOffsetDepth = 12;
inline constexpr size_t kOffsetFlags = 14;
inline constexpr size_t kOffsetSpeed = 16;
inline constexpr size_t kOffsetFrame1 = 80;
inline constexpr size_t kOffsetFrame2 = 84;

// The fields of the file header. Fields left empty are back-patched by Finish():
// size = total bytes, frames = frames of type 0xF1FA except the ring frame, frame1 = file
// offset of the first such frame, frame2 = offset of the frame after it (the ring frame in a
// one-frame file); 0 when there is no such frame.
struct FlcHeader {
    uint16_t magic = kMagicFlc;
    uint16_t width = 0;
    uint16_t height = 0;
    uint16_t depth = 8;
    uint16_t flags = 3;
    uint32_t speed = 0;  // FLC: milliseconds per frame; FLI: 1/70 s per frame
    std::optional<uint32_t> size;
    std::optional<uint16_t> frames;
    std::optional<uint32_t> frame1Offset;
    std::optional<uint32_t> frame2Offset;

    // An FLC header (magic 0xAF12, flags 3, speed in ms) with every count back-patched.
    static FlcHeader Flc(uint16_t width, uint16_t height, uint32_t speedMs);
    // An FLI header (magic 0xAF11, speed in 1/70 s) whose frame offsets stay 0, as FLI files
    // have them.
    static FlcHeader Fli(uint16_t width, uint16_t height, uint32_t speedJiffies);
};

struct WriterOptions {
    bool padChunks = false;  // pad odd chunks to even length, the pad counted in the chunk size
    bool padFrames = false;  // pad odd frames to even length, the pad counted only in the frame
};

class FlcWriter {
public:
    explicit FlcWriter(const FlcHeader& header, WriterOptions options = {});

    // Starts a frame header of the given type (0xF1FA for a frame, 0xF100 for a prefix).
    void BeginFrame(uint16_t type = kFrameType);
    // Starts the ring frame: a frame like any other that the header's frame count leaves out.
    void BeginRingFrame();
    // Writes a chunk: 6-byte header (size = 6 + payload, or sizeField when given) and payload.
    void AddChunk(uint16_t type, std::span<const uint8_t> payload,
                  std::optional<uint32_t> sizeField = std::nullopt);
    // Appends bytes as they stand (inside a frame they count in its size, not in a chunk).
    void AddRaw(std::span<const uint8_t> bytes);
    // Ends the frame: back-patches its size and chunk count unless forced.
    void EndFrame(std::optional<uint32_t> sizeField = std::nullopt,
                  std::optional<uint16_t> chunkCount = std::nullopt);

    // Back-patches the header and hands out the file. The writer is empty afterwards.
    std::vector<uint8_t> Finish();

    size_t Position() const { return out_.Size(); }
    // Offsets of the frames begun so far, in file order (ring and prefix frames included).
    const std::vector<size_t>& FrameOffsets() const { return frameOffsets_; }
    // The bytes written so far, for patching fields by hand before Finish().
    ByteBuffer& Buffer() { return out_; }

private:
    void WriteHeaderPlaceholders();

    FlcHeader header_;
    WriterOptions options_;
    ByteBuffer out_;
    std::vector<size_t> frameOffsets_;
    std::vector<size_t> countedFrames_;  // offsets of the 0xF1FA frames other than the ring
    std::optional<size_t> ringOffset_;
    std::optional<size_t> frameStart_;
    uint16_t frameChunks_ = 0;
};

}  // namespace flc
