// The saver's settings: the registry key, reading and writing values, and the clamps.
#include "saver/saver_settings.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/scrnsave.h"
#include "saver/edition_table.h"

namespace {

// Keeps the saver's speed and sprite counts in one shared SaverSettings and moves them to and from
// the registry. SelectSettingsKey has to come first: it records the path that OpenKey opens anew
// for each read or write. LoadSpriteCounts and LoadSpeed then merge saved values with those given
// for the run, which ScreenSaverCheckSettings tests against the edition's limits.
struct SettingsKey {
    std::string path;                  // under HKEY_CURRENT_USER
    char classText[kKeyClassMax + 1];  // class text of a key created here
};

SettingsKey& Key() {
    static SettingsKey key = {};
    return key;
}

// Opens the selected key, creating it when it is missing: ERROR_SUCCESS or the failure.
LSTATUS OpenKey(HKEY* key) {
    SettingsKey& settings = Key();
    // With no key selected the registry is not touched: ReadSetting returns its fallback, and
    // WriteSetting fails with this code as the last error.
    if (settings.path.empty()) {
        return ERROR_INVALID_PARAMETER;
    }
    DWORD disposition = 0;
    return RegCreateKeyExA(HKEY_CURRENT_USER, settings.path.c_str(), 0, settings.classText,
                           REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, key, &disposition);
}

}  // namespace

SaverSettings& Settings() {
    // Initialised once, from the edition in force at the first call; after a change of edition the
    // old defaults stay until ResetSettings or a load replaces them.
    static SaverSettings settings = {Edition().speedDefault, Edition().sprite1Default,
                                     Edition().sprite2Default};
    return settings;
}

void ResetSettings() {
    const EditionTable& edition = Edition();
    Settings() = {edition.speedDefault, edition.sprite1Default, edition.sprite2Default};
    Key().path.clear();
    Key().classText[0] = '\0';
}

void SelectSettingsKey(HWND window, const char* keyPath) {
    SettingsKey& key = Key();
    // A null path deselects the key, as ResetSettings does.
    key.path = keyPath != nullptr ? keyPath : "";
    std::memset(key.classText, 0, sizeof key.classText);
    // Without a class name, as for a null window, the key is still usable and is created with an
    // empty class text.
    if (GetClassNameA(window, key.classText, sizeof key.classText) <= 0) {
        key.classText[0] = '\0';
    }
}

LONG ReadSetting(const char* name, LONG fallback) {
    HKEY key = nullptr;
    if (OpenKey(&key) != ERROR_SUCCESS) {
        return fallback;
    }
    BYTE data[4] = {0, 0, 0, 0};  // a shorter value leaves the rest zero
    DWORD type = 0;
    DWORD size = sizeof data;
    // The size goes in as 4, so a longer value fails with ERROR_MORE_DATA and ends in the
    // fallback. The type is fetched but not checked.
    LSTATUS status = RegQueryValueExA(key, name, nullptr, &type, data, &size);
    RegCloseKey(key);
    if (status != ERROR_SUCCESS) {
        return fallback;  // missing, or longer than 4 bytes
    }
    // Assembled byte by byte, independent of the host's byte order: 10 27 00 00 gives 0x2710,
    // which is 10000, and four ff bytes give -1.
    return static_cast<LONG>(DWORD{data[0]} | DWORD{data[1]} << 8 | DWORD{data[2]} << 16 |
                             DWORD{data[3]} << 24);
}

BOOL WriteSetting(const char* name, LONG value) {
    HKEY key = nullptr;
    LSTATUS status = OpenKey(&key);
    if (status == ERROR_SUCCESS) {
        // Shifting the unsigned form keeps negative values well defined: -5 becomes 0xfffffffb and
        // is stored as fb ff ff ff.
        const DWORD bits = static_cast<DWORD>(value);
        const BYTE data[4] = {BYTE(bits), BYTE(bits >> 8), BYTE(bits >> 16), BYTE(bits >> 24)};
        status = RegSetValueExA(key, name, 0, REG_DWORD, data, sizeof data);
        RegCloseKey(key);
    }
    if (status != ERROR_SUCCESS) {
        // Registry functions return their error instead of setting the last error, so it is passed
        // on here, whether opening or storing failed.
        SetLastError(static_cast<DWORD>(status));
        return FALSE;
    }
    return TRUE;
}

void SetSpeed(LONG value) {
    const EditionTable& edition = Edition();
    Settings().speed = std::clamp(value, edition.speedMin, edition.speedMax);
}

