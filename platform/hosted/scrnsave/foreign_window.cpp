// Drawing into a native window of another program.
#include "scrnsave/foreign_window.h"

#include "hosted_reset.h"
#include "user32/hosted_user32.h"

namespace scrnsave {
namespace {

HWND wrapper = nullptr;  // the wrapped native window, while it is in use

void Forget() {
    wrapper = nullptr;
}

hosted::ResetRegistrar registrar(&Forget);

// Replaces the wrapper's procedure: its child, the saver window, always fills it.
LRESULT CALLBACK WrapperProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_SIZE) {
        auto child = reinterpret_cast<HWND>(GetWindowLongPtrA(hwnd, GWL_USERDATA));
        if (child != nullptr && IsWindow(child)) {
            MoveWindow(child, 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
        }
        return 0;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

}  // namespace

HWND CreateForeignWindow(uint64_t handle, LPCSTR className, HINSTANCE instance) {
    ReleaseForeignWindow();
    HWND parent = hosted::user32::CreateForeignWindow(handle);
    if (parent == nullptr)
        return nullptr;
    SetWindowLongPtrA(parent, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&WrapperProc));
    RECT client{};
    GetClientRect(parent, &client);
    HWND saver = CreateWindowExA(0, className, "", WS_CHILD | WS_VISIBLE, 0, 0, client.right,
                                 client.bottom, parent, nullptr, instance, nullptr);
    if (saver == nullptr) {
        DestroyWindow(parent);
        return nullptr;
    }
    SetWindowLongPtrA(parent, GWL_USERDATA, reinterpret_cast<LONG_PTR>(saver));
    wrapper = parent;
    return saver;
}

void ReleaseForeignWindow() {
    if (wrapper != nullptr && IsWindow(wrapper))
        DestroyWindow(wrapper);
    wrapper = nullptr;
}

}  // namespace scrnsave
