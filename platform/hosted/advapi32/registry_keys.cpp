// Handles of open registry keys.
#include "registry_keys.h"

#include "hosted_reset.h"

namespace advapi32 {
namespace {

// A fresh host starts with no keys open.
void CloseAllKeys() {
    RegistryKeys::Instance().Clear();
}

hosted::ResetRegistrar registrar(&CloseAllKeys);

}  // namespace

RegistryKeys& RegistryKeys::Instance() {
    static RegistryKeys keys;
    return keys;
}

HKEY RegistryKeys::Add(const OpenKey& key) {
    std::lock_guard<std::mutex> guard(mutex_);
    next_ += 4;  // handles look like small aligned values, far from the predefined ones
    keys_[next_] = key;
    return reinterpret_cast<HKEY>(next_);
}

bool RegistryKeys::Find(HKEY handle, OpenKey* key) {
    if (handle == HKEY_CURRENT_USER) {
        *key = {"", KEY_ALL_ACCESS};
        return true;
    }
    std::lock_guard<std::mutex> guard(mutex_);
    auto found = keys_.find(reinterpret_cast<ULONG_PTR>(handle));
    if (found == keys_.end())
        return false;
    *key = found->second;
    return true;
}

void RegistryKeys::Clear() {
    std::lock_guard<std::mutex> guard(mutex_);
    keys_.clear();
}

bool RegistryKeys::Remove(HKEY handle) {
    if (handle == HKEY_CURRENT_USER)
        return true;
    std::lock_guard<std::mutex> guard(mutex_);
    return keys_.erase(reinterpret_cast<ULONG_PTR>(handle)) == 1;
}

}  // namespace advapi32
