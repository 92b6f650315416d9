// Parsing the screen saver's command line.
#include "command_line.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string_view>

namespace scrnsave {
namespace {

constexpr int kMaxScreenSide = 16384;

// A window handle: decimal, or hexadecimal with 0x as X window ids are usually written.
bool ParseHandle(std::string_view text, uint64_t* handle) {
    if (text.empty() || text.front() == '-' || text.front() == '+')
        return false;
    std::string copy(text);
    char* end = nullptr;
    errno = 0;
    unsigned long long value = std::strtoull(copy.c_str(), &end, 0);
    if (errno != 0 || *end != '\0')
        return false;
    *handle = value;
    return true;
}

bool ParseNumber(std::string_view text, long long low, long long high, long long* number) {
    if (text.empty() || text.front() == '+' || text.front() == ' ')
        return false;
    std::string copy(text);
    char* end = nullptr;
    errno = 0;
    long long value = std::strtoll(copy.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || value < low || value > high)
        return false;
    *number = value;
    return true;
}

bool ParseSize(std::string_view text, int* width, int* height) {
    size_t x = text.find_first_of("xX");
    long long w = 0;
    long long h = 0;
    if (x == std::string_view::npos || !ParseNumber(text.substr(0, x), 1, kMaxScreenSide, &w) ||
        !ParseNumber(text.substr(x + 1), 1, kMaxScreenSide, &h)) {
        return false;
    }
    *width = static_cast<int>(w);
    *height = static_cast<int>(h);
    return true;
}

class Parser {
public:
    Parser(int argc, const char* const* argv, CommandLine* line, std::string* error)
        : argc_(argc), argv_(argv), line_(line), error_(error) {}

    bool Run(const char* embeddedWindow);

private:
    bool Fail(const std::string& reason) {
        *error_ = reason;
        return false;
    }
    bool LongOption(std::string_view arg);
    bool TakeValue(std::string_view name, std::string_view inlineValue, bool hasInline,
                   std::string_view* value);
    bool Standard(std::string_view arg);
    bool Check();

