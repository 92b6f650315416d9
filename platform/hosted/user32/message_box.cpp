// MessageBoxA and MessageBeep. The host shows the box (headless: records it, writes
// "title: text" to standard error and returns at once); the owner's top-level window is
// disabled while a real box is up.
#include "host.h"
#include "user32/window_manager.h"

namespace {

host::MessageIcon IconFor(UINT type) {
    switch (type & MB_ICONMASK) {
        case MB_ICONHAND:
            return host::MessageIcon::Stop;
        case MB_ICONQUESTION:
            return host::MessageIcon::Question;
        case MB_ICONEXCLAMATION:
            return host::MessageIcon::Exclamation;
        case MB_ICONASTERISK:
            return host::MessageIcon::Information;
        default:
            return host::MessageIcon::None;
    }
}

}  // namespace

using namespace hosted::user32;

int WINAPI MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
    Window* top = TopLevelOf(FindRecord(owner));
    HWND ownerTop = top ? top->handle : nullptr;
    host::NativeId native = top ? top->native : 0;
    // The box has one button; with the simulated clock nothing waits for it.
    const bool modal = !host::Current().SimulatedClock();
    const bool disable = modal && top && !(top->style & WS_DISABLED);
    if (disable) {
        EnableWindow(ownerTop, FALSE);
    }
    host::Current().ShowMessageBox(native, caption ? caption : "Error", text ? text : "",
                                   IconFor(type));
    if (disable && FindRecord(ownerTop)) {
        EnableWindow(ownerTop, TRUE);
    }
    // The one button stands for the first choice of the box's kind.
    return (type & 0xF) == MB_YESNO ? IDYES : IDOK;
}

BOOL WINAPI MessageBeep(UINT) {
    return TRUE;
}
