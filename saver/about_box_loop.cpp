// The About box's animation loop: the dialog's face colour into the stage, then one frame at
// most every About frame period, the thread's messages taken and dispatched in between.
#include "platform/scrnsave.h"
#include "saver/about_box.h"
#include "saver/edition_table.h"

namespace {

// The colour of the dialog's face behind the picture (a transparent static without text) as
// a palette entry: blue, green, red. A pixel that cannot be read gives white.
RGBQUAD FaceColour(HWND picture) {
    HDC dc = GetDC(picture);
    const COLORREF colour = dc != nullptr ? GetPixel(dc, 0, 0) : CLR_INVALID;
    if (dc != nullptr) {
        ReleaseDC(picture, dc);
    }
    return RGBQUAD{GetBValue(colour), GetGValue(colour), GetRValue(colour), 0};
}

enum class PumpEnd { NextFrame, Close, Quit };

// Takes and dispatches messages until the next frame is due or the box must close. Enter and
// Escape close it without being dispatched.
PumpEnd Pump(DWORD start, DWORD period, WPARAM* quitCode) {
    const AboutState& about = About();
    for (;;) {
        if (about.closeRequest || about.stage == nullptr) {
            return PumpEnd::Close;
        }
        MSG msg;
        if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_KEYDOWN && (msg.wParam == VK_RETURN || msg.wParam == VK_ESCAPE)) {
                return PumpEnd::Close;
            }
            if (msg.message == WM_QUIT) {
                *quitCode = msg.wParam;
                return PumpEnd::Quit;
            }
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        } else {
            ScreenSaverIdle(nullptr);
        }
        // An unsigned difference, so that a wrap of the tick count still gives the interval.
        if (GetTickCount() - start >= period) {
            return PumpEnd::NextFrame;
        }
    }
}

}  // namespace

void AboutLoop(HWND dialog) {
    AboutState& about = About();
    if (about.stage == nullptr) {
        return;
    }
    // Entry 245 is black and unused by the art: it becomes the face colour, and the stage's
    // background is filled with it (its nearest entry, normally 245).
    const RGBQUAD face = FaceColour(about.picture);
    about.stage->SetPalette(&face, kFaceEntry, 1);
    about.stage->background->SetColour(&face);

    const DWORD period = Edition().aboutFramePeriod;
    PumpEnd end = PumpEnd::NextFrame;
    WPARAM quitCode = 0;
    while (end == PumpEnd::NextFrame) {
        const DWORD start = GetTickCount();
        ScreenSaverNextFrameDue(dialog, start + period);  // the thread may sleep until then
        about.stage->RenderFrame();
        end = Pump(start, period, &quitCode);
    }
    // The posted command tears the box down when the modal loop dispatches it.
    PostMessageA(dialog, WM_COMMAND, kCmdAboutDone, 0);
    if (end == PumpEnd::Quit) {
        // A quit message taken here is not lost: it goes back into the queue for the loops
        // outside, after the box has closed.
        PostQuitMessage(static_cast<int>(quitCode));
    }
}
