// Helpers of the FLIC codec tests: a codec on bytes held in memory, the message boxes shown,
// and files of whole-picture frames.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/flic/image_flic.h"
#include "headless/headless.h"
#include "testing/flc_fixture.h"

namespace flictest {

// A codec opened on a memory block that lives as long as it does.
struct FlicOn {
    explicit FlicOn(std::vector<uint8_t> data) : bytes(std::move(data)) {
        flic.OpenMemory(bytes.data(), LONG(bytes.size()));
    }
    std::vector<uint8_t> bytes;
    mImageFlic flic;
    flc::IndexedImage Picture() const { return flcfix::PictureOf(*flic.workInfo); }
};

// "title: text" of every message box shown so far.
inline std::vector<std::string> Boxes() {
    std::vector<std::string> boxes;
    for (const headless::MessageBoxRecord& box : headless::Current()->MessageBoxes()) {
        boxes.push_back(box.title + ": " + box.text);
    }
    return boxes;
}

// One BYTE_RUN chunk that sets the whole picture to `fill`.
inline flcfix::Chunk FillChunk(int width, int height, uint8_t fill) {
    return flcfix::Chunk{flc::kByteRun, flc::EncodeByteRun(flc::IndexedImage(width, height, fill))};
}

// A file whose frames each fill the picture with one index (frame 0 with the test palette),
// with a ring frame filling `ring` when given.
inline std::vector<uint8_t> FillFrames(const flc::FlcHeader& header,
                                       const std::vector<uint8_t>& fills,
                                       std::optional<uint8_t> ring = std::nullopt) {
    flc::FlcWriter writer(header);
    for (size_t i = 0; i < fills.size(); ++i) {
        writer.BeginFrame();
        if (i == 0) {
            writer.AddChunk(flc::kColor256, flc::EncodeColor256(flcfix::TestPalette()));
        }
        const flcfix::Chunk chunk = FillChunk(header.width, header.height, fills[i]);
        writer.AddChunk(chunk.type, chunk.payload);
        writer.EndFrame();
    }
    if (ring) {
        writer.BeginRingFrame();
        const flcfix::Chunk chunk = FillChunk(header.width, header.height, *ring);
        writer.AddChunk(chunk.type, chunk.payload);
        writer.EndFrame();
    }
    return writer.Finish();
}

// The index every pixel of the picture holds, or -1 when they differ.
inline int FillOf(const flc::IndexedImage& picture) {
    for (uint8_t p : picture.pixels) {
        if (p != picture.pixels.front()) {
            return -1;
        }
    }
    return picture.pixels.empty() ? -1 : picture.pixels.front();
}

}  // namespace flictest
