// Test helpers for dialogs and controls: templates installed as test resources, and a dialog
// procedure that records what it is sent and ends the dialog on the commands it is told to.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "kernel32/resources.h"
#include "windows.h"

namespace dialog_support {

// Installs dialog templates (RT_DIALOG) and menus (RT_MENU) under numbers.
struct Resources {
    hosted::TestResources table;
    Resources& Dialog(int id, const std::string& text) {
        table.Add(RT_DIALOG, MAKEINTRESOURCEA(id), text.data(), text.size());
        return *this;
    }
    Resources& Menu(int id, const std::string& text) {
        table.Add(RT_MENU, MAKEINTRESOURCEA(id), text.data(), text.size());
        return *this;
    }
    void Install() const { table.Install(); }
};

struct Sent {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// What the recording procedure saw, and what it does.
struct Recorder {
    std::vector<Sent> sent;
    std::vector<UINT> endOn = {IDOK, IDCANCEL};  // WM_COMMAND ids that end the dialog with the id
    BOOL initResult = TRUE;
    std::function<void(HWND)> onInit;
    std::function<INT_PTR(HWND, UINT, WPARAM, LPARAM)> extra;  // tried first; -1: not handled

    std::vector<Sent> Only(UINT message) const {
        std::vector<Sent> out;
        for (const Sent& s : sent) {
            if (s.message == message) {
                out.push_back(s);
            }
        }
        return out;
    }
    // The WM_COMMAND notifications with code `code` from control `id`.
    int Notifications(int id, WORD code) const {
        int n = 0;
        for (const Sent& s : Only(WM_COMMAND)) {
            n += LOWORD(s.wParam) == id && HIWORD(s.wParam) == code;
        }
        return n;
    }
};

inline Recorder*& CurrentRecorder() {
    static Recorder* recorder = nullptr;
    return recorder;
}

inline INT_PTR CALLBACK RecordingProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
    Recorder* r = CurrentRecorder();
    if (!r) {
        return FALSE;
    }
    r->sent.push_back(Sent{msg, wParam, lParam});
    if (r->extra) {
        INT_PTR handled = r->extra(dialog, msg, wParam, lParam);
        if (handled != -1) {
            return handled;
        }
    }
    if (msg == WM_INITDIALOG) {
        if (r->onInit) {
            r->onInit(dialog);
        }
        return r->initResult;
    }
    if (msg == WM_COMMAND) {
        for (UINT id : r->endOn) {
            if (LOWORD(wParam) == id) {
                EndDialog(dialog, id);
                return TRUE;
            }
        }
    }
    return FALSE;
}

// Runs dialog `id` modally with the recording procedure.
inline INT_PTR Run(Recorder* recorder, int id, HWND owner = nullptr) {
    CurrentRecorder() = recorder;
    INT_PTR result = DialogBoxParamA(nullptr, MAKEINTRESOURCEA(id), owner, RecordingProc, 0);
    CurrentRecorder() = nullptr;
    return result;
}

}  // namespace dialog_support
