// flicmake: encodes a sequence of 8-bit indexed PNG frames sharing one palette as an FLC.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "flic_maker.h"

namespace {

// Turns the command line into one MakeFlic call and writes the result to disk. The arguments are
// walked once, a repeated option overrides the earlier one, and other arguments become frames in
// the order given. The whole animation is encoded in memory before the output is opened, so a bad
// frame leaves an existing output file as it was. The exit status is 2 for bad usage, 1 for a
// failed encode or write, and 0 otherwise.
void PrintUsage(FILE* to) {
    std::fputs(
        "usage: flicmake [options] -o OUTPUT.flc FRAME.png...\n"
        "Encodes indexed PNG frames that share one palette as an FLC animation:\n"
        "frame 0 as a 256-colour palette and a run-length frame, later frames as word\n"
        "deltas, and a ring frame back to frame 0.\n"
        "  -o, --output FILE   the FLC to write (required)\n"
        "  -d, --delay MS      frame delay in milliseconds (default 50)\n"
        "      --no-ring       leave out the ring frame\n"
        "      --word-last     on odd widths, reach the last pixel with word packets where\n"
        "                      possible instead of the shorter last-byte word\n"
        "  -h, --help          show this text\n",
        to);
}

bool ParseDelay(const char* text, uint32_t& delay) {
    char* end = nullptr;
    const unsigned long value = std::strtoul(text, &end, 10);
    // An end equal to text means no digits were found, and "50ms" stops end at the "m". The minus
    // sign needs its own test because strtoul negates "-1" into its largest value, which passes
    // the range test where long has 32 bits.
    if (end == text || *end != '\0' || value > 0xFFFFFFFFul || text[0] == '-') {
        return false;
    }
    delay = static_cast<uint32_t>(value);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::string output;
    uint32_t delay = 50;
    flc::AnimationOptions options;
    std::vector<std::string> inputs;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // False for the last argument, so a trailing -o or -d falls through to the unknown-option
        // branch.
        const bool hasValue = i + 1 < argc;
        if (arg == "-h" || arg == "--help") {
            PrintUsage(stdout);
            return 0;
        } else if ((arg == "-o" || arg == "--output") && hasValue) {
            output = argv[++i];
        } else if ((arg == "-d" || arg == "--delay") && hasValue) {
            if (!ParseDelay(argv[++i], delay)) {
                std::fprintf(stderr, "flicmake: bad delay \"%s\"\n", argv[i]);
                return 2;
            }
        } else if (arg == "--no-ring") {
            options.ringFrame = false;
        } else if (arg == "--word-last") {
            options.delta.lastByteWords = false;
        } else if (!arg.empty() && arg[0] == '-' && arg != "-") {
            std::fprintf(stderr, "flicmake: unknown or incomplete option \"%s\"\n", arg.c_str());
            PrintUsage(stderr);
            return 2;
        } else {
            // A lone "-" and an empty argument also end up here and are taken as file names.
            inputs.push_back(arg);
        }
    }
    if (output.empty() || inputs.empty()) {
        PrintUsage(stderr);
        return 2;
    }
    try {
        const std::vector<uint8_t> flc = flicmake::MakeFlic(inputs, delay, options);
        std::ofstream out(output, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(flc.data()),
                  static_cast<std::streamsize>(flc.size()));
        // Closing flushes the buffered bytes, so the single test below covers a failed open, a
        // short write and a failed flush.
        out.close();
        if (!out) {
            std::fprintf(stderr, "flicmake: cannot write %s\n", output.c_str());
            return 1;
        }
        // The count is that of the input files; a ring frame is not included.
        std::printf("%s: %zu frames, %zu bytes\n", output.c_str(), inputs.size(), flc.size());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "flicmake: %s\n", e.what());
        return 1;
    }
    return 0;
}
