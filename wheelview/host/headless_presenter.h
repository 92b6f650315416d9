// HeadlessPresenter: no window; a simulated user who presses one key once the program has
// drawn a given number of frames.
#pragma once

#include <stddef.h>

#include "wheelview/host/dos_keys.h"
#include "wheelview/host/presenter.h"

class HeadlessPresenter : public Presenter {
public:
    // The key goes into the keyboard buffer at the first keyboard poll after keyAfterFrames
    // frames (0: before the first frame).
    HeadlessPresenter(size_t keyAfterFrames, DosKey key);

    void ModeChanged(Machine& machine) override;
    void KeyboardPolled(Machine& machine) override;
    void WaitForKey(Machine& machine) override;

    // Frames the program drew before it saw the key.
    size_t framesDrawn() const { return framesDrawn_; }

private:
    void Press(Machine& machine);

    size_t keyAfterFrames_;
    DosKey key_;
    size_t framesDrawn_ = 0;
    size_t polls_ = 0;
    bool pressed_ = false;
};
