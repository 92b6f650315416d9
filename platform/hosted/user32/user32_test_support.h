// Test helpers for USER: a window class whose procedure logs the messages it receives.
#pragma once

#include <string>
#include <vector>

#include "windows.h"

namespace user32_test {

struct Logged {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

inline std::vector<Logged>& Log() {
    static std::vector<Logged> log;
    return log;
}

// Messages of one kind in the log, in order.
inline std::vector<Logged> Only(UINT message) {
    std::vector<Logged> out;
    for (const Logged& l : Log()) {
        if (l.message == message) {
            out.push_back(l);
        }
    }
    return out;
}

inline LRESULT CALLBACK LoggingProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    Log().push_back(Logged{hwnd, msg, wParam, lParam});
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

// Registers "logging" (black background) and clears the log.
inline void RegisterLogging(WNDPROC proc = LoggingProc, int extraBytes = 0) {
    Log().clear();
    WNDCLASSA wc{};
    wc.lpfnWndProc = proc;
    wc.lpszClassName = "logging";
    wc.cbWndExtra = extraBytes;
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    RegisterClassA(&wc);
}

inline HWND TopLevel(DWORD style = WS_OVERLAPPED, int w = 200, int h = 100) {
    return CreateWindowExA(0, "logging", "top", style, 10, 20, w, h, nullptr, nullptr, nullptr,
                           nullptr);
}

inline HWND Child(HWND parent, int id, int x, int y, int w, int h, DWORD style = WS_VISIBLE) {
    return CreateWindowExA(0, "logging", "child", WS_CHILD | style, x, y, w, h, parent,
                           reinterpret_cast<HMENU>(static_cast<intptr_t>(id)), nullptr, nullptr);
}

// Takes and dispatches everything waiting (no idle steps beyond the last empty poll).
inline int Pump(HWND filter = nullptr) {
    MSG msg;
    int n = 0;
    while (PeekMessageA(&msg, filter, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
        ++n;
    }
    return n;
}

}  // namespace user32_test
