// Creating dialogs and their controls from templates.
#include "user32/dialogs/dialog_builder.h"

#include <strings.h>
#include <algorithm>

#include "user32/dialogs/dialog_manager.h"
#include "user32/dialogs/dialog_state.h"
#include "user32/window_manager.h"

namespace hosted::user32 {
namespace {

constexpr DWORD kErrorResourceDataNotFound = 1812;

bool SameClass(const std::string& name, const char* other) {
    return strcasecmp(name.c_str(), other) == 0;
}

// The dialog window's styles: never a child, shown only once it is set up. A captioned dialog
// is not made a pop-up window, so that the host gives it a title bar.
DWORD WindowStyle(const DialogTemplate& d) {
    DWORD style = d.style & ~(WS_CHILD | WS_VISIBLE);
    if (style & WS_CAPTION) {
        style &= ~WS_POPUP;
    }
    return style;
}

// Where the dialog's frame goes on the screen: the template's position from the owner's
// client area (or the screen), or centred with DS_CENTER; kept on the screen.
POINT Placement(const DialogTemplate& d, HWND owner, BaseUnits units, SIZE frame) {
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
    const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
    POINT at{0, 0};
    if (d.style & DS_CENTER) {
        at = POINT{(screenWidth - frame.cx) / 2, (screenHeight - frame.cy) / 2};
    } else {
        if (owner) {
            ClientToScreen(owner, &at);
        }
        at.x += UnitsToPixelsX(d.x, units);
        at.y += UnitsToPixelsY(d.y, units);
    }
    at.x = std::max(0, std::min<int>(at.x, screenWidth - frame.cx));
    at.y = std::max(0, std::min<int>(at.y, screenHeight - frame.cy));
    return at;
}

// An edit with WS_BORDER gets the sunken client edge instead, as in three-dimensional dialogs.
void AdjustControlStyles(const DialogItemTemplate& item, DWORD* style, DWORD* exStyle) {
    *style = item.style | WS_CHILD;
    *exStyle = item.exStyle;
    if (SameClass(item.className, "EDIT") && (*style & WS_BORDER)) {
        *style &= ~WS_BORDER;
        *exStyle |= WS_EX_CLIENTEDGE;
    }
}

bool CreateControls(HWND dialog, HINSTANCE instance, const DialogTemplate& d, BaseUnits units) {
    for (const DialogItemTemplate& item : d.items) {
        DWORD style;
        DWORD exStyle;
        AdjustControlStyles(item, &style, &exStyle);
        HWND control = CreateWindowExA(
            exStyle, item.className.c_str(), item.text.c_str(), style,
            UnitsToPixelsX(item.x, units), UnitsToPixelsY(item.y, units),
            UnitsToPixelsX(item.width, units), UnitsToPixelsY(item.height, units), dialog,
            reinterpret_cast<HMENU>(static_cast<intptr_t>(static_cast<WORD>(item.id))), instance,
            nullptr);
        DialogState* state = DialogStateOf(dialog);
        if (!control || !state) {
            return false;
        }
        // The first default push button is the dialog's default.
        if (state->defaultId == 0 && SameClass(item.className, "BUTTON") &&
            (style & BS_TYPEMASK) == BS_DEFPUSHBUTTON) {
            state->defaultId = static_cast<WORD>(item.id);
        }
    }
    return true;
}

// Undoes a half-built dialog.
HWND Abandon(HWND dialog) {
    if (DialogState* state = DialogStateOf(dialog)) {
        if (state->disabledOwner) {
            EnableWindow(state->disabledOwner, TRUE);
            state->disabledOwner = nullptr;
        }
    }
    if (FindRecord(dialog)) {
        DestroyWindow(dialog);
    }
    return nullptr;
}

}  // namespace

bool LoadDialogTemplate(HINSTANCE instance, LPCSTR name, DialogTemplate* out) {
    HRSRC res = FindResourceA(instance, name, RT_DIALOG);
    const char* text = static_cast<const char*>(LockResource(LoadResource(instance, res)));
    if (!text) {
        return false;  // FindResourceA set the error
    }
    if (!ParseDialogTemplate(text, SizeofResource(instance, res), out)) {
        SetLastError(kErrorResourceDataNotFound);
        return false;
    }
    return true;
}

HWND BuildDialog(HINSTANCE instance, const DialogTemplate& d, HWND owner, DLGPROC proc,
                 LPARAM param, bool modal) {
    EnsureSystemClasses();
    if (owner && !IsWindow(owner)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    HMENU menu = nullptr;
    if (!d.menu.empty() && !(menu = LoadMenuA(instance, d.menu.c_str()))) {
        return nullptr;
    }
    const BaseUnits units = BaseUnitsFor(d.pointSize);
    const int width = UnitsToPixelsX(d.width, units);
    const int height = UnitsToPixelsY(d.height, units);
    LPCSTR cls = d.className.empty() ? WC_DIALOG : d.className.c_str();
    DWORD exStyle = d.exStyle | ((d.style & DS_MODALFRAME) ? WS_EX_DLGMODALFRAME : 0);
    HWND dialog = CreateWindowExA(exStyle, cls, d.caption.c_str(), WindowStyle(d), 0, 0, width,
                                  height, owner, nullptr, instance, nullptr);
    Window* w = FindRecord(dialog);
    if (!w) {
        if (menu) {
            DestroyMenu(menu);
        }
        return nullptr;
    }
    auto state = std::make_unique<DialogState>();
    state->proc = proc;
    state->units = units;
    w->extension = std::move(state);
    if (menu) {
        SetMenu(dialog, menu);
    }
    // The frame holds the client area and the menu bar above it.
    if ((w = FindRecord(dialog))) {
        const SIZE frame{width + w->nonClient.left + w->nonClient.right,
                         height + w->nonClient.top + w->nonClient.bottom};
        const POINT at = Placement(d, owner, units, frame);
        SetWindowPos(dialog, nullptr, at.x, at.y, frame.cx, frame.cy,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    }
    if (modal) {
        Window* top = TopLevelOf(FindRecord(owner));
        if (top && top->handle != dialog && !(top->style & WS_DISABLED)) {
            // An owner dialog gets its focus back when this one has gone, although disabling
            // it takes the focus away now.
            HWND focus = GetFocus();
            DialogState* ownerState = DialogStateOf(top->handle);
            if (ownerState && focus != top->handle && IsSelfOrDescendant(top->handle, focus)) {
                ownerState->savedFocus = focus;
            }
            EnableWindow(top->handle, FALSE);
            if (DialogState* s = DialogStateOf(dialog)) {
                s->disabledOwner = top->handle;
            }
        }
    }
    if (!CreateControls(dialog, instance, d, units)) {
        return Abandon(dialog);
    }
    HWND first = GetNextDlgTabItem(dialog, nullptr, FALSE);
    const LRESULT focusWanted =
        SendMessageA(dialog, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), param);
    DialogState* s = DialogStateOf(dialog);
    if (!s) {
        return nullptr;  // destroyed by its own WM_INITDIALOG
    }
    if (focusWanted && !s->outcome->ended) {
        // The procedure may have changed the controls: look for the first Tab stop again.
        if (HWND target = GetNextDlgTabItem(dialog, nullptr, FALSE)) {
            SetDialogFocus(dialog, target);
        }
    }
    return dialog;
}

}  // namespace hosted::user32
