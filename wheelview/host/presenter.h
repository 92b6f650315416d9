// Presenter: what the emulated machine shows of itself and hears from its user. The machine
// calls it at the points where a real PC's screen and keyboard would matter.
#pragma once

class Machine;

class Presenter {
public:
    virtual ~Presenter() = default;

    // The card has switched video mode (mode 13h shows the frame buffer; the text mode is the
    // terminal's own output).
    virtual void ModeChanged(Machine& machine) = 0;

    // The program asked whether a key waits: one frame is complete. Shows it, paces the
    // program and puts the user's keys into the machine's keyboard buffer.
    virtual void KeyboardPolled(Machine& machine) = 0;

    // The program reads a key and none waits: returns once one is in the keyboard buffer.
    virtual void WaitForKey(Machine& machine) = 0;
};
