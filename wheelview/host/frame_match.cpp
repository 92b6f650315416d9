// wheelview_frame_match: whether a 320 x 200 PNG with a colour map (as DOSBox captures mode 13h)
// shows one of the 360 frames of a turn of the wheel, pixel for pixel in palette registers, with
// the ramp palette in its colour map. A capture taken while the program was drawing may hold
// the next frames in part (DOSBox may also keep rows it rendered a frame earlier); every pixel
// must then be that of frame k, k + 1 or k + 2.
//   wheelview_frame_match capture.png picture.rle     exit 0 when it matches, else 1
#include <png.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "wheelview/core/wheel.h"
#include "wheelview/host/machine.h"

namespace {

struct Capture {
    std::vector<uint8_t> pixels;  // palette registers, row after row
    std::vector<png_color> colours;
};

bool ReadCapture(const char* path, Capture& capture) {
    FILE* file = std::fopen(path, "rb");
    if (!file) {
        std::fprintf(stderr, "cannot open %s\n", path);
        return false;
    }
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    bool read = false;
    if (setjmp(png_jmpbuf(png)) == 0) {
        png_init_io(png, file);
        png_read_info(png, info);
        png_colorp palette = nullptr;
        int entries = 0;
        if (png_get_image_width(png, info) == kScreenWidth &&
            png_get_image_height(png, info) == kScreenHeight &&
            png_get_color_type(png, info) == PNG_COLOR_TYPE_PALETTE &&
            png_get_bit_depth(png, info) == 8 &&
            png_get_PLTE(png, info, &palette, &entries) == PNG_INFO_PLTE) {
            capture.colours.assign(palette, palette + entries);
            capture.pixels.resize(kScreenBytes);
            std::vector<png_bytep> rows(kScreenHeight);
            for (int y = 0; y < kScreenHeight; ++y) {
                rows[y] = capture.pixels.data() + y * kScreenWidth;
            }
            png_read_image(png, rows.data());
            read = true;
        } else {
            std::fprintf(stderr, "%s is not a 320 x 200 PNG with a colour map\n", path);
        }
    }
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(file);
    return read;
}

// The ramps of registers 1 to 252 in the capture's colour map, 6-bit levels widened to 8 bits.
bool PaletteMatches(const Capture& capture) {
    uint8_t table[kPaletteBytes];
    ComputePalette(table);
    for (int i = 0; i < kRamps * kRampShades; ++i) {
        const png_color& entry =
            capture.colours.size() > size_t(i + 1) ? capture.colours[i + 1] : png_color{0, 0, 0};
        const uint8_t* level = &table[i * 3];
        auto widen = [](uint8_t v) { return uint8_t(v << 2 | v >> 4); };
        if (entry.red != widen(level[0]) || entry.green != widen(level[1]) ||
            entry.blue != widen(level[2])) {
            std::fprintf(stderr, "colour map entry %d is not the ramp's\n", i + 1);
            return false;
        }
    }
    return true;
}

// The 360 frames of a turn, frame k drawn at rotation k, on a screen that mode 13h cleared.
std::vector<std::vector<uint8_t>> TurnFrames(const char* picture) {
    std::ifstream in(picture, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    Machine machine;
    machine.AddFile(kPictureName, bytes);
    std::vector<std::vector<uint8_t>> frames;
    Wheel wheel{};
    if (bytes.empty() || LoadWheel(wheel, kPictureName) != kLoadDone) {
        std::fprintf(stderr, "cannot read the picture %s\n", picture);
        return frames;
    }
    StartRotation(wheel);
    BuildColumnMap(wheel);
    for (int k = 0; k < kPictureColumns; ++k) {
        std::vector<uint8_t> frame(kScreenBytes, 0);
        wheel.angle = k * wheel.angleStep;
        DrawFrame(wheel, frame.data());
        frames.push_back(std::move(frame));
    }
    FreeWheel(wheel);
    return frames;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: wheelview_frame_match capture.png picture.rle\n");
        return 2;
    }
    Capture capture;
    if (!ReadCapture(argv[1], capture) || !PaletteMatches(capture)) {
        return 1;
    }
    std::vector<std::vector<uint8_t>> frames = TurnFrames(argv[2]);
    if (frames.empty()) {
        return 1;
    }
    for (int k = 0; k < kPictureColumns; ++k) {
        if (capture.pixels == frames[k]) {
            std::printf("the capture is frame %d\n", k);
            return 0;
        }
    }
    constexpr int kFramesInCapture = 3;
    for (int k = 0; k < kPictureColumns; ++k) {
        bool within = true;
        for (int i = 0; i < kScreenBytes && within; ++i) {
            within = false;
            for (int later = 0; later < kFramesInCapture && !within; ++later) {
                within = capture.pixels[i] == frames[(k + later) % kPictureColumns][i];
            }
        }
        if (within) {
            std::printf("the capture is frame %d, with the next frames drawn over part of it\n", k);
            return 0;
        }
    }
    std::fprintf(stderr, "the capture is none of the frames of a turn\n");
    return 1;
}
