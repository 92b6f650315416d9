// Key names for the headless mode and the keyboard-buffer bytes of a key.
#include "wheelview/host/dos_keys.h"

#include <strings.h>

#include <cstdlib>
#include <cstring>

namespace {

// Turns a key name into an ASCII and scan code pair, and such a pair into the one or two bytes a
// program reads for it. A name is tried as a single printable character, then against the table,
// then as F1 to F10. A zero ASCII half is what later selects the two-byte form.
struct NamedKey {
    const char* name;
    DosKey key;
};

constexpr NamedKey kNamedKeys[] = {
    {"esc", {kAsciiEscape, 0x01}},
    {"escape", {kAsciiEscape, 0x01}},
    {"enter", {13, 0x1C}},
    {"space", {' ', 0x39}},
    {"tab", {9, 0x0F}},
    {"backspace", {8, 0x0E}},
    {"up", {0, kScanUp}},
    {"down", {0, kScanDown}},
    {"left", {0, kScanLeft}},
    {"right", {0, kScanRight}},
    {"home", {0, kScanHome}},
    {"end", {0, kScanEnd}},
    {"pageup", {0, kScanPageUp}},
    {"pagedown", {0, kScanPageDown}},
    {"insert", {0, kScanInsert}},
    {"delete", {0, kScanDelete}},
    {"f11", {0, kScanF11}},
    {"f12", {0, kScanF12}},
};

}  // namespace

bool DosKeyFromName(const char* name, DosKey& key) {
    size_t length = std::strlen(name);
    if (length == 1 && name[0] > ' ' && name[0] < 127) {
        // The scan code can stay 0 because DosKeyBytes ignores it when ascii is not zero.
        key = {uint8_t(name[0]), 0};
        return true;
    }
    for (const NamedKey& named : kNamedKeys) {
        if (strcasecmp(name, named.name) == 0) {
            key = named.key;
            return true;
        }
    }
    // F1 to F10 have consecutive scan codes.
    if ((name[0] == 'f' || name[0] == 'F') && name[1] >= '1' && name[1] <= '9') {
        char* rest = nullptr;
        long number = std::strtol(name + 1, &rest, 10);
        // The table has already taken f11 and f12, whose codes do not follow F10's. "f10" gives
        // 0x3B + 10 - 1 = 0x44, while "f13" and "f1x" fail here.
        if (*rest == '\0' && number <= 10) {
            key = {0, uint8_t(kScanF1 + number - 1)};
            return true;
        }
    }
    return false;
}

int DosKeyBytes(DosKey key, uint8_t (&bytes)[2]) {
    if (key.ascii != 0) {
        bytes[0] = key.ascii;
        return 1;
    }
    bytes[0] = 0;
    bytes[1] = key.scan;
    return 2;
}
