// The viewer's program flow: check for a VGA, read the picture, build the tables, turn the
// wheel in mode 13h until a key is pressed, and go back to the text mode.
#include "wheelview/core/wheel.h"

namespace {

constexpr uint16_t kUntouchedBx = 0xFFFF;

void Print(const char* text) {
    uint16_t length = 0;
    while (text[length] != '\0') {
        ++length;
    }
    DosWriteStdout(text, length);
}

// Takes one key from the keyboard buffer; an extended key's scan code goes with its 0, so that
// nothing of the key is left for the shell.
void ConsumeKey() {
    if (DosReadKeyNoEcho() == 0) {
        DosReadKeyNoEcho();
    }
}

}  // namespace

bool DetectVga() {
    return VideoReadColorPageState(kUntouchedBx) != kUntouchedBx;
}

int WheelMain() {
    if (!DetectVga()) {
        Print("\n  Sorry, this is the enhanced version and needs a VGA ");
        Print("card.\n   You don't seem to have one.\n");
        return 1;
    }
    Wheel wheel;
    switch (LoadWheel(wheel, kPictureName)) {
        case kLoadDone:
            break;
        case kLoadNotFound:
            Print(kPictureName);
            Print(" can not be found.");
            return 0;
        case kLoadNoMemory:
            Print("Not enough memory to load ");
            Print(kPictureName);
            Print(".\n");
            return 1;
    }
    StartRotation(wheel);
    BuildColumnMap(wheel);
    VideoSetMode(kVideoMode13h);
    BuildPalette();
    uint8_t DOS_FAR* screen = VideoMemory();
    while (!DosKeyAvailable()) {
        DrawFrame(wheel, screen);
    }
    ConsumeKey();
    VideoSetMode(kVideoModeText);
    FreeWheel(wheel);
    return 0;
}
