// Checks a saver's screenshot: a PNG in which more than a few pixels are not black. Prints
// the share of coloured pixels; exits 0 when the picture shows something, 1 when it is black
// (or almost), 2 when it cannot be read.
#include <png.h>

#include <cstdint>
#include <cstdio>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s picture.png\n", argv[0]);
        return 2;
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, argv[1])) {
        std::fprintf(stderr, "%s: %s\n", argv[1], image.message);
        return 2;
    }
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
        std::fprintf(stderr, "%s: %s\n", argv[1], image.message);
        return 2;
    }
    const size_t count = size_t{image.width} * image.height;
    size_t coloured = 0;
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* p = &pixels[i * 3];
        coloured += (p[0] | p[1] | p[2]) != 0;
    }
    const double share = count > 0 ? double(coloured) / double(count) : 0.0;
    std::printf("%s: %ux%u, %.2f%% of the pixels coloured\n", argv[1], image.width, image.height,
                share * 100.0);
    return share > 0.005 ? 0 : 1;
}
