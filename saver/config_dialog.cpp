// The settings dialog's procedure and its command, speed-bar and spin-control handling.
#include "saver/config_dialog.h"

#include <algorithm>
#include <cstdio>

#include "platform/commctrl.h"
#include "platform/scrnsave.h"
#include "saver/about_box.h"
#include "saver/edition_table.h"
#include "saver/saver_settings.h"
#include "saver/saver_shell.h"

namespace {

// Tells the user that the settings could not be stored, and why (the system's text of the
// registry's error). The dialog closes all the same; what was stored before stays.
void ReportSaveFailure(HWND dialog, DWORD error) {
    char reason[512];
    if (FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error,
                       0, reason, sizeof reason, nullptr) == 0) {
        std::snprintf(reason, sizeof reason, "Error %lu.", static_cast<unsigned long>(error));
    }
    char text[640];
    std::snprintf(text, sizeof text, "The settings could not be saved.\n\n%s", reason);
    char caption[64];
    if (LoadStringA(hMainInstance, IDS_DESCRIPTION, caption, sizeof caption) <= 0) {
        std::snprintf(caption, sizeof caption, "%s", Edition().name);
    }
    MessageBoxA(dialog, text, caption, MB_OK | MB_ICONEXCLAMATION);
}

void SaveSettings(HWND dialog) {
    // Every value is tried; the first failure is reported once.
    DWORD error = ERROR_SUCCESS;
    const struct {
        const char* name;
        LONG value;
    } values[] = {{kSpeedValue, ConfigDialog().speed},
                  {kSprite1Value, Settings().sprite1Count},
                  {kSprite2Value, Settings().sprite2Count}};
    for (const auto& v : values) {
        if (!WriteSetting(v.name, v.value) && error == ERROR_SUCCESS) {
            error = GetLastError();
        }
    }
    if (error != ERROR_SUCCESS) {
        ReportSaveFailure(dialog, error);
    }
}

void OnTimer(HWND dialog) {
    ConfigDialogState& state = ConfigDialog();
    if (state.looping) {
        return;  // a tick left over while a loop runs; only one loop at a time
    }
    Shell().stopped = FALSE;
    if (state.timerId != 0) {
        KillTimer(dialog, state.timerId);
        state.timerId = 0;
    }
    state.looping = true;
    PreviewLoop(dialog);
    state.looping = false;
}

void OnDestroy(HWND dialog) {
    ConfigDialogState& state = ConfigDialog();
    if (state.timerId != 0) {
        KillTimer(dialog, state.timerId);
        state.timerId = 0;
    }
    // A dialog destroyed other than through OK or Cancel takes its stages with it; nothing
    // may be built on its windows any more.
    state.closing = true;
    ReleaseDialogScenes();
}

// Steps a count by one click of its spin control: a position above the last one reported is
// the down arrow, anything else (a lower position, or the same one at a limit) the up arrow.
void StepCount(LONG* count, LONG maximum, LONG* lastPosition, LONG position) {
    *count = *lastPosition < position ? *count - 1 : *count + 1;
    *count = std::clamp(*count, LONG{0}, maximum);
    *lastPosition = position;
}

}  // namespace

ConfigDialogState& ConfigDialog() {
    static ConfigDialogState state = {};
    return state;
}

BOOL WINAPI ScreenSaverConfigureDialog(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_INITDIALOG:
            // The spin controls' library registers its classes when the program starts; the
            // call makes sure the program links it.
            InitCommonControls();
            SetProgramIcon(dialog);
            InitDialog(dialog);
            ConfigDialog().timerId =
                SetTimer(dialog, kPreviewTimerId, Edition().dialogPeriod, nullptr);
            return TRUE;
        case WM_TIMER:
            OnTimer(dialog);
            return FALSE;
        case WM_COMMAND:
            return static_cast<BOOL>(OnCommand(dialog, wParam, lParam));
        case WM_HSCROLL:
            return static_cast<BOOL>(OnSpeedScroll(dialog, wParam, lParam));
        case WM_VSCROLL:
            return static_cast<BOOL>(OnSpin(dialog, wParam, lParam));
        case WM_PAINT:
            // The thumbnails are rendered once the dialog has painted itself around them.
            PostMessageA(dialog, WM_COMMAND, kCmdPaintThumbs, 0);
            return FALSE;
        case WM_DESTROY:
            OnDestroy(dialog);
            return FALSE;
        default:
            return FALSE;
    }
}

INT_PTR OnCommand(HWND dialog, WPARAM wParam, LPARAM lParam) {
    ConfigDialogState& state = ConfigDialog();
    const int id = LOWORD(wParam);
    switch (id) {
        case IDOK:
            SaveSettings(dialog);
            state.closing = true;
            return 0;
        case IDCANCEL:
            state.closing = true;
            return 0;
        case kCmdAbout:
            DialogBoxParamA(hMainInstance, MAKEINTRESOURCEA(kDialogAbout), dialog, AboutProc, 0);
            return 0;
        case kCmdPaintThumbs:
            if (!Shell().stopped) {
                RenderThumbnails();
            }
            return 1;
        case kIdCount1:
        case kIdCount2:
            if (HIWORD(wParam) == EN_KILLFOCUS) {
                ApplyCountEdits(reinterpret_cast<HWND>(lParam));
                return 0;
            }
            return 1;
        default:
            return 1;
    }
}

INT_PTR OnSpeedScroll(HWND dialog, WPARAM wParam, LPARAM) {
    ConfigDialogState& state = ConfigDialog();
    const EditionTable& edition = Edition();
    switch (LOWORD(wParam)) {
        case SB_LINELEFT:
        case SB_PAGELEFT:
            state.speed -= 1;
            break;
        case SB_LINERIGHT:
        case SB_PAGERIGHT:
            state.speed += 1;
            break;
        case SB_THUMBPOSITION:
            state.speed = HIWORD(wParam);
            break;
        case SB_THUMBTRACK:
        case SB_ENDSCROLL:
            return 1;  // dragging changes nothing until the thumb is released
        case SB_LEFT:
            state.speed = edition.speedMin;
            break;
        case SB_RIGHT:
            state.speed = edition.speedMax;
            break;
        default:
            break;
    }
    state.speed = std::clamp(state.speed, edition.speedMin, edition.speedMax);
    SetScrollPos(GetDlgItem(dialog, kIdSpeedBar), SB_CTL, state.speed, TRUE);
    SetSpeed(state.speed);  // the running preview follows at once
    return 0;
}

INT_PTR OnSpin(HWND dialog, WPARAM wParam, LPARAM lParam) {
    if (LOWORD(wParam) != SB_THUMBPOSITION) {
        return 0;
    }
    ConfigDialogState& state = ConfigDialog();
    const EditionTable& edition = Edition();
    const LONG position = static_cast<SHORT>(HIWORD(wParam));
    HWND spin = reinterpret_cast<HWND>(lParam);
    SaverSettings& settings = Settings();
    if (spin == GetDlgItem(dialog, kIdSpin1)) {
        StepCount(&settings.sprite1Count, edition.sprite1Max, &state.lastSpin1, position);
    } else {
        StepCount(&settings.sprite2Count, edition.sprite2Max, &state.lastSpin2, position);
    }
    ShowCount(dialog, kIdCount1, settings.sprite1Count);
    ShowCount(dialog, kIdCount2, settings.sprite2Count);
    ApplyCountEdits(spin);
    return 0;
}
