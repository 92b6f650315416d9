// The modal loop of an open menu.
#include "user32/dialogs/menu_loop.h"

#include "user32/dialogs/popup_menu.h"

namespace hosted::user32 {
namespace {

bool tracking = false;

bool IsKeyMessage(UINT message) {
    return message >= WM_KEYFIRST && message <= WM_KEYLAST;
}

}  // namespace

void TrackMenu(HWND owner) {
    if (tracking) {
        return;
    }
    tracking = true;
    while (OpenPopupOf(owner) != nullptr) {
        MSG msg;
        if (!GetMessageA(&msg, nullptr, 0, 0)) {
            ClosePopup(owner);
            PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        if (IsKeyMessage(msg.message)) {
            // Key presses drive the menu; releases and characters belong to it too.
            if (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN) {
                if (msg.wParam == VK_MENU) {
                    ClosePopup(owner);
                } else {
                    PopupKey(owner, msg.wParam);
                }
            }
            continue;
        }
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    tracking = false;
}

}  // namespace hosted::user32
