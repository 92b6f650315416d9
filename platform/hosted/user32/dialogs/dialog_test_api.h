// Driving dialogs in headless tests the way a user would: clicks on controls and menu items,
// typing, keys, focus moves and the window manager's close button, all injected as host input
// events so that they take the program's real input path (input translation, the focus, the
// capture, the dialog manager or the program's own message loop).
//
// A Script lists steps and runs them one at a time on a thread timer (every kStepMs of the
// platform clock), so that whichever loop is running when they fire (the modal loop of
// DialogBoxParamA, or a loop of the program's own inside WM_TIMER) takes the input of one step
// before the next. Steps act on the active window, the dialog on top:
//
//     dialog_test::Script user;
//     user.Click(1028).Type("12").Key(VK_TAB)
//         .Then([](HWND dialog) { EXPECT_EQ(dialog_test::Text(dialog, 1028), "12"); })
//         .Key(VK_RETURN);
//     user.Start();
//     INT_PTR result = DialogBoxParamA(nullptr, MAKEINTRESOURCEA(100), nullptr, Proc, 0);
//     EXPECT_TRUE(user.Finished());
//     EXPECT_TRUE(user.Failures().empty());
//
// A step that cannot be done (no active window, no such control) is noted in Failures(). Once
// every step has run, a script that still sees a dialog open after kGiveUpMs ends it with
// EndDialog (-2) and a WM_CLOSE and notes that, so that a test that went wrong does not hang.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "windows.h"

namespace dialog_test {

constexpr uint32_t kStepMs = 20;
constexpr uint32_t kGiveUpMs = 10000;

class Script {
public:
    Script();
    ~Script();
    Script(const Script&) = delete;
    Script& operator=(const Script&) = delete;

    // A left click at the centre of control `id`, or at a point of its client area.
    Script& Click(int id);
    Script& ClickAt(int id, int x, int y);
    // The three parts of a drag, each its own step (client points of control `id`).
    Script& Press(int id, int x, int y);
    Script& Move(int id, int x, int y);
    Script& Release(int id, int x, int y);
    // Opens the menu bar's pop-up that holds `command`, then clicks the command's item.
    Script& ClickMenu(UINT command);
    // A click on the title of menu bar item `index`.
    Script& ClickMenuTitle(int index);
    // Key presses for each character (US layout, Shift where needed), into the focus.
    Script& Type(const std::string& text);
    // One key pressed and released, with Shift held when asked.
    Script& Key(int vk, bool shift = false);
    // One key pressed and released while Alt is held (Alt+A opens a menu titled "&About").
    Script& AltKey(int vk);
    // Moves the focus to control `id` as the dialog manager does (WM_NEXTDLGCTL).
    Script& Focus(int id);
    // The window manager's close button on the active window.
    Script& Close();
    // Lets `ms` milliseconds pass before the next step.
    Script& Wait(uint32_t ms);
    // Runs `check` with the active window at this point.
    Script& Then(std::function<void(HWND)> check);

    // Starts running the steps (before the loop that should take them).
    void Start();
    bool Finished() const { return steps_.empty(); }
    const std::vector<std::string>& Failures() const { return failures_; }

private:
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD);
    void RunNext();
    void Fail(const std::string& what) { failures_.push_back(what); }
    HWND Control(int id);

    std::deque<std::function<void()>> steps_;
    std::vector<std::string> failures_;
    UINT_PTR timer_ = 0;
    uint32_t idleMs_ = 0;
    uint32_t waitMs_ = 0;
};

// ---- Single actions (queued as host events; the next loop that polls takes them)
// A left click at a client point of `window` (a control or a dialog); false when it is not
// shown on the headless host.
bool ClickWindow(HWND window, int x, int y);
bool MouseEvent(HWND window, int x, int y, int type);  // a host::EventType as int
bool KeyEvent(int vk, bool down);

// ---- Helpers
// Takes and dispatches every waiting message the way a program's own loop does (no dialog
// manager); returns how many there were.
int PumpMessages();
// The text of control `id` of `dialog`.
std::string Text(HWND dialog, int id);
// Saves the whole window (frame and client area) as PNG.
bool SaveScreenshot(HWND window, const std::string& path);

}  // namespace dialog_test
