// Operations shared by the USER files (creation, painting, state, the queue): invalidation,
// native windows, activation, the queue and timers. Later USER modules (dialogs, controls,
// menus, the screen-saver framework) may use them too.
#pragma once

#include <cstdint>
#include <vector>

#include "user32/window_store.h"
#include "windows.h"

namespace hosted::user32 {

// ---- Painting
// Adds `rect` (client coordinates; null: the whole client area) to the window's update region.
// Without WS_CLIPCHILDREN the shown children under it are invalidated too, since the window's
// painting covers them.
void InvalidateArea(Window* w, const RECT* rect, bool erase);
// The first shown window (parents before children) with a non-empty update region that
// matches the filter (null: any; otherwise the window or one below it).
HWND FindWindowToPaint(HWND filter);

// ---- Native windows
// Creates or destroys a top-level window's native window to match WS_VISIBLE (a foreign window
// keeps its own); a new native window shows the whole store.
void SyncNative(Window* w);
// A top-level window's new size: the store follows; WM_SIZE is sent and the window repainted.
void ApplyTopLevelSize(HWND hwnd, int width, int height);

// Gives a window a non-client area (insets on each side of its frame, such as a menu bar at the
// top): the client area shrinks, WM_SIZE reports it, and the frame is painted again
// (WM_NCPAINT from the next BeginPaint; draw it through gdi32::GetFrameDC).
void SetNonClientInsets(HWND hwnd, const RECT& insets);

// ---- Activation and focus
// Makes a top-level window the active one (WM_ACTIVATE to the old and the new window).
void Activate(HWND hwnd);
// A window subtree is going: the focus, the active window and the capture leave it.
void LeaveSubtree(HWND root);

// ---- The queue
// Thread-safe: appends a posted message (or puts it first).
void PostToQueue(const MSG& msg, bool front);
// Takes (or, without `remove`, copies) the first posted message matching the filters.
bool TakeQueued(HWND filter, UINT first, UINT last, bool remove, MSG* out);
// Drops the posted messages for these windows.
void DiscardQueued(const std::vector<HWND>& windows);
// True when `message` for `hwnd` passes PeekMessageA's window and range filters.
bool MessageMatches(HWND hwnd, UINT message, HWND filter, UINT first, UINT last);
// Real clock: the tick count until which an empty PeekMessageA may sleep (waking for input,
// posted messages and timers) instead of for at most 1 ms. A polling loop that knows when it
// next has work sets it; a time that has passed brings back the 1 ms wait.
void SetIdleDeadline(uint32_t tick);

// ---- Timers
// Takes (or copies) the WM_TIMER of the earliest due timer matching the filters.
bool TakeDueTimer(HWND filter, UINT first, UINT last, bool remove, MSG* out);
// Milliseconds until the next timer is due (0 when one is due); false without timers.
bool NextTimerDue(uint32_t* ms);
void KillTimersOf(HWND hwnd);

// ---- Input
// Turns the host's waiting events into queued messages.
void PumpHostEvents();
// A key message was taken from the queue: GetKeyState and TranslateMessage follow it, so that
// they see the keys as they were when that message was made.
void NoteRetrieved(const MSG& msg);
// The cursor position in screen coordinates, as the last mouse event left it.
POINT CursorPosition();

// ---- Messages
// Sends a message to a window's procedure; 0 for a window that is gone.
LRESULT Send(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace hosted::user32
