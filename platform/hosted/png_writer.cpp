// PNG output through libpng.
#include "png_writer.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <vector>

namespace hosted {
namespace {

// libpng reports errors by longjmp; everything that must be released lives outside this frame.
bool WriteRows(FILE* file, const std::vector<png_bytep>& rows, int width, int height) {
    // The null handlers select libpng's defaults, which on an error jump to the point set below.
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) {
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    // A later libpng error comes back here with a nonzero value, and the structs are freed on this
    // path. png and info are not changed between setjmp and the jump, so their values still hold.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    // Header, image and end must be written in this order.
    png_write_info(png, info);
    png_write_image(png, const_cast<png_bytepp>(rows.data()));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

bool SavePng(const std::string& path, const uint32_t* pixels, int width, int height, int pitch) {
    if (!pixels || width <= 0 || height <= 0 || pitch < width) {
        return false;
    }
    // The cast makes the product a size_t; as an int it could overflow for a large picture.
    std::vector<png_byte> rgb(static_cast<size_t>(width) * height * 3);
    std::vector<png_bytep> rows(height);
    for (int y = 0; y < height; ++y) {
        const uint32_t* src = pixels + static_cast<size_t>(y) * pitch;
        png_bytep dst = rgb.data() + static_cast<size_t>(y) * width * 3;
        rows[y] = dst;
        for (int x = 0; x < width; ++x) {
            // The pixel 0x00FF8040 becomes the bytes 255, 128, 64.
            dst[3 * x] = static_cast<png_byte>(src[x] >> 16);
            dst[3 * x + 1] = static_cast<png_byte>(src[x] >> 8);
            dst[3 * x + 2] = static_cast<png_byte>(src[x]);
        }
    }
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        return false;
    }
    bool ok = WriteRows(file, rows, width, height);
    // fclose stands first so that the file is closed even after a failed write. Its own failure
    // counts too, since buffered data may not have reached the disk.
    ok = (std::fclose(file) == 0) && ok;
    // The file may be incomplete, so it is not left behind.
    if (!ok) {
        std::remove(path.c_str());
    }
    return ok;
}

}  // namespace hosted
