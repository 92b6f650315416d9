// Helpers of the AVI codec tests: a codec on bytes held in memory with a stage to draw on,
// the message boxes shown, and run-length movies in which frame i (i > 0) paints one pixel,
// (i, 0), with index i + 10 over a key frame of index 1, so that the picture tells which
// frames were decoded.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/avi/image_avi.h"
#include "headless/headless.h"
#include "testing/avi_writer.h"

namespace avitest {

constexpr int kWidth = 64;
constexpr int kHeight = 4;
constexpr BYTE kBackground = 1;
constexpr BYTE MarkOf(int frame) {
    return BYTE(frame + 10);
}

// A codec opened on a memory block that lives as long as it does, with a stage target.
struct AviOn {
    explicit AviOn(std::vector<uint8_t> data) : bytes(std::move(data)), stage(kWidth, kHeight, 8) {
        avi.OpenMemory(bytes.data(), LONG(bytes.size()));
        avi.SetTarget(&stage);
    }
    ~AviOn() { avi.SetTarget(nullptr); }
    // Pixel x of the top row of the decoded picture.
    BYTE Top(int x) const { return avi.frameSurface.info->topRow[x]; }
    // The frames whose marks the decoded picture shows.
    std::vector<int> Marks() const {
        std::vector<int> marks;
        for (int x = 1; x < kWidth; ++x) {
            if (Top(x) == MarkOf(x)) {
                marks.push_back(x);
            }
        }
        return marks;
    }
    std::vector<uint8_t> bytes;
    mImageAVI avi;
    mBitmap stage;
};

// "title: text" of every message box shown so far.
inline std::vector<std::string> Boxes() {
    std::vector<std::string> boxes;
    for (const headless::MessageBoxRecord& box : headless::Current()->MessageBoxes()) {
        boxes.push_back(box.title + ": " + box.text);
    }
    return boxes;
}

// The top-down picture after frame `frame` of a marker movie decoded in order.
inline std::vector<uint8_t> MarkerPicture(int frame) {
    std::vector<uint8_t> picture(size_t(kWidth) * kHeight, kBackground);
    for (int i = 1; i <= frame && i < kWidth; ++i) {
        picture[size_t(i)] = MarkOf(i);
    }
    return picture;
}

// The run-length data of frame i of a marker movie.
inline std::vector<uint8_t> MarkerFrame(int i) {
    const std::vector<uint8_t> picture = MarkerPicture(i);
    if (i == 0) {
        return fixtures::EncodeRle8(picture.data(), kWidth, kHeight);
    }
    const std::vector<uint8_t> previous = MarkerPicture(i - 1);
    return fixtures::EncodeRle8(picture.data(), kWidth, kHeight, previous.data());
}

// The video stream of a marker movie ("strf" with 256 colours).
inline fixtures::AviStream MarkerVideo(const std::string& handler = "MRLE", uint16_t priority = 0) {
    fixtures::AviStream video;
    video.handler = handler;
    video.priority = priority;
    video.format = fixtures::VideoFormat(kWidth, kHeight, 8, BI_RLE8, 256);
    return video;
}

inline fixtures::AviMain MarkerMain(uint32_t frames) {
    fixtures::AviMain main;
    main.totalFrames = frames;
    main.width = kWidth;
    main.height = kHeight;
    return main;
}

// A movie of `frames` marker frames whose index calls every `keyEvery`-th frame a key frame
// (frame 0 always), whether or not it repaints the picture.
inline std::vector<uint8_t> MarkerMovie(int frames, int keyEvery = 1000,
                                        bool fromFileStart = false) {
    fixtures::AviWriter writer(MarkerMain(uint32_t(frames)), {MarkerVideo()});
    for (int i = 0; i < frames; ++i) {
        writer.Chunk("00dc", MarkerFrame(i), i % keyEvery == 0);
    }
    return writer.Index(true, fromFileStart).Bytes();
}

}  // namespace avitest