void ClampSpriteCounts(LONG* count1, LONG* count2) {
    const EditionTable& edition = Edition();
    *count1 = std::clamp(*count1, LONG{0}, edition.sprite1Max);
    *count2 = std::clamp(*count2, LONG{0}, edition.sprite2Max);
    // The sum is tested after the clamps. In edition IV, 7 and 3 become 2 and 3 and stay, while 2
    // and 10 make 12, above 10, and become 1 and 5.
    if (*count1 + *count2 > edition.countCap) {
        *count1 = edition.sprite1Default;
        *count2 = edition.sprite2Default;
    }
}

void LoadSpriteCounts() {
    const EditionTable& edition = Edition();
    LONG count1 = ReadSetting(kSprite1Value, edition.sprite1Default);
    LONG count2 = ReadSetting(kSprite2Value, edition.sprite2Default);
    ClampSpriteCounts(&count1, &count2);
    // A count given for this run stays; a saved one yields to it when both exceed the cap, as
    // the settings dialog lets the count the user did not touch yield.
    LONG given = 0;
    // Given counts are not clamped here; they rely on ScreenSaverCheckSettings having accepted
    // them, which also keeps the cap minus a given count from going below 0.
    if (ScreenSaverRunSetting(SCRNSAVE_SETTING_COUNT1, &given)) {
        count1 = given;
        count2 = std::min(count2, edition.countCap - count1);
    }
    if (ScreenSaverRunSetting(SCRNSAVE_SETTING_COUNT2, &given)) {
        count2 = given;
        // Count 1 yields only if it was saved. In edition IV with 2 and 7 saved, a given count 2
        // of 10 leaves min(2, 10 - 10) = 0 for count 1.
        if (!ScreenSaverRunSetting(SCRNSAVE_SETTING_COUNT1, nullptr)) {
            count1 = std::min(count1, edition.countCap - count2);
        }
    }
    Settings().sprite1Count = count1;
    Settings().sprite2Count = count2;
}

LONG LoadSpeed() {
    LONG speed = 0;
    if (!ScreenSaverRunSetting(SCRNSAVE_SETTING_SPEED, &speed)) {
        // May lie outside the edition's range; SetSpeed does the clamping.
        speed = ReadSetting(kSpeedValue, Edition().speedDefault);
    }
    return speed;
}

BOOL WINAPI ScreenSaverCheckSettings(LPSTR reason, int size) {
    const EditionTable& edition = Edition();
    struct Limit {
        int which;
        const char* option;
        LONG low;
        LONG high;
    };
    const Limit limits[] = {
        {SCRNSAVE_SETTING_SPEED, "--speed", edition.speedMin, edition.speedMax},
        {SCRNSAVE_SETTING_COUNT1, "--count1", 0, edition.sprite1Max},
        {SCRNSAVE_SETTING_COUNT2, "--count2", 0, edition.sprite2Max},
    };
    LONG value = 0;
    for (const Limit& limit : limits) {
        // A setting not given for this run is skipped, so saved values are not judged here. The
        // first one out of range supplies the reason; on acceptance the buffer is left unwritten.
        if (ScreenSaverRunSetting(limit.which, &value) &&
            (value < limit.low || value > limit.high)) {
            std::snprintf(reason, size, "%s is %ld to %ld, not %ld", limit.option, long{limit.low},
                          long{limit.high}, long{value});
            return FALSE;
        }
    }
    // Both counts have passed their own ranges by now, so the sum is small and cannot overflow.
    LONG count1 = 0;
    LONG count2 = 0;
    if (ScreenSaverRunSetting(SCRNSAVE_SETTING_COUNT1, &count1) &&
        ScreenSaverRunSetting(SCRNSAVE_SETTING_COUNT2, &count2) &&
        count1 + count2 > edition.countCap) {
        std::snprintf(reason, size, "--count1 and --count2 together are at most %ld, not %ld",
                      long{edition.countCap}, long{count1 + count2});
        return FALSE;
    }
    return TRUE;
}

void PreviewCounts(LONG c1, LONG c2, LONG* shown1, LONG* shown2) {
    // Kind 1 is served first: (c1 + 4) / 5 rounds up, so 0 gives 0 and 1 to 5 give 1. Kind 2 gets
    // what is left of the budget: in edition IV, counts 1 and 5 show as 1 and 4 - 1 = 3.
    const LONG budget = Edition().previewBudget;
    *shown1 = (c1 + 4) / 5;
    *shown2 = c2;
    if (*shown1 + *shown2 > budget) {
        *shown2 = std::max(LONG{0}, budget - *shown1);
    }
}
