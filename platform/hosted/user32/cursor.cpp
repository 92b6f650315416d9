// The cursor: ShowCursor's display count, LoadCursorA of the system cursors and SetCursor.
// The host draws its own pointer; these keep the state programs read back.
#include "hosted_reset.h"
#include "windows.h"

namespace {

constexpr uintptr_t kSystemCursorBase = 0x30000;

struct CursorState {
    int showCount = 0;
    HCURSOR current = nullptr;
};

CursorState& TheCursor() {
    static auto* state = new CursorState;  // never destroyed
    return *state;
}

void ResetCursor() {
    TheCursor() = CursorState();
}

hosted::ResetRegistrar registrar(&ResetCursor);

}  // namespace

int WINAPI ShowCursor(BOOL show) {
    CursorState& c = TheCursor();
    c.showCount += show ? 1 : -1;
    return c.showCount;
}

HCURSOR WINAPI LoadCursorA(HINSTANCE instance, LPCSTR name) {
    // Only the system cursors (IDC_ARROW and its neighbours) exist.
    if (instance || !IS_INTRESOURCE(name)) {
        return nullptr;
    }
    WORD id = static_cast<WORD>(reinterpret_cast<uintptr_t>(name));
    if (id < 32512 || id > 32651) {
        return nullptr;
    }
    return reinterpret_cast<HCURSOR>(kSystemCursorBase + id);
}

HCURSOR WINAPI SetCursor(HCURSOR cursor) {
    CursorState& c = TheCursor();
    HCURSOR former = c.current;
    c.current = cursor;
    return former;
}
