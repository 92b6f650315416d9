// PNG reading (libpng's row interface, to keep indices as stored) and writing (libpng's
// simplified interface).
#include "indexed_png.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>

namespace flc {

namespace {

// Moves palette indices between PNG files and IndexedImage. Reading has two layers: an outer
// function owns the file and the state, and an inner one makes the libpng calls under setjmp and
// reports failure by returning false, with the text left in the state. An error therefore crosses
// libpng's C code as a longjmp and becomes a PngError only after that code has been left. Writing
// needs no jump, because the simplified interface returns 0 and keeps its text in the png_image.
struct FileCloser {
    void operator()(FILE* f) const { std::fclose(f); }
};

// Everything the protected read fills in; it lives outside the setjmp frame.
struct ReadState {
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    int bitDepth = 0;
    int colorType = 0;
    int paletteSize = 0;
    png_color palette[256];
    std::vector<uint8_t> pixels;
    std::vector<png_bytep> rows;
    char message[200] = "";
};

// libpng does not allow its error handler to return, so this saves the text, cut to 199
// characters, and jumps back to the setjmp in ReadProtected.
void OnError(png_structp png, png_const_charp text) {
    auto* state = static_cast<ReadState*>(png_get_error_ptr(png));
    std::snprintf(state->message, sizeof state->message, "%s", text);
    png_longjmp(png, 1);
}

// An empty handler replaces libpng's default, which would print warnings to stderr; reading goes
// on either way.
void OnWarning(png_structp, png_const_charp) {}

// Reads the header, the palette and the rows. Returns false after a libpng error. No object
// with a destructor is created between setjmp and the end of the function.
bool ReadProtected(FILE* file, ReadState& s) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &s, OnError, OnWarning);
    if (png == nullptr) {
        return false;
    }
    png_infop info = png_create_info_struct(png);
    // A null info is tested first, so that path leaves before setjmp is armed. After a longjmp
    // control comes back here with a non-zero value; png and info have not changed since setjmp,
    // so their values still hold for the cleanup.
    if (info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_init_io(png, file);
    png_read_info(png, info);
    png_get_IHDR(png, info, &s.width, &s.height, &s.bitDepth, &s.colorType, nullptr, nullptr,
                 nullptr);
    png_colorp palette = nullptr;
    if (s.colorType == PNG_COLOR_TYPE_PALETTE &&
        png_get_PLTE(png, info, &palette, &s.paletteSize) != 0) {
        // The palette pointer refers to memory owned by info, so the entries are copied before
        // info is destroyed.
        std::memcpy(s.palette, palette, sizeof(png_color) * static_cast<size_t>(s.paletteSize));
    }
    // The size limit also keeps the casts to int in ReadIndexedPng lossless.
    if (s.colorType != PNG_COLOR_TYPE_PALETTE || s.width > 65535 || s.height > 65535) {
        std::snprintf(s.message, sizeof s.message, "not an indexed PNG of at most 65535 pixels");
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    // Packing spreads small pixels over one byte each without scaling them: a 4-bit byte 0x3A
    // becomes the indices 3 and 10. It must be requested before png_read_update_info, and the
    // buffer below counts on width bytes per row.
    if (s.bitDepth < 8) {
        png_set_packing(png);
    }
    png_read_update_info(png, info);
    s.pixels.resize(static_cast<size_t>(s.width) * s.height);
    s.rows.resize(s.height);
    for (png_uint_32 y = 0; y < s.height; ++y) {
        s.rows[y] = s.pixels.data() + static_cast<size_t>(y) * s.width;
    }
    png_read_image(png, s.rows.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

}  // namespace

IndexedPng ReadIndexedPng(const std::string& path) {
    std::unique_ptr<FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        throw PngError(path + ": cannot open");
    }
    auto state = std::make_unique<ReadState>();
    if (!ReadProtected(file.get(), *state)) {
        // The message is still empty when libpng could not allocate its structures, hence the
        // fallback text.
        throw PngError(path + ": " + (state->message[0] ? state->message : "unreadable PNG"));
    }
    IndexedPng result;
    result.image.width = static_cast<int>(state->width);
    result.image.height = static_cast<int>(state->height);
    result.image.pixels = std::move(state->pixels);
    result.paletteSize = state->paletteSize;
    for (int i = 0; i < state->paletteSize; ++i) {
        result.palette[i] = {state->palette[i].red, state->palette[i].green,
                             state->palette[i].blue};
    }
    return result;
}

void WriteIndexedPng(const std::string& path, const IndexedImage& image, const Palette& palette) {
    png_image out;
    // Fields not set below, such as the flags, have to be zero rather than leftover stack
    // contents.
    std::memset(&out, 0, sizeof out);
    out.version = PNG_IMAGE_VERSION;
    out.width = static_cast<png_uint_32>(image.width);
    out.height = static_cast<png_uint_32>(image.height);
    out.format = PNG_FORMAT_RGB_COLORMAP;
    out.colormap_entries = 256;
    std::vector<uint8_t> colormap;
    for (const Rgb& c : palette) {
        colormap.insert(colormap.end(), {c.r, c.g, c.b});
    }
    // With a colour-map format the stride counts one byte per pixel, so it equals the width; the 0
    // before the pixels asks for no 16-to-8-bit conversion.
    if (png_image_write_to_file(&out, path.c_str(), 0, image.pixels.data(), image.width,
                                colormap.data()) == 0) {
        throw PngError(path + ": " + out.message);
    }
}

void WriteRgbaPng(const std::string& path, int width, int height,
                  const std::vector<uint8_t>& rgba) {
    png_image out;
    std::memset(&out, 0, sizeof out);
    out.version = PNG_IMAGE_VERSION;
    out.width = static_cast<png_uint_32>(width);
    out.height = static_cast<png_uint_32>(height);
    out.format = PNG_FORMAT_RGBA;
    // The stride counts components, not pixels: a picture 2 pixels wide has a stride of 8.
    if (png_image_write_to_file(&out, path.c_str(), 0, rgba.data(), width * 4, nullptr) == 0) {
        throw PngError(path + ": " + out.message);
    }
}

}  // namespace flc
