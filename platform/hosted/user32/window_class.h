// The window-class registry: classes registered by the program (RegisterClassA) and system
// classes registered by the platform's own modules (dialogs, controls), which every program can
// create windows of and which survive a host reset.
#pragma once

#include <memory>
#include <string>

#include "windows.h"

namespace hosted::user32 {

struct WindowClass {
    std::string name;      // as registered; looked up without regard to case
    std::string menuName;  // copy of lpszMenuName when it is a string
    ATOM atom = 0;
    WNDCLASSA info{};     // lpszClassName and lpszMenuName point into this record
    int windowCount = 0;  // live windows of this class
    bool system = false;
};

// Registers a platform class (controls, dialogs). With `atom` non-zero the class also answers
// to that atom (WC_DIALOG is 0x8002). Registering the same name again replaces its procedure,
// brush and sizes. Returns the class atom, or 0 on a malformed class.
ATOM RegisterSystemClass(const WNDCLASSA& wc, ATOM atom = 0);

// The class named by `name` (a string or an atom made with MAKEINTATOM); null when unknown.
std::shared_ptr<WindowClass> FindClass(LPCSTR name);

}  // namespace hosted::user32
