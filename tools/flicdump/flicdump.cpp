// flicdump: decodes a FLI or FLC file through the engine's FLIC codec the way a sprite plays
// it (frame 0, each following frame, then the ring frame) on the headless host, and writes
// every decoded picture as a PNG file or, with --crc, prints one line per picture: its size
// as packed 24-bit RGB and the CRC-32 of those bytes.
//
//     flicdump [--crc] [--memory] [--out DIR] FILE
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "flic_playback.h"
#include "headless/headless.h"
#include "png_writer.h"

namespace {

struct Options {
    bool crc = false;
    bool memory = false;  // read the file into memory first, as resources are read
    std::string out = ".";
    std::string path;
};

int Usage() {
    std::fprintf(stderr, "usage: flicdump [--crc] [--memory] [--out DIR] FILE\n");
    return 2;
}

bool ParseOptions(int argc, char** argv, Options* options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--crc") {
            options->crc = true;
        } else if (arg == "--memory") {
            options->memory = true;
        } else if (arg == "--out" && i + 1 < argc) {
            options->out = argv[++i];
        } else if (!arg.empty() && arg[0] != '-' && options->path.empty()) {
            options->path = arg;
        } else {
            return false;
        }
    }
    return !options->path.empty();
}

std::string Stem(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t dot = name.find_last_of('.');
    return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

bool SavePicture(const SurfaceInfo& picture, const std::string& path) {
    const std::vector<uint8_t> rgb = flicplay::PackedRgb(picture);
    std::vector<uint32_t> pixels(rgb.size() / 3);
    for (size_t i = 0; i < pixels.size(); ++i) {
        pixels[i] = uint32_t(rgb[3 * i]) << 16 | uint32_t(rgb[3 * i + 1]) << 8 | rgb[3 * i + 2];
    }
    return hosted::SavePng(path, pixels.data(), picture.width, picture.height, picture.width);
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ParseOptions(argc, argv, &options)) {
        return Usage();
    }
    headless::Install();
    std::vector<char> data;
    mImageFlic flic;
    if (options.memory) {
        std::ifstream in(options.path, std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "flicdump: cannot read %s\n", options.path.c_str());
            return 1;
        }
        data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        flic.OpenMemory(data.data(), LONG(data.size()));
    } else if (!flic.Open(options.path.c_str(), 0)) {
        return 1;
    }
    int index = 0;
    bool saved = true;
    const std::string stem = options.out + "/" + Stem(options.path);
    const bool played = flicplay::PlayLikeSprite(flic, [&](const SurfaceInfo& picture) {
        if (options.crc) {
            std::printf("%s\n", flicplay::CrcLine(picture).c_str());
        } else {
            char suffix[16];
            std::snprintf(suffix, sizeof suffix, "-%03d.png", index);
            saved = SavePicture(picture, stem + suffix) && saved;
        }
        ++index;
    });
    if (!saved) {
        std::fprintf(stderr, "flicdump: cannot write the pictures into %s\n", options.out.c_str());
    }
    return played && saved ? 0 : 1;
}
