// wavplay: plays a WAV file through the engine's sound player on the machine's sound device,
// to hear that the device works. With --headless it plays on the headless host instead and
// prints the count and CRC-32 of the bytes that reached the device, as one oracle line.
//
//     wavplay FILE [--repeat N] [--volume L,R] [--headless]
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/audio/audio_wav.h"
#include "headless/headless.h"
#include "sdl2/sdl2.h"
#include "wav_playback.h"

namespace {

// Longer than any sound a headless run is asked to play: the simulated clock gets there fast.
constexpr DWORD kHeadlessLimitMs = 24u * 60 * 60 * 1000;
constexpr DWORD kForever = 0xFFFFFFFF;

struct Options {
    std::string path;
    long repeat = 1;
    bool volume = false;
    unsigned long left = 0;
    unsigned long right = 0;
    bool headless = false;
};

int Usage() {
    std::fprintf(stderr,
                 "usage: wavplay FILE [--repeat N] [--volume L,R] [--headless]\n"
                 "  N: passes, 0 repeats until interrupted; L, R: 0 to 65535\n");
    return 2;
}

bool ParseNumber(const char* text, unsigned long limit, unsigned long* value) {
    char* end = nullptr;
    *value = std::strtoul(text, &end, 0);
    return end != text && *value <= limit;
}

bool ParseVolume(const std::string& text, Options* options) {
    const size_t comma = text.find(',');
    if (comma == std::string::npos) {
        return false;
    }
    options->volume = true;
    return ParseNumber(text.substr(0, comma).c_str(), 0xFFFF, &options->left) &&
           ParseNumber(text.substr(comma + 1).c_str(), 0xFFFF, &options->right);
}

bool ParseOptions(int argc, char** argv, Options* options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        unsigned long repeat = 0;
        if (arg == "--repeat" && i + 1 < argc) {
            if (!ParseNumber(argv[++i], 0x7FFFFFFF, &repeat)) {
                return false;
            }
            options->repeat = long(repeat);
        } else if (arg == "--volume" && i + 1 < argc) {
            if (!ParseVolume(argv[++i], options)) {
                return false;
            }
        } else if (arg == "--headless") {
            options->headless = true;
        } else if (!arg.empty() && arg[0] != '-' && options->path.empty()) {
            options->path = arg;
        } else {
            return false;
        }
    }
    // A headless run has nobody to interrupt it.
    return !options->path.empty() && !(options->headless && options->repeat == 0);
}

bool InstallHost(bool headless) {
    if (headless) {
        headless::Install();
        return true;
    }
    setenv("SDL_VIDEODRIVER", "dummy", 0);  // no window is shown; sound needs no display
    return sdl2::Install();
}

int Play(const Options& options) {
    mAudioWAV player;
    if (player.streamInfo->deviceCount == 0) {
        std::fprintf(stderr, "wavplay: no sound device was found\n");
        return 1;
    }
    if (!player.Open(options.path.c_str())) {
        return 1;  // the engine has reported it
    }
    if (!player.ReadStreamHeader(0)) {
        std::fprintf(stderr, "wavplay: %s is not a PCM WAV file\n", options.path.c_str());
        return 1;
    }
    const StreamFormat& format = *player.streamFormat;
    std::fprintf(stderr, "wavplay: %s: %lu Hz, %lu-bit, %lu channel(s), %lu bytes, %lu ms\n",
                 options.path.c_str(), (unsigned long)format.rate, (unsigned long)format.bits,
                 (unsigned long)format.channels, (unsigned long)format.lengthBytes,
                 (unsigned long)format.lengthTime);
    if (options.volume && !player.SetVolume(DWORD(options.left), DWORD(options.right))) {
        std::fprintf(stderr, "wavplay: the device has no volume control\n");
    }
    if (!player.Play(0, LONG(options.repeat))) {
        std::fprintf(stderr, "wavplay: the sound device cannot play %s\n", options.path.c_str());
        return 1;
    }
    if (!wavplay::RunUntilEnd(player, options.headless ? kHeadlessLimitMs : kForever)) {
        std::fprintf(stderr, "wavplay: playback did not end\n");
        return 1;
    }
    if (options.headless) {
        std::printf("%s\n", wavplay::CrcLine(headless::Current()->AudioPlayed()).c_str());
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ParseOptions(argc, argv, &options)) {
        return Usage();
    }
    if (!InstallHost(options.headless)) {
        return 1;
    }
    int result = Play(options);
    if (!options.headless) {
        sdl2::Shutdown();
    }
    return result;
}
