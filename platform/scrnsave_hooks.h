// What the project's screen-saver frameworks offer beyond the Windows library's interface:
// the hosted one (platform/hosted/scrnsave) and the one built into the Windows programs
// (platform/windows/scrnsave) both supply these.
// Included after the Windows declarations (either set), which it uses.
#pragma once

// True while the framework is verifying a password before closing (never: neither framework
// asks for one).
BOOL WINAPI ScreenSaverVerifyingPassword();

// The saver's frame loop calls this once after each frame it has drawn on `window` (null: the
// saver window). After the number of frames given with --frames the framework saves the
// --screenshot picture and posts WM_CLOSE to that window.
void WINAPI ScreenSaverFrameDone(HWND window);
// The saver's frame loop calls this as each frame starts, with the tick count at which the
// next frame is due. Until then the framework lets the thread sleep until input, a posted
// message or a timer arrives: the loop polls as before, but the process sleeps between frames.
void WINAPI ScreenSaverNextFrameDue(HWND window, DWORD dueTick);
// The saver's loops call this when a poll of the queue found no message. Where the poll itself
// cannot sleep (the Windows programs), the framework lets the thread sleep until input, a
// posted message or a timer arrives, or the announced frame is due; it returns at once once
// that tick is reached. The hosted framework's PeekMessageA already sleeps so: there it
// returns at once.
void WINAPI ScreenSaverIdle(HWND window);
// True, with the seed in `seed`, when the command line fixed the random seed (--seed N); the
// saver then seeds its generator with it instead of the time in seconds.
BOOL WINAPI ScreenSaverSeed(unsigned* seed);

// Settings given on the command line for one run (--speed N, --count1 N, --count2 N).
#define SCRNSAVE_SETTING_SPEED 0
#define SCRNSAVE_SETTING_COUNT1 1
#define SCRNSAVE_SETTING_COUNT2 2
// True, with the value in `value`, when the command line gave the setting `which` for this run;
// the saver then uses it instead of its saved value.
BOOL WINAPI ScreenSaverRunSetting(int which, LONG* value);
// Supplied by the saver (a stand-in that accepts everything is used otherwise): checks the
// settings of the command line against the saver's own limits before anything runs. False,
// with a one-line reason in `reason` (`size` bytes), when one of them is out of bounds.
BOOL WINAPI ScreenSaverCheckSettings(LPSTR reason, int size);
