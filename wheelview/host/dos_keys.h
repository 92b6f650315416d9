// DosKey: a key as the DOS keyboard buffer holds it, with the names the headless mode accepts.
#pragma once

#include <stdint.h>

struct DosKey {
    uint8_t ascii;  // 0 for an extended key, which DOS hands out as 0 and then its scan code
    uint8_t scan;
};

constexpr uint8_t kScanUp = 0x48;
constexpr uint8_t kScanDown = 0x50;
constexpr uint8_t kScanLeft = 0x4B;
constexpr uint8_t kScanRight = 0x4D;
constexpr uint8_t kScanHome = 0x47;
constexpr uint8_t kScanEnd = 0x4F;
constexpr uint8_t kScanPageUp = 0x49;
constexpr uint8_t kScanPageDown = 0x51;
constexpr uint8_t kScanInsert = 0x52;
constexpr uint8_t kScanDelete = 0x53;
constexpr uint8_t kScanF1 = 0x3B;  // F1 to F10 follow in order
constexpr uint8_t kScanF11 = 0x85;
constexpr uint8_t kScanF12 = 0x86;
constexpr uint8_t kAsciiEscape = 27;

// A key by name: one printable character stands for itself; otherwise "esc", "enter",
// "space", "tab", "backspace", "up", "down", "left", "right", "home", "end", "pageup",
// "pagedown", "insert", "delete" or "f1" to "f12" (any case). False for anything else.
bool DosKeyFromName(const char* name, DosKey& key);

// The bytes the program reads for the key: one, or 0 and the scan code. Returns the count.
int DosKeyBytes(DosKey key, uint8_t (&bytes)[2]);
