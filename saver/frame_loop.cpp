// The saver's frame loop: one frame of the scene at most every frame period, the window's
// messages taken and dispatched in between.
#include "saver/edition_table.h"
#include "saver/saver_shell.h"
#include "saver/scene.h"

namespace {

enum class PumpEnd { NextFrame, Stop };

// Takes and dispatches the window's messages until the frame period since `start` is over
// (the next frame is due) or the loop must end. The elapsed time is an unsigned 32-bit
// difference, so a wrap of the tick count still gives the true interval.
PumpEnd Pump(HWND window, DWORD start, DWORD period) {
    for (;;) {
        MSG msg;
        if (PeekMessageA(&msg, window, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_DESTROY) {
                return PumpEnd::Stop;  // not dispatched
            }
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        } else {
            ScreenSaverIdle(window);
        }
        const DWORD elapsed = GetTickCount() - start;
        if (elapsed >= period) {
            return PumpEnd::NextFrame;
        }
        if (Shell().stopped) {
            return PumpEnd::Stop;
        }
    }
}

}  // namespace

void RunFrameLoop(HWND window) {
    const DWORD period = Edition().framePeriod;
    while (!Shell().stopped) {
        const DWORD start = GetTickCount();
        ScreenSaverNextFrameDue(window, start + period);
        AdvanceScene();
        ScreenSaverFrameDone(window);
        if (Pump(window, start, period) == PumpEnd::Stop) {
            break;
        }
    }
    SendMessageA(window, WM_CLOSE, 0, 0);  // nothing once the window is gone
}
