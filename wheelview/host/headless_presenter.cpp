// HeadlessPresenter: counts the program's frames and presses the simulated key on time.
#include "wheelview/host/headless_presenter.h"

#include "wheelview/host/machine.h"

HeadlessPresenter::HeadlessPresenter(size_t keyAfterFrames, DosKey key)
    : keyAfterFrames_(keyAfterFrames), key_(key) {}

void HeadlessPresenter::ModeChanged(Machine&) {}

void HeadlessPresenter::KeyboardPolled(Machine& machine) {
    // The program polls once before its first frame and once after each one.
    framesDrawn_ = polls_++;
    if (!pressed_ && framesDrawn_ >= keyAfterFrames_) {
        Press(machine);
    }
}

void HeadlessPresenter::WaitForKey(Machine& machine) {
    Press(machine);
}

void HeadlessPresenter::Press(Machine& machine) {
    uint8_t bytes[2];
    int count = DosKeyBytes(key_, bytes);
    for (int i = 0; i < count; ++i) {
        machine.PressKey(bytes[i]);
    }
    pressed_ = true;
}
