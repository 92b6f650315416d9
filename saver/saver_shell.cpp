// The saver window's procedure and the framework's dialog-class hook.
#include "saver/saver_shell.h"

#include <commctrl.h>

#include "saver/edition_table.h"
#include "saver/saver_settings.h"
#include "saver/scene.h"

namespace {

void OnCreate(HWND window) {
    SelectSettingsKey(window, Edition().registryKey);
    LoadSpriteCounts();
    BuildScene(window, hMainInstance);
    ShellState& shell = Shell();
    shell.timerId = SetTimer(window, kStartTimerId, Edition().startDelay, nullptr);
}

// A window that a host resizes (a daemon's or a settings program's window) gets a scene of its
// new size: the sprites' travel area and the stage always match the window.
void OnSize(HWND window, LPARAM size) {
    SceneState& scene = Scene();
    if (scene.stage == nullptr || scene.window != window ||
        (LOWORD(size) == scene.width && HIWORD(size) == scene.height)) {
        return;
    }
    LoadSpriteCounts();
    BuildScene(window, hMainInstance);
}

void StopStartTimer(HWND window) {
    ShellState& shell = Shell();
    if (shell.timerId != 0) {
        KillTimer(window, shell.timerId);
        shell.timerId = 0;
    }
}

// The first tick starts the frame loop, inside this message's handling. Only one loop runs at
// a time (a tick still queued when the loop started is ignored), and only on a built scene.
void OnTimer(HWND window) {
    ShellState& shell = Shell();
    if (ScreenSaverVerifyingPassword() || shell.looping) {
        return;
    }
    StopStartTimer(window);
    if (Scene().stage == nullptr) {
        return;
    }
    shell.stopped = FALSE;
    shell.looping = TRUE;
    RunFrameLoop(window);
    shell.looping = FALSE;
}

}  // namespace

ShellState& Shell() {
    static ShellState shell = {TRUE, TRUE, 0, FALSE};
    return shell;
}

void ResetShell() {
    Shell() = {TRUE, TRUE, 0, FALSE};
}

void SetProgramIcon(HWND dialog) {
    if (HICON icon = LoadIconA(hMainInstance, MAKEINTRESOURCEA(ID_APP))) {
        SendMessageA(dialog, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
        SendMessageA(dialog, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
    }
}

LRESULT WINAPI ScreenSaverProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_CREATE:
            OnCreate(hwnd);
            break;
        case WM_DESTROY:
            StopStartTimer(hwnd);
            TearDownScene();
            break;
        case WM_CLOSE:
            if (!Shell().fullScreen && !Shell().stopped) {
                TearDownScene();  // a preview whose scene runs: the window stays
                return 0;
            }
            break;
        case WM_TIMER:
            OnTimer(hwnd);
            break;
        case WM_SIZE:
            OnSize(hwnd, lParam);
            break;
        default:
            break;
    }
    return DefScreenSaverProc(hwnd, msg, wParam, lParam);
}

// The configuration dialog's spin controls are common controls: register their class before
// the framework opens the dialog.
BOOL WINAPI RegisterDialogClasses(HANDLE) {
    InitCommonControls();
    return TRUE;
}
