// The framework's rule for ending the saver on input: a key pressed, a mouse button pressed,
// or the mouse moved more than a few pixels away from where it first was. The first motion
// message only sets that reference point: a saver window that opens under the pointer gets one
// at once, and the pointer may jitter by a pixel or two without ending the saver.
#pragma once

#include "windows.h"

namespace scrnsave {

class InputWatch {
public:
    // Motion of more than this many pixels on either axis ends the saver.
    static constexpr LONG kMoveThreshold = 4;

    // `pointerEnds`: mouse buttons and motion end the saver (not in an ordinary window,
    // where they are needed to move and focus it; there only keys end it).
    explicit InputWatch(bool pointerEnds = true) : pointerEnds_(pointerEnds) {}

    // True when this message of the saver window is input that ends the saver.
    bool Ends(UINT msg, LPARAM lParam);

private:
    bool pointerEnds_;
    bool haveReference_ = false;
    POINT reference_{};
};

}  // namespace scrnsave
