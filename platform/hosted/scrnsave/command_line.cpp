// Parsing the screen saver's command line.
#include "command_line.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <set>
#include <string_view>

namespace scrnsave {
namespace {

// Turns a screen saver's arguments into a filled CommandLine, or into an error text. Run reads the
// arguments from left to right and hands them to LongOption or Standard, which may also take the
// following argument as a value through the shared index next_. Flags such as standardSeen_ and
// rootGiven_ record what has been met, so that conflicts depending on the whole line can wait
// until the loop ends. Root then settles the embedded case, and Check refuses options that do not
// fit the mode. The first failure stops the parse.
constexpr int kMaxScreenSide = 16384;
// UsageText spells this limit out as "1 to 16" and must be changed with it.
constexpr int kMaxScale = 16;
constexpr int kMaxMonitor = 63;

// The long options that take a value.
const std::set<std::string_view> kValueOptions = {
    "--frames", "--screenshot", "--size",   "--seed",     "--display",   "--scale",
    "--speed",  "--count1",     "--count2", "-window-id", "--window-id", "--monitor"};

// A window handle: decimal, or hexadecimal with 0x as X window ids are usually written.
bool ParseHandle(std::string_view text, uint64_t* handle) {
    // strtoull accepts a sign and would turn -1 into a huge value, so signs are refused first.
    if (text.empty() || text.front() == '-' || text.front() == '+')
        return false;
    // strtoull needs a terminating null, which a string_view does not promise.
    std::string copy(text);
    char* end = nullptr;
    errno = 0;
    unsigned long long value = std::strtoull(copy.c_str(), &end, 0);
    // Leftover characters make the text invalid: 12ab stops at the a.
    if (errno != 0 || *end != '\0')
        return false;
    *handle = value;
    return true;
}

// Parses a whole decimal number from low to high, both included; *number stays untouched on
// failure.
bool ParseNumber(std::string_view text, long long low, long long high, long long* number) {
    // strtoll would read empty text as 0 with nothing left over, so it must be caught here. A
    // minus sign passes and is left to the range test.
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

// Splits at the first x: 1024x768 gives 1024 and 768, while 1x2x3 fails because 2x3 is no number.
// The two outputs are written together or not at all.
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

// True for "-x", "--x" and "/x": the next argument is not a window handle then.
bool LooksLikeOption(std::string_view arg) {
    return !arg.empty() && (arg.front() == '-' || arg.front() == '/');
}

// Holds the state of one parse. An object serves for a single Run, as next_ and the flags are not
// reset, and line_ and error_ point to objects of the caller that must outlive it.
class Parser {
public:
    Parser(int argc, const char* const* argv, CommandLine* line, std::string* error)
        : argc_(argc), argv_(argv), line_(line), error_(error) {}

    bool Run(const char* embeddedWindow);

private:
    // Returning false lets a caller report and leave in one return statement.
    bool Fail(const std::string& reason) {
        *error_ = reason;
        return false;
    }
    bool LongOption(std::string_view arg);
    bool ValueOption(std::string_view name, std::string_view value);
    bool Setting(std::string_view name, std::string_view value);
    bool WindowId(std::string_view value);
    bool Root(const char* embeddedWindow);
    bool TakeValue(std::string_view name, std::string_view inlineValue, bool hasInline,
                   std::string_view* value);
    bool Standard(std::string_view arg);
    bool Check();

    int argc_;
    const char* const* argv_;
    CommandLine* line_;
    std::string* error_;
    // Index of the next unread argument, starting past the program name. Run, TakeValue and
    // Standard advance it.
    int next_ = 1;
    // Set by a letter argument and also by --window-id, so that Run refuses a letter that follows
    // either one.
    bool standardSeen_ = false;
    bool help_ = false;
    // Just noted during the loop, because a --window-id further along the line still overrides it.
    bool rootGiven_ = false;
    bool windowIdGiven_ = false;
};

bool Parser::Run(const char* embeddedWindow) {
    while (next_ < argc_) {
        std::string_view arg = argv_[next_++];
        // The short spellings listed here must be caught before Standard, which would refuse -root
        // for its unknown letter r.
        bool isLong = arg.substr(0, 2) == "--" || arg == "-h" || arg == "/?" || arg == "-root" ||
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
    // Help leaves before Root and Check, so --help --size 800x600 succeeds although --size is
    // otherwise refused without --headless or --window.
    if (help_) {
        line_->mode = SaverMode::Help;
        return true;
    }
    if (!Root(embeddedWindow))
        return false;
    return Check();
}

// --root, or no argument at all under a daemon: the daemon's window, else the root window. An
// explicit --window-id wins (a settings program's preview appends it to the hack's line).
bool Parser::Root(const char* embeddedWindow) {
    // Null and empty text both mean that there is no daemon window.
    bool daemonWindow = embeddedWindow != nullptr && embeddedWindow[0] != '\0';
    // Nothing is left to do when a window was named, or when neither --root nor a daemon's window
    // calls for embedding. Options such as --speed do not set standardSeen_, so --speed 5 alone
    // still draws on the daemon's window.
    if (windowIdGiven_ || (!rootGiven_ && (standardSeen_ || !daemonWindow)))
        return true;
    // --window-id also sets standardSeen_, but that case has returned above, so here the flag
    // means that a letter was given.
    if (rootGiven_ && standardSeen_)
        return Fail("--root cannot be combined with \"s\", \"p\", \"c\" or \"a\"");
    line_->mode = SaverMode::Embedded;
    if (!daemonWindow) {
        line_->root = true;
        return true;
    }
    // ParseHandle accepts 0, so it is refused separately.
    if (!ParseHandle(embeddedWindow, &line_->handle) || line_->handle == 0) {
        return Fail("XSCREENSAVER_WINDOW is not a window id: " + std::string(embeddedWindow));
    }
    return true;
}

// Makes --seed=5 and --seed 5 mean the same. hasInline is passed apart from the text because
// --screenshot= has an inline value that is empty, and it must not take the next argument instead.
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
    // The first equals sign splits the argument, so --screenshot=a=b.png names the file a=b.png.
    size_t equals = arg.find('=');
    bool hasInline = equals != std::string_view::npos;
    if (hasInline) {
        name = arg.substr(0, equals);
        inlineValue = arg.substr(equals + 1);
    }
    if (name == "--help" || name == "-h" || name == "/?") {
        help_ = true;  // wins over everything else on the line
        return true;
    }
    // Picks the bool that an option without a value sets; null sends the name on to the options
    // that take one.
    bool* flag = name == "--window"                    ? &line_->window
                 : name == "--headless"                ? &line_->headless
                 : name == "--span"                    ? &line_->span
                 : name == "--root" || name == "-root" ? &rootGiven_
                                                       : nullptr;
    if (flag != nullptr) {
        if (hasInline)
            return Fail(std::string(name) + " takes no value");
        *flag = true;
        return true;
    }
    std::string_view value;
    // Tested before TakeValue, so that an unknown option at the end of the line is reported as
    // unknown and not as lacking a value.
    bool known = kValueOptions.contains(name);
    if (!known)
        return Fail("unknown option \"" + std::string(arg) + "\"");
    if (!TakeValue(name, inlineValue, hasInline, &value))
        return false;
    return ValueOption(name, value);
}

// Stores a value according to its option. A name added to kValueOptions needs a branch of its own
// here, or it falls through to Setting and is stored in count2.
bool Parser::ValueOption(std::string_view name, std::string_view value) {
    long long number = 0;
    if (name == "--frames") {
        // The range starts at 1 because Check takes a frame count of 0 to mean that none was
        // given.
        if (!ParseNumber(value, 1, INT_MAX, &number)) {
            return Fail("--frames needs a positive number, not \"" + std::string(value) + "\"");
        }
        line_->frames = static_cast<int>(number);
    } else if (name == "--screenshot") {
        if (value.empty())
            return Fail("--screenshot needs a file name");
        line_->screenshot = value;
    } else if (name == "--size") {
        if (!ParseSize(value, &line_->width, &line_->height)) {
            return Fail("--size needs WIDTHxHEIGHT, for example 1024x768, not \"" +
                        std::string(value) + "\"");
        }
        line_->sizeGiven = true;
    } else if (name == "--seed") {
        // The range test makes the cast to unsigned below lossless.
        if (!ParseNumber(value, 0, UINT_MAX, &number)) {
            return Fail("--seed needs a number from 0 to " + std::to_string(UINT_MAX));
        }
        line_->seed = static_cast<unsigned>(number);
        // 0 is a valid seed, so the number alone cannot show whether one was given.
        line_->seedGiven = true;
    } else if (name == "--display") {
        if (value == "truecolor") {
            line_->profile = host::DisplayProfile::TrueColor;
        } else if (value == "palette") {
            line_->profile = host::DisplayProfile::Palette;
        } else {
            return Fail("--display is truecolor or palette, not \"" + std::string(value) + "\"");
        }
    } else if (name == "--scale") {
        if (!ParseNumber(value, 1, kMaxScale, &number)) {
            return Fail("--scale needs a whole number from 1 to " + std::to_string(kMaxScale) +
                        ", not \"" + std::string(value) + "\"");
        }
        line_->scale = static_cast<int>(number);
    } else if (name == "--monitor") {
        if (!ParseNumber(value, 0, kMaxMonitor, &number)) {
            return Fail("--monitor needs a monitor number from 0 to " +
                        std::to_string(kMaxMonitor) + ", not \"" + std::string(value) + "\"");
        }
        line_->monitor = static_cast<int>(number);
    } else if (name == "-window-id" || name == "--window-id") {
        return WindowId(value);
    } else {
        return Setting(name, value);
    }
    return true;
}

bool Parser::Setting(std::string_view name, std::string_view value) {
    long long number = 0;
    // The INT_MAX limit makes the number fit a long, whatever its width on the platform.
    if (!ParseNumber(value, 0, INT_MAX, &number)) {
        return Fail(std::string(name) + " needs a number, not \"" + std::string(value) + "\"");
    }
    long* target = name == "--speed"    ? &line_->speed
                   : name == "--count1" ? &line_->count1
                                        : &line_->count2;
    *target = static_cast<long>(number);
    return true;
}

bool Parser::WindowId(std::string_view value) {
    // A repeated --window-id passes and the last one wins; after a letter it is refused.
    if (standardSeen_ && !windowIdGiven_)
        return Fail("--window-id cannot be combined with \"s\", \"p\", \"c\" or \"a\"");
    if (!ParseHandle(value, &line_->handle) || line_->handle == 0) {
        return Fail("--window-id needs a window id, not \"" + std::string(value) + "\"");
    }
    line_->mode = SaverMode::Embedded;
    standardSeen_ = true;
    windowIdGiven_ = true;
    return true;
}

// Reads one letter, with an optional / or - before it and an optional colon and handle after it:
// /p:1234, -p1234 and P 1234 all give Preview with handle 1234.
bool Parser::Standard(std::string_view arg) {
    std::string_view word = arg;
    if (!word.empty() && (word.front() == '/' || word.front() == '-'))
        word.remove_prefix(1);
    // A lone / or - is empty by now, and calling front() on empty text is undefined.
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
    // Foreground holds for c without a handle. A nonzero handle changes it to Handle further down,
    // so /c:0 stays Foreground.
    if (letter == 'c')
        line_->owner = DialogOwner::Foreground;
    if (!rest.empty() && rest.front() == ':')
        rest.remove_prefix(1);
    // s takes no handle and leaves the next argument alone, so in "s 1234" it is Run that refuses
    // the 1234.
    if (letter == 's') {
        return rest.empty() ? true : Fail("unknown argument \"" + std::string(arg) + "\"");
    }
    // The handle: attached ("/p:1234"), or as the next argument ("/p 1234"); it may be absent.
    // A next argument that is no option is taken as the handle and must be one.
    if (rest.empty() && next_ < argc_ && !LooksLikeOption(argv_[next_])) {
        // "/p: 1234" comes here too, since the colon has been removed and nothing is left after
        // it.
        rest = argv_[next_++];
    }
    if (!rest.empty() && !ParseHandle(rest, &line_->handle)) {
        return Fail("not a window handle: \"" + std::string(rest) + "\"");
    }
    if (letter == 'c' && line_->handle != 0)
        line_->owner = DialogOwner::Handle;
    return true;
}

// Tests combinations after the loop, because the options may stand in either order on the line.
bool Parser::Check() {
    if (line_->sizeGiven && !line_->headless && !line_->window) {
        return Fail("--size applies to --headless and --window runs");
    }
    // A mode left out here, such as Configure, needs no --frames with --headless and refuses the
    // sprite settings.
    bool runs = line_->mode == SaverMode::Run || line_->mode == SaverMode::Preview ||
                line_->mode == SaverMode::Embedded;
    // Headless, nothing but the frame count ends a run; without one it would never end.
    if (line_->headless && runs && line_->frames == 0) {
        return Fail("--headless needs --frames N to say when the run ends");
    }
    // 0 is a valid setting, so a separate marker value tells whether one was given.
    bool settings = line_->speed != kSettingNotGiven || line_->count1 != kSettingNotGiven ||
                    line_->count2 != kSettingNotGiven;
    if (settings && !runs) {
        return Fail("--speed, --count1 and --count2 apply to running the saver");
    }
    return true;
}

}  // namespace

// Both outputs are reset first, so nothing from an earlier call survives. After a false result
// *error holds the reason, and *line may keep whatever was parsed before the failure.
bool ParseCommandLine(int argc, const char* const* argv, const char* embeddedWindow,
                      CommandLine* line, std::string* error) {
    *line = CommandLine();
    error->clear();
    return Parser(argc, argv, line, error).Run(embeddedWindow);
}

// The text is fixed apart from the name, so a change to the parser's options must be repeated here
// by hand.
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
           "  --headless         run without a display, on a simulated clock (needs --frames)\n"
           "  --frames N         stop after N frames of the running saver\n"
           "  --screenshot FILE  save what the saver window shows at the end as a PNG picture\n"
           "  --size WxH         screen size of a --headless run (default 1024x768), or the\n"
           "                     size of the --window window\n"
           "  --seed N           fix the random seed instead of taking it from the time\n"
           "  --display PROFILE  truecolor (default) or palette (256 colours)\n"
           "  --span             \"s\" on several monitors: one scene across all of them\n"
           "                     (without it each monitor shows a scene of its own, drawn\n"
           "                     by a process of its own; input on any of them ends all)\n"
           "  --monitor N        \"s\" on monitor N only (0 is the first)\n"
           "  --scale N          show each pixel as N x N screen pixels (1 to 16, default 1)\n"
           "Settings for this run only (the saved settings are not changed):\n"
           "  --speed N          how fast the sprites fly, as the settings' speed slider\n"
           "  --count1 N         how many sprites of the first kind\n"
           "  --count2 N         how many sprites of the second kind\n"
           "As a screen-saver daemon's hack (XScreenSaver, MATE):\n"
           "  --root             draw on $XSCREENSAVER_WINDOW, else on the root window\n"
           "  --window-id ID     draw into an existing window (hexadecimal or decimal);\n"
           "                     wins over --root. With no argument at all the saver also\n"
           "                     draws on $XSCREENSAVER_WINDOW when it is set.\n"
           "  --help             show this help\n";
}

}  // namespace scrnsave
