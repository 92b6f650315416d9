// HostSettings: how the emulated machine runs, read from the environment, since the program
// itself takes no arguments.
//
//   WHEELVIEW_HEADLESS=1            no window; a simulated user presses a key (below)
//   WHEELVIEW_KEY_AFTER_FRAMES=N    headless: the key comes after N frames (default 1)
//   WHEELVIEW_KEY=name              headless: which key (default "esc"; see DosKeyFromName)
//   WHEELVIEW_SCREENSHOT=file.png   writes the last mode-13h frame as a PNG at the end
//   WHEELVIEW_SCREENSHOT_SIZE=WxH   size of that PNG (default 320x200; 640x480 shows 4:3)
//   WHEELVIEW_CARD=vga|ega          the emulated video card (default vga)
//   WHEELVIEW_UNTHROTTLED=1         windowed: no pacing to 70 frames per second
#pragma once

#include <stddef.h>

#include <string>

#include "wheelview/host/dos_keys.h"
#include "wheelview/host/machine.h"

class HostSettings {
public:
    // Reads the variables; false, with the reason in error, for a value it does not accept.
    bool Read(std::string& error);

    bool headless = false;
    size_t keyAfterFrames = 1;
    DosKey key = {kAsciiEscape, 0x01};
    std::string screenshot;
    int screenshotWidth = kScreenWidth;
    int screenshotHeight = kScreenHeight;
    VideoCard card = VideoCard::kVga;
    bool unthrottled = false;
};
