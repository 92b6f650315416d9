// HostSettings: the WHEELVIEW_ environment variables, checked.
#include "wheelview/host/host_settings.h"

#include <strings.h>

#include <cstdio>
#include <cstdlib>

namespace {

// Copies the environment variables into the settings one after another and stops at the first
// value it rejects, with the reason in the caller's string. An unset or empty variable leaves the
// field as it was. Fields stored before a rejection keep their new values, so the settings are
// complete only after a true result.
constexpr int kMaxScreenshotSide = 8192;

const char* Variable(const char* name) {
    const char* value = std::getenv(name);
    return value && *value ? value : nullptr;
}

// "1", "yes", "true", "on" switch a setting on; "0", "no", "false", "off" off.
bool ReadSwitch(const char* name, bool& setting, std::string& error) {
    const char* value = Variable(name);
    if (!value) {
        return true;
    }
    for (const char* on : {"1", "yes", "true", "on"}) {
        if (strcasecmp(value, on) == 0) {
            setting = true;
            return true;
        }
    }
    for (const char* off : {"0", "no", "false", "off"}) {
        if (strcasecmp(value, off) == 0) {
            setting = false;
            return true;
        }
    }
    error = std::string(name) + " must be 1 or 0, not \"" + value + "\"";
    return false;
}

}  // namespace

bool HostSettings::Read(std::string& error) {
    if (!ReadSwitch("WHEELVIEW_HEADLESS", headless, error) ||
        !ReadSwitch("WHEELVIEW_UNTHROTTLED", unthrottled, error)) {
        return false;
    }
    if (const char* value = Variable("WHEELVIEW_KEY_AFTER_FRAMES")) {
        char* rest = nullptr;
        long frames = std::strtol(value, &rest, 10);
        // Testing the first character refuses the blanks and signs that strtol would accept, so
        // "-1" and "+5" fail; the test of rest refuses "5x".
        if (*value < '0' || *value > '9' || *rest != '\0' || frames < 0) {
            error = std::string("WHEELVIEW_KEY_AFTER_FRAMES must be a number of frames, not \"") +
                    value + "\"";
            return false;
        }
        keyAfterFrames = size_t(frames);
    }
    if (const char* value = Variable("WHEELVIEW_KEY")) {
        // DosKeyFromName writes the key only when it succeeds, so an unknown name leaves the
        // earlier key in place.
        if (!DosKeyFromName(value, key)) {
            error = std::string("WHEELVIEW_KEY: unknown key \"") + value +
                    "\" (a character, esc, enter, space, up, f1, ...)";
            return false;
        }
    }
    if (const char* value = Variable("WHEELVIEW_SCREENSHOT")) {
        screenshot = value;
    }
    if (const char* value = Variable("WHEELVIEW_SCREENSHOT_SIZE")) {
        int width = 0, height = 0;
        char extra = 0;
        // The final %c catches trailing text: "640x480" converts two fields and passes,
        // "640x480x2" converts three and "640x" only one. The limits then keep both sides within 1
        // to 8192.
        if (std::sscanf(value, "%dx%d%c", &width, &height, &extra) != 2 || width < 1 ||
            height < 1 || width > kMaxScreenshotSide || height > kMaxScreenshotSide) {
            error = std::string("WHEELVIEW_SCREENSHOT_SIZE must be WIDTHxHEIGHT, not \"") + value +
                    "\"";
            return false;
        }
        screenshotWidth = width;
        screenshotHeight = height;
    }
    if (const char* value = Variable("WHEELVIEW_CARD")) {
        if (strcasecmp(value, "vga") == 0) {
            card = VideoCard::kVga;
        } else if (strcasecmp(value, "ega") == 0) {
            card = VideoCard::kEga;
        } else {
            error = std::string("WHEELVIEW_CARD must be vga or ega, not \"") + value + "\"";
            return false;
        }
    }
    return true;
}
