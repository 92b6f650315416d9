// A stand-in for the Display control panel in the Windows tests: it opens a window of its own,
// starts the saver given on its command line with "/p <that window>" and the options after it,
// and lets it run there until it exits. It prints the size of the saver window it saw inside
// its own ("preview 152x112") and ends with the saver's exit code, or 3 when the saver never
// made a window there.
//     velmora_preview_host.exe <saver.scr> [saver options...]
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

LRESULT CALLBACK HostProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    if (__argc < 2) {
        std::fprintf(stderr, "usage: velmora_preview_host <saver.scr> [options]\n");
        return 2;
    }
    WNDCLASSA wc{};
    wc.lpfnWndProc = HostProc;
    wc.hInstance = instance;
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH));
    wc.lpszClassName = "VelmoraPreviewHost";
    RegisterClassA(&wc);
    HWND host = CreateWindowExA(0, wc.lpszClassName, "Preview host", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 40,
                                40, 152, 112, nullptr, nullptr, instance, nullptr);
    std::string command = std::string("\"") + __argv[1] + "\" /p " +
                          std::to_string(reinterpret_cast<uintptr_t>(host));
    for (int i = 2; i < __argc; ++i) {
        command += std::string(" \"") + __argv[i] + "\"";
    }
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process)) {
        std::fprintf(stderr, "cannot start %s\n", command.c_str());
        return 1;
    }
    // Keep the host window alive (and its messages flowing) until the saver ends.
    RECT seen{};
    for (;;) {
        if (HWND saver = FindWindowExA(host, nullptr, "VelmoraScreenSaverClass", nullptr)) {
            GetClientRect(saver, &seen);
        }
        const DWORD woke = MsgWaitForMultipleObjects(1, &process.hProcess, FALSE, 30000,
                                                     QS_ALLINPUT);
        if (woke != WAIT_OBJECT_0 + 1) {
            break;
        }
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            DispatchMessageA(&msg);
        }
    }
    DWORD code = 1;
    GetExitCodeProcess(process.hProcess, &code);
    if (seen.right == 0) {
        std::fprintf(stderr, "no saver window inside the host\n");
        code = 3;
    } else {
        std::printf("preview %ldx%ld\n", static_cast<long>(seen.right),
                    static_cast<long>(seen.bottom));
    }
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
    DestroyWindow(host);
    return static_cast<int>(code);
}