    int argc_;
    const char* const* argv_;
    CommandLine* line_;
    std::string* error_;
    int next_ = 1;
    bool standardSeen_ = false;
    bool help_ = false;
};

bool Parser::Run(const char* embeddedWindow) {
    while (next_ < argc_) {
        std::string_view arg = argv_[next_++];
        bool isLong = arg.substr(0, 2) == "--" || arg == "-h" || arg == "/?" ||
                      arg.substr(0, 10) == "-window-id";
        if (isLong) {
            if (!LongOption(arg))
                return false;
        } else if (standardSeen_) {
            return Fail("unexpected argument \"" + std::string(arg) + "\"");
        } else if (!Standard(arg)) {
            return false;
        }
    }
    if (!standardSeen_ && line_->mode == SaverMode::Configure && embeddedWindow != nullptr &&
        embeddedWindow[0] != '\0') {
        if (!ParseHandle(embeddedWindow, &line_->handle) || line_->handle == 0) {
            return Fail("XSCREENSAVER_WINDOW is not a window id: " + std::string(embeddedWindow));
        }
        line_->mode = SaverMode::Embedded;
    }
    if (help_) {
        line_->mode = SaverMode::Help;
        return true;
    }
    return Check();
}

bool Parser::TakeValue(std::string_view name, std::string_view inlineValue, bool hasInline,
                       std::string_view* value) {
    if (hasInline) {
        *value = inlineValue;
        return true;
    }
    if (next_ >= argc_)
        return Fail(std::string(name) + " needs a value");
    *value = argv_[next_++];
    return true;
}

bool Parser::LongOption(std::string_view arg) {
    std::string_view name = arg;
    std::string_view inlineValue;
    size_t equals = arg.find('=');
    bool hasInline = equals != std::string_view::npos;
    if (hasInline) {
        name = arg.substr(0, equals);
        inlineValue = arg.substr(equals + 1);
    }
    auto flag = [&](bool* target) {
        if (hasInline)
            return Fail(std::string(name) + " takes no value");
        *target = true;
        return true;
    };
    std::string_view value;
    long long number = 0;
    if (name == "--help" || name == "-h" || name == "/?") {
        help_ = true;  // wins over everything else on the line
        return true;
    }
    if (name == "--window")
        return flag(&line_->window);
    if (name == "--headless")
        return flag(&line_->headless);
    if (name == "--frames") {
        if (!TakeValue(name, inlineValue, hasInline, &value))
            return false;
        if (!ParseNumber(value, 1, INT_MAX, &number)) {
            return Fail("--frames needs a positive number, not \"" + std::string(value) + "\"");
        }
        line_->frames = static_cast<int>(number);
        return true;
    }
    if (name == "--screenshot") {
        if (!TakeValue(name, inlineValue, hasInline, &value))
            return false;
        if (value.empty())
            return Fail("--screenshot needs a file name");
        line_->screenshot = value;
        return true;
    }
    if (name == "--size") {
        if (!TakeValue(name, inlineValue, hasInline, &value))
            return false;
        if (!ParseSize(value, &line_->width, &line_->height)) {
            return Fail("--size needs WIDTHxHEIGHT, for example 1024x768, not \"" +
                        std::string(value) + "\"");
        }
        line_->sizeGiven = true;
        return true;
    }
    if (name == "--seed") {
        if (!TakeValue(name, inlineValue, hasInline, &value))
            return false;
        if (!ParseNumber(value, 0, UINT_MAX, &number)) {
            return Fail("--seed needs a number from 0 to " + std::to_string(UINT_MAX));
        }
        line_->seed = static_cast<unsigned>(number);
        line_->seedGiven = true;
        return true;
    }
    if (name == "--display") {
        if (!TakeValue(name, inlineValue, hasInline, &value))
            return false;
        if (value == "truecolor") {
            line_->profile = host::DisplayProfile::TrueColor;
        } else if (value == "palette") {
            line_->profile = host::DisplayProfile::Palette;
        } else {
            return Fail("--display is truecolor or palette, not \"" + std::string(value) + "\"");
        }
        return true;
    }
    if (name == "-window-id" || name == "--window-id") {
        if (!TakeValue(name, inlineValue, hasInline, &value))
            return false;
        if (standardSeen_)
            return Fail("-window-id cannot be combined with \"s\", \"p\", \"c\" or \"a\"");
        if (!ParseHandle(value, &line_->handle) || line_->handle == 0) {
            return Fail("-window-id needs a window id, not \"" + std::string(value) + "\"");
        }
        line_->mode = SaverMode::Embedded;
        standardSeen_ = true;
        return true;
    }
    return Fail("unknown option \"" + std::string(arg) + "\"");
}

bool Parser::Standard(std::string_view arg) {
    std::string_view word = arg;
    if (!word.empty() && (word.front() == '/' || word.front() == '-'))
        word.remove_prefix(1);
    if (word.empty())
        return Fail("unknown argument \"" + std::string(arg) + "\"");
    char letter = static_cast<char>(word.front() | 0x20);  // either case
    std::string_view rest = word.substr(1);
    if (letter != 's' && letter != 'p' && letter != 'c' && letter != 'a') {
        return Fail("unknown argument \"" + std::string(arg) + "\"");
    }
    standardSeen_ = true;
    line_->mode = letter == 's'   ? SaverMode::Run
                  : letter == 'p' ? SaverMode::Preview
                  : letter == 'c' ? SaverMode::Configure
                                  : SaverMode::Password;
    if (letter == 'c')
        line_->owner = DialogOwner::Foreground;
    if (!rest.empty() && rest.front() == ':')
        rest.remove_prefix(1);
    if (letter == 's') {
        return rest.empty() ? true : Fail("unknown argument \"" + std::string(arg) + "\"");
    }
    // The handle: attached ("/p:1234"), or as the next argument ("/p 1234"); it may be absent.
    if (rest.empty() && next_ < argc_ && ParseHandle(argv_[next_], &line_->handle)) {
        ++next_;
    } else if (!rest.empty() && !ParseHandle(rest, &line_->handle)) {
        return Fail("not a window handle: \"" + std::string(rest) + "\"");
    }
    if (letter == 'c' && line_->handle != 0)
        line_->owner = DialogOwner::Handle;
    return true;
}

bool Parser::Check() {
    if (line_->sizeGiven && !line_->headless && !line_->window) {
        return Fail("--size applies to --headless and --window runs");
    }
    return true;
}

}  // namespace

bool ParseCommandLine(int argc, const char* const* argv, const char* embeddedWindow,
                      CommandLine* line, std::string* error) {
    *line = CommandLine();
    error->clear();
    return Parser(argc, argv, line, error).Run(embeddedWindow);
}

std::string UsageText(const std::string& name) {
    return "Usage: " + name +
           " [options] [s | p <window> | c | a]\n"
           "  s                  run the screen saver, covering the screen\n"
           "  p <window>         show the preview inside a window (an X window id);\n"
           "                     without one, in a small window of its own\n"
           "  c                  show the settings (the same as no argument)\n"
           "  a                  change the password (screen savers have none on Linux)\n"
           "  Each may be written with \"/\" or \"-\": /s, -p 1234, /c:1234, /p:0x1a00003.\n"
           "Options:\n"
           "  --window           run \"s\" in an ordinary window instead of covering the screen\n"
           "  --headless         run without a display, on a simulated clock\n"
           "  --frames N         stop after N frames of the running saver\n"
           "  --screenshot FILE  save what the saver window shows at the end as a PNG picture\n"
           "  --size WxH         screen size of a --headless run (default 1024x768), or the\n"
           "                     size of the --window window\n"
           "  --seed N           fix the random seed instead of taking it from the time\n"
           "  --display PROFILE  truecolor (default) or palette (256 colours)\n"
           "  -window-id ID      draw into an existing window, as a screen-saver daemon's\n"
           "                     hack (also $XSCREENSAVER_WINDOW when no argument is given)\n"
           "  --help             show this help\n";
}

}  // namespace scrnsave
