// imgdump (also built as flicdump): decodes a picture file through the engine's codec for its
// extension (FLI, FLC, CEL, BMP, PCX, DCX, AVI) on the headless host, stepping the frames as
// a sprite steps them (a FLIC: frame 0, each following frame, then the ring frame; a DCX: each
// page; an AVI: each video chunk that holds data, whatever the header's frame count), and
// writes every picture as a PNG file or, with --crc, prints one line per picture:
// its size as packed 24-bit RGB through the colour table in effect, top row first, and the
// CRC-32 of those bytes.
//
//     imgdump [--crc] [--memory] [--out DIR] FILE
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "flic_playback.h"
#include "headless/headless.h"
#include "image_playback.h"
#include "png_writer.h"

namespace {

struct Options {
    bool crc = false;
    bool memory = false;  // read the file into memory first, as resources are read
    std::string out = ".";
    std::string path;
};

const char* g_program = "imgdump";

int Usage() {
    std::fprintf(stderr, "usage: %s [--crc] [--memory] [--out DIR] FILE\n", g_program);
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
    if (argc > 0 && std::strstr(argv[0], "flicdump")) {
        g_program = "flicdump";
    }
    Options options;
    if (!ParseOptions(argc, argv, &options)) {
        return Usage();
    }
    const imgplay::CodecEntry* entry = imgplay::CodecFor(options.path);
    if (!entry) {
        std::fprintf(stderr, "%s: no codec reads %s\n", g_program, options.path.c_str());
        return 1;
    }
    headless::Install();
    std::vector<char> data;
    std::unique_ptr<mImageBitmap> codec = imgplay::OpenCodec(options.path, options.memory, &data);
    if (!codec) {
        std::fprintf(stderr, "%s: cannot read %s\n", g_program, options.path.c_str());
        return 1;
    }
    int index = 0;
    bool saved = true;
    const std::string stem = options.out + "/" + Stem(options.path);
    const bool played = entry->play(*codec, [&](const SurfaceInfo& picture) {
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
        std::fprintf(stderr, "%s: cannot write the pictures into %s\n", g_program,
                     options.out.c_str());
    }
    return played && saved ? 0 : 1;
}
