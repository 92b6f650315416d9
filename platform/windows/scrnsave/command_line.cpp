// Parsing the Windows savers' command line.
#include "platform/windows/scrnsave/command_line.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace winsaver {
namespace {

// A window handle written in decimal (as the Display control panel passes it) or in hex with
// "0x"; false for anything else.
bool ParseHandle(const char* text, uintptr_t* handle) {
    if (text == nullptr || *text == '\0') {
        return false;
    }
    char* end = nullptr;
    // Base 0 lets the prefix pick the radix: "0x1A4" gives 420, while "1A4" is read as decimal,
    // stops at the A and fails the test of `end` below.
    const unsigned long long value = std::strtoull(text, &end, 0);
    // Zero is refused because a handle of 0 stands for none in CommandLine.
    if (*end != '\0' || value == 0) {
        return false;
    }
    *handle = static_cast<uintptr_t>(value);
    return true;
}

bool ParseCount(const char* text, int* value) {
    // strtol would skip leading blanks and accept a sign, so the first character must already be a
    // digit; an empty string fails here too.
    if (text == nullptr || !std::isdigit(static_cast<unsigned char>(*text))) {
        return false;
    }
    char* end = nullptr;
    const long n = std::strtol(text, &end, 10);
    // The upper bound fits an int, so the cast below loses nothing. A number too large for long
    // comes back as LONG_MAX, which is above the bound and fails as well.
    if (*end != '\0' || n <= 0 || n > 100000000) {
        return false;
    }
    *value = static_cast<int>(n);
    return true;
}

// One long option with its value (argv[*i + 1]); false when it is not understood.
bool ParseOption(int argc, const char* const* argv, int* i, CommandLine* line,
                 std::string* error) {
    const char* name = argv[*i];
    if (std::strcmp(name, "--headless") == 0) {
        line->headless = true;
        return true;
    }
    // Null when the option is the last argument, so it has to be tested before the text is read.
    const char* value = *i + 1 < argc ? argv[*i + 1] : nullptr;
    bool ok = false;
    if (std::strcmp(name, "--frames") == 0) {
        ok = ParseCount(value, &line->frames);
    } else if (std::strcmp(name, "--screenshot") == 0) {
        ok = value != nullptr && *value != '\0';
        line->screenshot = ok ? value : "";
    } else if (std::strcmp(name, "--seed") == 0) {
        char* end = nullptr;
        line->seed = value ? static_cast<unsigned>(std::strtoul(value, &end, 10)) : 0;
        // `end` is set only when there was a value, so the null test comes first. A seed of 0 is
        // valid; only seedGiven tells it from no seed.
        ok = line->seedGiven = value != nullptr && *value != '\0' && *end == '\0';
    } else if (std::strcmp(name, "--speed") == 0 || std::strcmp(name, "--count1") == 0 ||
               std::strcmp(name, "--count2") == 0) {
        // Index 2 is the first letter after the dashes and index 7 the digit: "--speed" gives 0,
        // "--count1" gives 1 and "--count2" gives 2.
        const int which = name[2] == 's' ? 0 : name[7] == '1' ? 1 : 2;
        char* end = nullptr;
        const long n = value ? std::strtol(value, &end, 10) : 0;
        ok = value != nullptr && *value != '\0' && *end == '\0' && n >= 0 && n <= 1000000;
        line->setting[which] = n;
        line->settingGiven[which] = ok;
    } else if (std::strcmp(name, "--size") == 0) {
        int w = 0, h = 0;
        char extra = 0;
        // The %c catches trailing text: "800x600" fills two fields and passes, "800x600a" fills
        // three and fails.
        ok = value != nullptr && std::sscanf(value, "%dx%d%c", &w, &h, &extra) == 2 && w > 0 &&
             h > 0 && w <= 16384 && h <= 16384;
        line->width = ok ? w : line->width;
        line->height = ok ? h : line->height;
    } else {
        *error = std::string("unknown option ") + name;
        return false;
    }
    if (!ok) {
        *error = std::string("bad value for ") + name;
        return false;
    }
    ++*i;
    return true;
}

}  // namespace

// Fills `line` as it goes, so after a failure it holds what was read up to then. With no arguments
// the mode stays Configure.
bool ParseCommandLine(int argc, const char* const* argv, CommandLine* line, std::string* error) {
    bool modeGiven = false;
    for (int i = 0; i < argc; ++i) {
        const char* arg = argv[i];
        // Comes before the mode argument, whose optional single dash would turn "--size" into an
        // unknown letter.
        if (std::strncmp(arg, "--", 2) == 0) {
            if (!ParseOption(argc, argv, &i, line, error)) {
                return false;
            }
            continue;
        }
        if (modeGiven) {
            *error = std::string("unexpected argument ") + arg;
            return false;
        }
        modeGiven = true;
        const char* word = (*arg == '/' || *arg == '-') ? arg + 1 : arg;
        const char letter = static_cast<char>(std::tolower(static_cast<unsigned char>(*word)));
        // For an empty word `rest` stays on the terminator instead of stepping past it; the letter
        // is then 0 and reaches the default case.
        const char* rest = word[0] != '\0' ? word + 1 : word;
        switch (letter) {
            case 's':
                line->mode = Mode::Run;
                break;
            case 'a':
                line->mode = Mode::Password;
                break;
            case 'c':
                line->mode = Mode::Configure;
                if (*rest == ':') {
                    // A bad handle is no error here: ownerGiven stays false and RunSettings picks
                    // the owner itself.
                    line->ownerGiven = ParseHandle(rest + 1, &line->handle);
                }
                break;
            case 'p':
                line->mode = Mode::Preview;
                if (*rest == ':') {
                    if (!ParseHandle(rest + 1, &line->handle)) {
                        *error = "the preview needs a window handle";
                        return false;
                    }
                } else if (i + 1 < argc && ParseHandle(argv[i + 1], &line->handle)) {
                    // Consumes the separate handle of "/p 1234", which the next turn would
                    // otherwise report as unexpected.
                    ++i;
                } else {
                    *error = "the preview needs a window handle";
                    return false;
                }
                break;
            default:
                *error = std::string("unknown argument ") + arg;
                return false;
        }
        if (letter != 'c' && letter != 'p' && *rest != '\0') {
            *error = std::string("unknown argument ") + arg;
            return false;
        }
    }
    // Checked after the loop, so --frames may stand before or after --headless.
    if (line->headless && line->frames == 0) {
        *error = "--headless needs --frames N";
        return false;
    }
    return true;
}

}  // namespace winsaver
