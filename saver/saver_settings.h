// The saver's three persisted settings and the operations that read and write them under the
// edition's registry key in the current user's hive, as 4-byte REG_DWORD values.
#pragma once

#include "platform/windows.h"

// Registry value names.
inline constexpr const char* kSpeedValue = "speed";
inline constexpr const char* kSprite1Value = "sprite 1 count";
inline constexpr const char* kSprite2Value = "sprite 2 count";

// Longest class text given to a newly created key (GetClassNameA into 40 characters).
constexpr int kKeyClassMax = 39;

// The settings the shell, the scene and the settings dialog share.
struct SaverSettings {
    LONG speed;         // current speed, 10..100 once SetSpeed has run: speed / 25 pixels a frame
    LONG sprite1Count;  // sprites of kind 1 ("flic" 116)
    LONG sprite2Count;  // sprites of kind 2 ("flic" 118)
};

// The process's settings.
SaverSettings& Settings();

// Makes `keyPath` the key that ReadSetting and WriteSetting use and takes the class name of
// `window` (at most 39 characters) as the class text of the key when it has to be created.
void SelectSettingsKey(HWND window, const char* keyPath);

// Reads value `name` as 4 raw bytes, little-endian, whatever its registry type; a shorter
// value reads as its bytes, zero-extended. The key is created when it is missing. Returns
// `fallback` when the key cannot be opened or the value is missing or longer than 4 bytes.
LONG ReadSetting(const char* name, LONG fallback);

// Stores `value` as a 4-byte REG_DWORD, creating the key when it is missing. True on success;
// on failure the registry's error code is the thread's last error.
BOOL WriteSetting(const char* name, LONG value);

// Clamps `value` to the edition's speed range and makes it the current speed.
void SetSpeed(LONG value);

// Clamps each count to 0..its edition maximum; when their sum exceeds the edition's cap, both
// become their edition defaults.
void ClampSpriteCounts(LONG* count1, LONG* count2);

// Reads both counts with the edition defaults, clamps them (ClampSpriteCounts) and stores them
// in Settings(). A count the command line gave for this run replaces the saved one; the other
// saved count then yields as far as the cap requires.
void LoadSpriteCounts();

// The speed of this run: the command line's --speed, else the saved value (unclamped).
LONG LoadSpeed();

// What a small (preview) window shows of the counts c1 and c2: one sprite of kind 1 when c1 is
// above 0, and kind 2 limited so that both together stay within the edition's preview budget.
void PreviewCounts(LONG c1, LONG c2, LONG* shown1, LONG* shown2);

// Back to the state at program start: speed 60, the edition's default counts, no key selected.
void ResetSettings();
