// The settings dialog's preview loop: one frame of the preview scene at most every dialog
// period, the thread's messages taken and dispatched in between, the thumbnails rendered after
// paint and activation messages.
#include "platform/scrnsave.h"
#include "saver/config_dialog.h"
#include "saver/edition_table.h"
#include "saver/saver_shell.h"
#include "saver/scene.h"

namespace {

enum class PumpEnd {
    NextFrame,  // the frame period is over
    Stopped,    // the scene was torn down (a rebuild): return, leaving everything in place
    Closing,    // OK or Cancel
    Taken,      // WM_CLOSE, WM_QUIT or WM_DESTROY was taken from the queue, not dispatched
};

void Dispatch(const MSG& msg) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
}

// Handles one message taken from the queue; false, without dispatching it, for the messages
// that end the loop.
bool HandleMessage(HWND dialog, const MSG& msg, bool* repaintThumbs) {
    switch (msg.message) {
        case WM_PAINT:
        case WM_NCPAINT:
        case WM_ACTIVATE:
        case WM_ACTIVATEAPP:
            *repaintThumbs = true;
            Dispatch(msg);
            return true;
        case WM_KEYDOWN:
            if (msg.wParam == VK_RETURN) {
                SendMessageA(dialog, WM_COMMAND, IDOK, 0);
            } else if (msg.wParam == VK_ESCAPE) {
                SendMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
            }
            Dispatch(msg);
            return true;
        case WM_CLOSE:
        case WM_QUIT:
        case WM_DESTROY:
            return false;
        default:
            Dispatch(msg);
            return true;
    }
}

// Takes and dispatches messages until the next frame is due or the loop must end.
PumpEnd Pump(HWND dialog, DWORD start, DWORD period, bool* repaintThumbs, MSG* taken) {
    const ConfigDialogState& state = ConfigDialog();
    for (;;) {
        if (state.closing) {
            return PumpEnd::Closing;
        }
        MSG msg;
        if (!PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            ScreenSaverIdle(dialog);
        } else if (!HandleMessage(dialog, msg, repaintThumbs)) {
            *taken = msg;
            return PumpEnd::Taken;
        }
        // An unsigned difference, so that a wrap of the tick count still gives the interval.
        if (GetTickCount() - start >= period) {
            return PumpEnd::NextFrame;
        }
        if (Shell().stopped) {
            return PumpEnd::Stopped;
        }
        if (state.closing) {
            return PumpEnd::Closing;
        }
    }
}

}  // namespace

void PreviewLoop(HWND dialog) {
    ConfigDialogState& state = ConfigDialog();
    const DWORD period = Edition().dialogPeriod;
    bool repaintThumbs = true;
    PumpEnd end = PumpEnd::Stopped;
    MSG taken = {};
    while (!Shell().stopped) {
        const DWORD start = GetTickCount();
        ScreenSaverNextFrameDue(dialog, start + period);  // the thread may sleep until then
        AdvanceScene();
        if (repaintThumbs) {
            repaintThumbs = false;
            RenderThumbnails();
        }
        // The framework's frame count (--frames): a screenshot, then a close, taken as Cancel.
        ScreenSaverFrameDone(dialog);
        end = Pump(dialog, start, period, &repaintThumbs, &taken);
        if (end == PumpEnd::Closing || end == PumpEnd::Taken) {
            break;
        }
    }
    // A close, quit or destroy message taken from the queue is not lost: the dialog ends as
    // with Cancel, and a quit message goes back into the queue for the loop outside.
    if (end == PumpEnd::Taken) {
        state.closing = true;
    }
    if (!state.closing) {
        return;  // the preview is being rebuilt: the restarted timer starts the next loop
    }
    ReleaseDialogScenes();
    EndDialog(dialog, 1);
    if (end == PumpEnd::Taken && taken.message == WM_QUIT) {
        PostQuitMessage(static_cast<int>(taken.wParam));
    }
}
