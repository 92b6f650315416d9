// Installing the SDL2 backend (real windows, input, audio, fonts). This header includes no SDL
// header, so program entry code may include it.
#pragma once

#include <string>

#include "host.h"

namespace sdl2 {

// Starts SDL's video and events, resets every hosted module and installs the SDL2 backend.
// `profile` selects how the platform treats the screen (the real display is true colour;
// palette profiles are emulated by GDI). Returns false, with the reason on standard error,
// when no display can be opened.
bool Install(host::DisplayProfile profile = host::DisplayProfile::TrueColor);
// Removes the backend and shuts SDL down (at program end).
void Shutdown();
// Makes SIGTERM and SIGINT end the run the way the session's quit request does (every window
// is asked to close), once; SIGUSR1 is ignored. Call before Install.
void QuitOnSignals();
// Saves the last presented pixels of a window as PNG (for --screenshot).
bool SavePng(host::NativeId id, const std::string& path);

}  // namespace sdl2
