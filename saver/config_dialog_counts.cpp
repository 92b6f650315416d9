// The settings dialog's sprite counts: taking them from their edits, the yield rule when their
// sum is above the edition's cap, and rebuilding the preview when what it shows changes.
#include <algorithm>
#include <cctype>
#include <cstdio>

#include "platform/scrnsave.h"
#include "saver/config_dialog.h"
#include "saver/edition_table.h"
#include "saver/saver_settings.h"
#include "saver/scene.h"

namespace {

// The decimal value at the start of the edit's text (after blanks and an optional sign), 0
// when there are no digits; a value too large for 32 bits stays at the largest one.
LONG CountFromEdit(HWND dialog, int id) {
    char text[kCountTextMax + 1] = {};
    GetDlgItemTextA(dialog, id, text, sizeof text);
    const char* p = text;
    while (*p == ' ' || *p == '\t') {
        ++p;
    }
    bool negative = false;
    if (*p == '+' || *p == '-') {
        negative = *p == '-';
        ++p;
    }
    long long value = 0;
    for (; std::isdigit(static_cast<unsigned char>(*p)); ++p) {
        value = std::min<long long>(value * 10 + (*p - '0'), 0x7FFFFFFF);
    }
    return static_cast<LONG>(negative ? -value : value);
}

// Both counts within their maxima and their sum within the cap: the one of the control the
// user changed stays, the other yields; a change from anywhere else restores both defaults.
void FitCounts(int changedId, LONG* count1, LONG* count2) {
    const EditionTable& edition = Edition();
    *count1 = std::clamp(*count1, LONG{0}, edition.sprite1Max);
    *count2 = std::clamp(*count2, LONG{0}, edition.sprite2Max);
    if (*count1 + *count2 <= edition.countCap) {
        return;
    }
    if (changedId == kIdCount1 || changedId == kIdSpin1) {
        *count2 = edition.countCap - *count1;
    } else if (changedId == kIdCount2 || changedId == kIdSpin2) {
        *count1 = edition.countCap - *count2;
    } else {
        *count1 = edition.sprite1Default;
        *count2 = edition.sprite2Default;
    }
}

}  // namespace

void ShowCount(HWND dialog, int id, LONG value) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", static_cast<int>(value));
    SetDlgItemTextA(dialog, id, text);
}

void ApplyCountEdits(HWND changed) {
    ConfigDialogState& state = ConfigDialog();
    // Once the dialog closes nothing may be built again (an edit loses the focus while the
    // dialog is being destroyed).
    if (state.closing || state.applying) {
        return;
    }
    state.applying = true;
    HWND dialog = state.dialog;
    LONG count1 = CountFromEdit(dialog, kIdCount1);
    LONG count2 = CountFromEdit(dialog, kIdCount2);
    FitCounts(changed != nullptr ? GetDlgCtrlID(changed) : 0, &count1, &count2);
    Settings().sprite1Count = count1;
    Settings().sprite2Count = count2;
    ShowCount(dialog, kIdCount1, count1);
    ShowCount(dialog, kIdCount2, count2);
    RebuildPreviewIfNeeded();
    state.applying = false;
}

void RebuildPreviewIfNeeded() {
    ConfigDialogState& state = ConfigDialog();
    LONG shown1 = 0;
    LONG shown2 = 0;
    PreviewCounts(Settings().sprite1Count, Settings().sprite2Count, &shown1, &shown2);
    if (shown1 == state.lastShown1 && shown2 == state.lastShown2) {
        return;  // the preview is left running untouched
    }
    state.lastShown1 = shown1;
    state.lastShown2 = shown2;
    // Sets stopped: a preview loop running further up the call stack ends after the current
    // dispatch and returns without cleaning up; the timer below starts the next one.
    TearDownScene();
    BuildScene(state.preview, hMainInstance);
    SetSpeed(state.speed);
    state.timerId = SetTimer(state.dialog, kPreviewTimerId, Edition().dialogPeriod, nullptr);
}
