// The registry functions for the current user's hive, kept in one REGEDIT4 text file
// (see registry_file.h for where it lives and how it is changed safely).
#include <cstring>

#include "registry_file.h"
#include "registry_keys.h"
#include "windows.h"

using advapi32::OpenKey;
using advapi32::RegistryDocument;
using advapi32::RegistryFile;
using advapi32::RegistryKeys;
using advapi32::RegistryValue;

namespace {

constexpr size_t kMaxKeyNameLength = 255;  // one component of a key path
constexpr size_t kMaxValueNameLength = 16383;
// The limit itself is accepted: 1 << 20 is 1,048,576 bytes, and RegSetValueExA refuses only sizes
// above it.
constexpr DWORD kMaxValueBytes = 1 << 20;

RegistryFile Hive() {
    return RegistryFile(RegistryFile::DefaultPath());
}

// Joins `subKey` to the path of `key`. Fails on unknown handles and on names the hive cannot
// hold (empty components, over-long or control characters).
LONG ResolvePath(HKEY key, LPCSTR subKey, std::string* path) {
    // The path grows one component at a time, so a refused name can leave the leading components
    // in `path`. Callers use it only after ERROR_SUCCESS.
    OpenKey base;
    if (!RegistryKeys::Instance().Find(key, &base))
        return ERROR_INVALID_HANDLE;
    *path = base.path;
    std::string_view rest = subKey != nullptr ? subKey : "";
    // "A\" becomes "A", but "A\\" becomes "A\", whose second component is empty and is refused
    // below. A lone "\" names the key itself, like a null or empty `subKey`.
    if (!rest.empty() && rest.back() == '\\')
        rest.remove_suffix(1);  // one trailing backslash
    if (rest.empty())
        return ERROR_SUCCESS;
    while (true) {
        size_t end = rest.find('\\');
        std::string_view name = rest.substr(0, end);
        if (name.empty() || name.size() > kMaxKeyNameLength || !advapi32::NameWritable(name)) {
            return ERROR_INVALID_PARAMETER;
        }
        // The base path may be empty, and a separator put there would make a leading empty
        // component: "" with "A\B" gives "A\B", while "S" with "A\B" gives "S\A\B".
        if (!path->empty())
            path->push_back('\\');
        path->append(name);
        if (end == std::string_view::npos)
            return ERROR_SUCCESS;
        rest.remove_prefix(end + 1);
    }
}

}  // namespace

LSTATUS WINAPI RegCreateKeyExA(HKEY key, LPCSTR subKey, DWORD reserved, LPSTR /*className*/,
                               DWORD /*options*/, REGSAM sam, SECURITY_ATTRIBUTES* /*security*/,
                               HKEY* result, LPDWORD disposition) {
    if (result == nullptr || reserved != 0)
        return ERROR_INVALID_PARAMETER;
    *result = nullptr;
    std::string path;
    LONG status = ResolvePath(key, subKey, &path);
    if (status != ERROR_SUCCESS)
        return status;

    RegistryFile hive = Hive();
    RegistryDocument document;
    bool created = false;
    hive.Read(&document);
    // A key that is already there needs no update of the file, only a new handle to it.
    if (!document.KeyExists(path)) {
        // Created under the lock only if no other process created it meanwhile.
        status = hive.Update([&](RegistryDocument& current) {
            // `created` stays false when another process made the key after the read above, so the
            // disposition then reports an existing key.
            created = current.CreateKey(path);
            return created;
        });
        if (status != ERROR_SUCCESS)
            return status;
    }
    *result = RegistryKeys::Instance().Add({path, sam});
    if (disposition != nullptr) {
        *disposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
    }
    return ERROR_SUCCESS;
}

LSTATUS WINAPI RegOpenKeyExA(HKEY key, LPCSTR subKey, DWORD /*options*/, REGSAM sam, HKEY* result) {
    if (result == nullptr)
        return ERROR_INVALID_PARAMETER;
    *result = nullptr;
    std::string path;
    LONG status = ResolvePath(key, subKey, &path);
    if (status != ERROR_SUCCESS)
        return status;
    RegistryDocument document;
    Hive().Read(&document);
    // The handle made below holds only the path and the access mask, not the parsed document, so
    // later calls through it read the hive again.
    if (!document.KeyExists(path))
        return ERROR_FILE_NOT_FOUND;
    *result = RegistryKeys::Instance().Add({path, sam});
    return ERROR_SUCCESS;
}

LSTATUS WINAPI RegQueryValueExA(HKEY key, LPCSTR valueName, LPDWORD reserved, LPDWORD type,
                                LPBYTE data, LPDWORD dataSize) {
    // With both `data` and `dataSize` null the call still tells whether the value exists, and its
    // type if asked.
    if (reserved != nullptr || (data != nullptr && dataSize == nullptr)) {
        return ERROR_INVALID_PARAMETER;
    }
    OpenKey open;
    if (!RegistryKeys::Instance().Find(key, &open))
        return ERROR_INVALID_HANDLE;
    // The mask checked is the one given when the handle was opened or created.
    if ((open.access & KEY_QUERY_VALUE) == 0)
        return ERROR_ACCESS_DENIED;

    RegistryDocument document;
    Hive().Read(&document);
    // A null name and an empty one mean the same value, here and in RegSetValueExA.
    const RegistryValue* value = document.FindValue(open.path, valueName ? valueName : "");
    if (value == nullptr)
        return ERROR_FILE_NOT_FOUND;
    // Set before the size check, so a caller whose buffer is too small still learns the type.
    if (type != nullptr)
        *type = value->type;
    auto size = static_cast<DWORD>(value->data.size());
    if (data == nullptr) {  // a query of the size alone
        if (dataSize != nullptr)
            *dataSize = size;
        return ERROR_SUCCESS;
    }
    // For a 10-byte value and a 4-byte buffer the caller gets ERROR_MORE_DATA and a size of 10,
    // enough for a second try; a buffer of exactly 10 passes.
    if (*dataSize < size) {
        *dataSize = size;  // the caller's buffer is left as it was
        return ERROR_MORE_DATA;
    }
    // An empty vector's data() may be null, which memcpy must not be given even for zero bytes.
    if (size != 0)
        std::memcpy(data, value->data.data(), size);
    *dataSize = size;
    return ERROR_SUCCESS;
}

LSTATUS WINAPI RegSetValueExA(HKEY key, LPCSTR valueName, DWORD /*reserved*/, DWORD type,
                              const BYTE* data, DWORD dataSize) {
    // Null data with size 0 is allowed and stores an empty value.
    if ((data == nullptr && dataSize != 0) || dataSize > kMaxValueBytes) {
        return ERROR_INVALID_PARAMETER;
    }
    RegistryValue value;
    value.name = valueName != nullptr ? valueName : "";
    if (value.name.size() > kMaxValueNameLength || !advapi32::NameWritable(value.name)) {
        return ERROR_INVALID_PARAMETER;
    }
    OpenKey open;
    if (!RegistryKeys::Instance().Find(key, &open))
        return ERROR_INVALID_HANDLE;
    if ((open.access & KEY_SET_VALUE) == 0)
        return ERROR_ACCESS_DENIED;
    value.type = type;
    if (dataSize != 0)
        value.data.assign(data, data + dataSize);
    // The value is set in the document that Update hands over, not in a copy read earlier, which
    // could lack other processes' changes.
    return Hive().Update(
        [&](RegistryDocument& document) { return document.SetValue(open.path, value); });
}

LSTATUS WINAPI RegCloseKey(HKEY key) {
    return RegistryKeys::Instance().Remove(key) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}
