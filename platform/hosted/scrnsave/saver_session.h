// The state of one run of the screen-saver framework: what the command line asked for, the
// input watch of the saver window, the frames the saver has reported and the screenshot that
// ends a run. One session per process; a host reset clears it.
#pragma once

#include <string>

#include "scrnsave/command_line.h"
#include "scrnsave/input_watch.h"
#include "windows.h"

namespace scrnsave {

class SaverSession {
public:
    static SaverSession& Current();

    // Starts a session for this command line (the framework globals are cleared as well).
    void Begin(const CommandLine& line);
    const CommandLine& Line() const { return line_; }

    // True when the saver window covers the screen: input ends it and the pointer is hidden.
    bool CoversScreen() const { return coversScreen_; }
    void SetCoversScreen(bool covers);

    // Input of the saver window; true when it must close. Only once: later input is ignored
    // while the close request is under way.
    bool InputEndsSaver(UINT msg, LPARAM lParam);

    // One frame of the running saver is done on `window`; after the --frames count the
    // screenshot is taken and the window is asked to close.
    void FrameDone(HWND window);
    int Frames() const { return frames_; }

    // Saves what the window's top-level window shows to the --screenshot file, once per run.
    // Returns false when a screenshot was asked for and could not be written.
    bool TakeScreenshot(HWND window);
    bool ScreenshotFailed() const { return screenshotFailed_; }

private:
    CommandLine line_;
    bool coversScreen_ = false;
    InputWatch watch_;
    bool closeRequested_ = false;
    int frames_ = 0;
    bool screenshotTaken_ = false;
    bool screenshotFailed_ = false;
};

}  // namespace scrnsave
