// Writes the wheel viewer's picture file: make_wheel_picture <output file>.
#include <cstdio>
#include <vector>

#include "wheelview/picture/wheel_art.h"
#include "wheelview/picture/wheel_picture.h"

// The picture is painted and encoded in memory before the file is opened. Exits with 2 for wrong
// arguments and 1 when the file cannot be written.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output file>\n", argv[0]);
        return 2;
    }
    WheelPicture picture;
    PaintWheelArt(picture);
    std::vector<uint8_t> bytes = picture.Encode();
    FILE* file = std::fopen(argv[1], "wb");
    if (!file) {
        std::perror(argv[1]);
        return 1;
    }
    bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // fclose comes first in the test so that it runs even after a short write.
    if (std::fclose(file) != 0 || !written) {
        std::perror(argv[1]);
        return 1;
    }
    return 0;
}
