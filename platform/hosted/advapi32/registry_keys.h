// The table of open registry keys of this process: each handle names a key path below
// HKEY_CURRENT_USER and the access it was opened with.
#pragma once

#include <map>
#include <mutex>
#include <string>

#include "windows.h"

namespace advapi32 {

struct OpenKey {
    std::string path;  // below HKEY_CURRENT_USER, "" for the hive's root
    REGSAM access = 0;
};

class RegistryKeys {
public:
    static RegistryKeys& Instance();

    HKEY Add(const OpenKey& key);
    // The key behind a handle (HKEY_CURRENT_USER itself included); false for unknown handles.
    bool Find(HKEY handle, OpenKey* key);
    // Forgets a handle; false when it is not an open key. The predefined hive always closes.
    bool Remove(HKEY handle);
    // Forgets every handle.
    void Clear();

private:
    std::mutex mutex_;
    std::map<ULONG_PTR, OpenKey> keys_;
    ULONG_PTR next_ = 0x1000;
};

}  // namespace advapi32
