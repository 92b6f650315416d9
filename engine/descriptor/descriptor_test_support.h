// Test support for the descriptor tests: a temporary working folder (descriptors name their
// pictures relative to it) with FLC pictures written into it,
// reading a keyword text from a memory block, and the reports shown.
#pragma once

#include <string>
#include <vector>

#include "engine/descriptor/image_frame_list.h"
#include "testing/flc_fixture.h"
#include "testing/reports.h"
#include "testing/temp_dir.h"

namespace descriptortest {

// The working folder for a test, with pictures written into it.
class InTempDir {
public:
    // An FLC of `count` frames of `width` x `height` (frame t filled with t + 1 and a marker
    // pixel at (t, 0) of index 200) written as `name`.
    void Flc(const std::string& name, int width, int height, int count, uint32_t delayMs = 40) {
        std::vector<flc::IndexedImage> frames;
        for (int t = 0; t < count; ++t) {
            frames.emplace_back(width, height, uint8_t(t + 1));
            frames.back().At(t % width, 0) = 200;
        }
        dir.Write(name, flcfix::Animation(frames, delayMs));
    }

    fixtures::WorkingTempDir dir;
};

// Runs `read` on a memory file of the text (the keyword reader writes into it).
template <class Read>
LONG ReadText(const std::string& text, Read read) {
    std::vector<char> block(text.begin(), text.end());
    mFile file;
    file.OpenMemory(block.data(), LONG(block.size()));
    const LONG result = read(&file);
    file.Close();
    return result;
}

using fixtures::TakeReports;

// The frames of a frame list in ring order.
inline std::vector<FrameRecord> Frames(const mImageFrameList& list) {
    std::vector<FrameRecord> out;
    const FrameRecord* r = list.frames;
    for (LONG i = 0; r && i < list.imageInfo->frameCount; ++i, r = r->next) {
        out.push_back(*r);
    }
    return out;
}

}  // namespace descriptortest
