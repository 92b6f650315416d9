// SaveScreenshot: the frame scaled and coloured through the DAC, written with libpng.
#include "wheelview/host/screenshot.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "wheelview/dos/dos.h"

namespace {

// A 6-bit DAC level as an 8-bit one, 63 becoming 255.
uint8_t Widen(uint8_t level) {
    return uint8_t(level << 2 | level >> 4);
}

// Nearest-pixel scaling by integer division: at width 960, x 0 to 2 give column 0 and x 959 gives
// 319. Since y stays below height and x below width, the rounded-down results stay inside the
// frame.
std::vector<uint8_t> ScaledRgb(const uint8_t* frame, const uint8_t* dac, int width, int height) {
    std::vector<uint8_t> rgb(size_t(width) * height * 3);
    uint8_t* out = rgb.data();
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = frame + (y * kScreenHeight / height) * kScreenWidth;
        for (int x = 0; x < width; ++x) {
            const uint8_t* entry = dac + row[x * kScreenWidth / width] * 3;
            *out++ = Widen(entry[0]);
            *out++ = Widen(entry[1]);
            *out++ = Widen(entry[2]);
        }
    }
    return rgb;
}

}  // namespace

bool SaveScreenshot(const std::string& path, const uint8_t* frame, const uint8_t* dac, int width,
                    int height, std::string& error) {
    std::vector<uint8_t> rgb = ScaledRgb(frame, dac, width, height);
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        error = path + ": " + std::strerror(errno);
        return false;
    }
    // With null handlers libpng uses its own, which report an error and jump to png_jmpbuf instead
    // of returning.
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // setjmp returns 0 here at first, and nonzero when a png_ call below fails and jumps back, so
    // one branch cleans up both cases. Testing info first keeps png_jmpbuf from a null png. rgb is
    // built before this point; an object with a destructor created after it would be skipped by
    // the jump.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, info ? &info : nullptr);
        std::fclose(file);
        error = path + ": the PNG could not be written";
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
        png_write_row(png, rgb.data() + size_t(y) * width * 3);
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Closing flushes what stdio still buffers, so a full disk may show only here.
    if (std::fclose(file) != 0) {
        error = path + ": " + std::strerror(errno);
        return false;
    }
    return true;
}
