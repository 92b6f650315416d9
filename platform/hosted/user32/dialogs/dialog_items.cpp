// The dialog item functions (GetDlgItem, the item text and number functions,
// SendDlgItemMessageA) and the dialog-unit conversions (MapDialogRect, GetDialogBaseUnits).
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "user32/dialogs/dialog_manager.h"
#include "user32/dialogs/dialog_state.h"
#include "user32/window_manager.h"

using namespace hosted::user32;

namespace {

constexpr DWORD kErrorControlIdNotFound = 1421;

}  // namespace

HWND WINAPI GetDlgItem(HWND dialog, int id) {
    Window* d = FindRecord(dialog);
    if (!d) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    // When several controls share an id, the first one in the child list wins. IsDialogControl
    // passes over an open pop-up menu, which can also be among the children.
    for (HWND h : d->children) {
        Window* c = FindRecord(h);
        // Ids are 16-bit in templates: -1 and 65535 are the same id.
        if (c && IsDialogControl(h) && static_cast<WORD>(c->id) == static_cast<WORD>(id)) {
            return h;
        }
    }
    SetLastError(kErrorControlIdNotFound);
    return nullptr;
}

BOOL WINAPI SetDlgItemTextA(HWND dialog, int id, LPCSTR text) {
    HWND item = GetDlgItem(dialog, id);
    return item ? SetWindowTextA(item, text) : FALSE;
}

UINT WINAPI GetDlgItemTextA(HWND dialog, int id, LPSTR buffer, int max) {
    // Emptied before the lookup, so a caller that ignores the return value reads an empty string,
    // not stale bytes, when the control is missing.
    if (buffer && max > 0) {
        buffer[0] = '\0';
    }
    HWND item = GetDlgItem(dialog, id);
    return item ? static_cast<UINT>(GetWindowTextA(item, buffer, max)) : 0;
}

BOOL WINAPI SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned) {
    // The longest result, "-2147483648", takes 11 characters and the terminator.
    char text[16];
    if (isSigned) {
        std::snprintf(text, sizeof text, "%d", static_cast<int>(value));
    } else {
        std::snprintf(text, sizeof text, "%u", value);
    }
    return SetDlgItemTextA(dialog, id, text);
}

UINT WINAPI GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned) {
    // Cleared first so that both failure returns below leave it FALSE. It is the caller's only way
    // to tell a failure from a text of "0", since both return 0.
    if (translated) {
        *translated = FALSE;
    }
    char text[64];
    if (!GetDlgItemTextA(dialog, id, text, sizeof text)) {
        return 0;
    }
    const char* p = text;
    while (*p == ' ') {
        ++p;
    }
    char* end = nullptr;
    // Parsing in 64 bits covers the whole INT and UINT ranges. Longer numbers are clamped by
    // strtoll to the 64-bit limits, which the range test below then refuses.
    const long long value = std::strtoll(p, &end, 10);
    while (end && *end == ' ') {
        ++end;
    }
    // end == p means there were no digits. "12 " passes because trailing spaces were skipped,
    // while "12x" stops at the x and fails. For unsigned reading the sign itself is refused, so
    // "-0" fails although its value is 0.
    const bool ok = end && end != p && *end == '\0' &&
                    (isSigned ? value >= INT32_MIN && value <= INT32_MAX
                              : *p != '-' && value >= 0 && value <= UINT32_MAX);
    if (!ok) {
        return 0;
    }
    if (translated) {
        *translated = TRUE;
    }
    // A negative number comes back as its bit pattern: -1 returns 0xFFFFFFFF, which the caller
    // casts to int.
    return static_cast<UINT>(value);
}

LRESULT WINAPI SendDlgItemMessageA(HWND dialog, int id, UINT msg, WPARAM wParam, LPARAM lParam) {
    HWND item = GetDlgItem(dialog, id);
    return item ? SendMessageA(item, msg, wParam, lParam) : 0;
}

BOOL WINAPI MapDialogRect(HWND dialog, LPRECT rect) {
    DialogState* state = DialogStateOf(dialog);
    if (!state || !rect) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    rect->left = UnitsToPixelsX(rect->left, state->units);
    rect->right = UnitsToPixelsX(rect->right, state->units);
    rect->top = UnitsToPixelsY(rect->top, state->units);
    rect->bottom = UnitsToPixelsY(rect->bottom, state->units);
    return TRUE;
}

LONG WINAPI GetDialogBaseUnits() {
    // The one dialog font of this system: 8-point "MS Sans Serif", 6 x 13 pixels.
    const BaseUnits units = BaseUnitsFor(8);
    return MAKELONG(units.x, units.y);
}
