// The framework's per-run state, its globals and the hooks the saver calls.
#include "scrnsave/saver_session.h"

#include "headless/headless.h"
#include "hosted_reset.h"
#include "scrnsave.h"
#include "scrnsave/scaled_host.h"
#include "sdl2/sdl2.h"
#include "user32/window_store.h"

// Keeps the state of one run in a single SaverSession and answers the saver's hooks from it. Begin
// stores the command line and clears the previous run's state; after that, window messages and
// finished frames are reported to the session, which decides when to close and takes the
// screenshot. The global functions at the end pass frame reports in and hand the seed and settings
// out.
HINSTANCE hMainInstance = nullptr;
HWND hMainWindow = nullptr;
BOOL fChildPreview = FALSE;
BOOL fOnWin95 = TRUE;

namespace scrnsave {
namespace {

void ResetSession() {
    SaverSession::Current().Begin(CommandLine());
}

hosted::ResetRegistrar registrar(&ResetSession);

}  // namespace

SaverSession& SaverSession::Current() {
    static SaverSession session;
    return session;
}

// The old state is dropped before the copy, so `line` must not refer to this session's own line_.
void SaverSession::Begin(const CommandLine& line) {
    *this = SaverSession();
    line_ = line;
    hMainInstance = nullptr;
    hMainWindow = nullptr;
    fChildPreview = FALSE;
}

// The new watch has no reference point yet, so the next motion message sets one.
void SaverSession::SetCoversScreen(bool covers) {
    coversScreen_ = covers;
    watch_ = InputWatch(covers);
}

// True at most once per run, so further input does not ask for a second close.
bool SaverSession::InputEndsSaver(UINT msg, LPARAM lParam) {
    if (!watch_.Ends(msg, lParam) || closeRequested_)
        return false;
    closeRequested_ = true;
    return true;
}

void SaverSession::FrameDone(HWND window) {
    ++frames_;
    // The equality makes this happen once: with --frames 3, a fourth frame drawn before WM_CLOSE
    // is handled does nothing. The picture comes first, while the window still exists.
    if (line_.frames > 0 && frames_ == line_.frames) {
        TakeScreenshot(window);
        if (window != nullptr) {
            PostMessageA(window, WM_CLOSE, 0, 0);
        }
    }
}

bool SaverSession::TakeScreenshot(HWND window) {
    // A repeated call writes nothing and reports the first outcome.
    if (line_.screenshot.empty() || screenshotTaken_)
        return !screenshotFailed_;
    screenshotTaken_ = true;
    hosted::user32::Window* record = hosted::user32::FindRecord(window);
    hosted::user32::Window* top = record ? hosted::user32::TopLevelOf(record) : nullptr;
    bool saved = false;
    if (top != nullptr && top->native != 0) {
        // The picture is the real window's, also when --scale magnifies it.
        host::Backend* shown = &host::Current();
        host::Install(ScaledHost::RealOfInstalled());
        saved = headless::Current() != nullptr ? headless::SavePng(top->native, line_.screenshot)
                                               : sdl2::SavePng(top->native, line_.screenshot);
        host::Install(shown);
    }
    screenshotFailed_ = !saved;
    return saved;
}

}  // namespace scrnsave

BOOL WINAPI ScreenSaverVerifyingPassword() {
    return FALSE;
}

void WINAPI ScreenSaverFrameDone(HWND window) {
    scrnsave::SaverSession::Current().FrameDone(window != nullptr ? window : hMainWindow);
}

BOOL WINAPI ScreenSaverSeed(unsigned* seed) {
    const scrnsave::CommandLine& line = scrnsave::SaverSession::Current().Line();
    // The flag decides, because a seed of 0 looks the same as the default.
    if (!line.seedGiven)
        return FALSE;
    if (seed != nullptr)
        *seed = line.seed;
    return TRUE;
}

BOOL WINAPI ScreenSaverRunSetting(int which, LONG* value) {
    const scrnsave::CommandLine& line = scrnsave::SaverSession::Current().Line();
    long given = which == SCRNSAVE_SETTING_SPEED    ? line.speed
                 : which == SCRNSAVE_SETTING_COUNT1 ? line.count1
                 : which == SCRNSAVE_SETTING_COUNT2 ? line.count2
                                                    : scrnsave::kSettingNotGiven;
    // An unknown `which` ends here too, while a given 0 is passed on.
    if (given == scrnsave::kSettingNotGiven)
        return FALSE;
    if (value != nullptr)
        *value = static_cast<LONG>(given);
    return TRUE;
}
