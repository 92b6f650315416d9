// Resources of the program's own module: lookup by type and name (numbers or case-insensitive
// strings, "#123" standing for the number 123) in the table linked into the program or in a
// table a test installed, and the string resources read by LoadStringA.
#include "kernel32/resources.h"

#include <strings.h>

#include <cstring>
#include <memory>
#include <mutex>

#include "hosted_reset.h"

namespace hosted {

// Programs without a generated resource source link this empty table.
__attribute__((weak)) const ResourceTable& LinkedResources() {
    // The null arrays are never read, because both counts are 0 and the lookup loops end at once.
    static const ResourceTable empty = {nullptr, 0, nullptr, 0};
    return empty;
}

}  // namespace hosted

namespace {

constexpr DWORD kErrorResourceTypeNotFound = 1813;
constexpr DWORD kErrorResourceNameNotFound = 1814;
// An HRSRC is a number, not a pointer: the low 20 bits hold the entry's index plus one, the bits
// above hold the table generation.
constexpr uintptr_t kIndexBits = 20;
constexpr uintptr_t kIndexMask = (uintptr_t{1} << kIndexBits) - 1;

// A test table with its own copies of every name and byte.
struct OwnedTable {
    // Entries keep pointers into these strings. A deque does not move its elements when it grows
    // at the end, while a vector would move short strings together with their characters.
    std::deque<std::string> texts;
    std::deque<std::vector<uint8_t>> blobs;
    std::vector<hosted::ResourceEntry> entries;
    std::vector<hosted::StringEntry> strings;
    hosted::ResourceTable table = {nullptr, 0, nullptr, 0};
};

// Which table is in force, shared by all resource functions and guarded by `lock`. Replaced test
// tables stay in `tests` until a reset, so addresses already given out remain valid; `generation`
// makes handles from before a switch recognisable as stale.
struct State {
    std::mutex lock;
    std::deque<std::unique_ptr<OwnedTable>> tests;
    const hosted::ResourceTable* current = nullptr;  // null: the linked table
    uintptr_t generation = 1;                        // changes with every table switch
};

State& TheState() {
    static State state;
    return state;
}

// Frees the test tables, so addresses obtained from them end here. `current` is cleared under the
// same lock because it may point into one of them. The generation goes up rather than back to 1,
// otherwise old handles could match again.
void ResetResources() {
    State& state = TheState();
    std::lock_guard<std::mutex> guard(state.lock);
    state.tests.clear();
    state.current = nullptr;
    ++state.generation;
}

hosted::ResetRegistrar registrar(&ResetResources);

// The caller holds the state's lock.
const hosted::ResourceTable& Current(State& state) {
    return state.current ? *state.current : hosted::LinkedResources();
}

bool KnownModule(HMODULE module) {
    return !module || module == hosted::ProgramInstance();
}

// Matches a type or name of the table against what the caller asked for.
bool Matches(const char* entryName, uint16_t entryId, LPCSTR wanted) {
    // This test must come first: a numeric id is passed in the pointer itself and cannot be read
    // as a string. A null pointer counts as the number 0.
    if (IS_INTRESOURCE(wanted)) {
        return !entryName && entryId == LOWORD(wanted);
    }
    // "#116" matches an entry numbered 116. "#12a" and "#70000" are not 16-bit numbers and fall
    // through to the text comparison, as does a lone "#".
    if (wanted[0] == '#' && wanted[1] != '\0') {
        unsigned long value = 0;
        const char* p = wanted + 1;
        // Stopping once the value passes 0xFFFF keeps a long run of digits from overflowing.
        while (*p >= '0' && *p <= '9' && value <= 0xFFFF) {
            value = value * 10 + static_cast<unsigned long>(*p++ - '0');
        }
        if (*p == '\0' && value <= 0xFFFF) {
            return !entryName && entryId == value;
        }
    }
    return entryName && strcasecmp(entryName, wanted) == 0;
}

// Turns a handle back into its table entry, or null if it is stale or out of range. The caller
// holds the lock, and the pointer belongs to the table in force.
const hosted::ResourceEntry* Decode(State& state, HRSRC res) {
    uintptr_t value = reinterpret_cast<uintptr_t>(res);
    // The generation is masked to the bits that survive the shift in FindResourceA. With
    // generation 3, the handle 3145733 (3 * 1048576 + 5) passes and names index 4; after a switch
    // to generation 4 it is refused.
    if ((value >> kIndexBits) != (state.generation & (UINTPTR_MAX >> kIndexBits))) {
        return nullptr;
    }
    uintptr_t index = value & kIndexMask;
    const hosted::ResourceTable& table = Current(state);
    if (index == 0 || index > table.entryCount) {
        return nullptr;
    }
    return &table.entries[index - 1];
}

const char* CopyName(OwnedTable& owned, const char* name) {
    // Null has to stay null, since it marks a type or name given as a number.
    if (!name) {
        return nullptr;
    }
    owned.texts.emplace_back(name);
    return owned.texts.back().c_str();
}

// An empty resource still has an address.
const unsigned char kNoBytes[1] = {0};

}  // namespace

namespace hosted {

HINSTANCE ProgramInstance() {
    // The classic load address of a program image; never dereferenced.
    return reinterpret_cast<HINSTANCE>(uintptr_t{0x00400000});
}

// Copies the whole table before taking the lock, then switches to it in one step, so other threads
// see either the old table or the complete new one.
void SetTestResources(const ResourceTable& table) {
    auto owned = std::make_unique<OwnedTable>();
    for (size_t i = 0; i < table.entryCount; ++i) {
        ResourceEntry entry = table.entries[i];
        entry.typeName = CopyName(*owned, entry.typeName);
        entry.name = CopyName(*owned, entry.name);
        const unsigned char* bytes = entry.data;
        // Null data gives an empty blob whatever size the entry claims, and the size is then taken
        // from the blob.
        owned->blobs.emplace_back(bytes, bytes + (bytes ? entry.size : 0));
        entry.size = static_cast<uint32_t>(owned->blobs.back().size());
        entry.data = entry.size ? owned->blobs.back().data() : kNoBytes;
        owned->entries.push_back(entry);
    }
    for (size_t i = 0; i < table.stringCount; ++i) {
        StringEntry entry = table.strings[i];
        entry.text = CopyName(*owned, entry.text ? entry.text : "");
        owned->strings.push_back(entry);
    }
    // The array addresses are taken only after both loops, because push_back may move a vector's
    // storage.
    owned->table = {owned->entries.data(), owned->entries.size(), owned->strings.data(),
                    owned->strings.size()};
    State& state = TheState();
    std::lock_guard<std::mutex> guard(state.lock);
    // Moving the unique_ptr on the next line leaves the OwnedTable where it is, so this pointer
    // stays good.
    state.current = &owned->table;
    state.tests.push_back(std::move(owned));
    ++state.generation;
}

// Test tables are kept, not freed, so their locked addresses still work, but handles found earlier
// are refused because the generation changes.
void UseProgramResources() {
    State& state = TheState();
    std::lock_guard<std::mutex> guard(state.lock);
    state.current = nullptr;
    ++state.generation;
}

TestResources& TestResources::Add(LPCSTR type, LPCSTR name, const void* data, size_t size) {
    Item item;
    // The number or text form is settled here, and text is copied, so the caller's strings need
    // not outlive the call.
    item.typeIsId = IS_INTRESOURCE(type);
    item.typeId = item.typeIsId ? LOWORD(type) : 0;
    if (!item.typeIsId) {
        item.typeName = type;
    }
    item.nameIsId = IS_INTRESOURCE(name);
    item.id = item.nameIsId ? LOWORD(name) : 0;
    if (!item.nameIsId) {
        item.name = name;
    }
    const auto* bytes = static_cast<const uint8_t*>(data);
    item.data.assign(bytes, bytes + (bytes ? size : 0));
    items_.push_back(std::move(item));
    return *this;
}

TestResources& TestResources::AddString(UINT id, const std::string& text) {
    // Ids are cut to 16 bits: 65537 is stored as 1.
    strings_.emplace_back(static_cast<uint16_t>(id), text);
    return *this;
}

void TestResources::Install() const {
    std::vector<ResourceEntry> entries;
    for (const Item& item : items_) {
        // These entries only borrow from items_. SetTestResources copies names and bytes, so the
        // builder may be changed or destroyed after Install.
        entries.push_back({item.typeIsId ? nullptr : item.typeName.c_str(), item.typeId,
                           item.nameIsId ? nullptr : item.name.c_str(), item.id, item.data.data(),
                           static_cast<uint32_t>(item.data.size())});
    }
    std::vector<StringEntry> strings;
    for (const auto& s : strings_) {
        strings.push_back({s.first, s.second.c_str()});
    }
    SetTestResources({entries.data(), entries.size(), strings.data(), strings.size()});
}

}  // namespace hosted

HRSRC WINAPI FindResourceA(HMODULE module, LPCSTR name, LPCSTR type) {
    if (!KnownModule(module)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    State& state = TheState();
    std::lock_guard<std::mutex> guard(state.lock);
    const hosted::ResourceTable& table = Current(state);
    bool typeSeen = false;
    // The bound keeps i + 1 within the 20 index bits, so it cannot spill into the generation.
    for (size_t i = 0; i < table.entryCount && i < kIndexMask; ++i) {
        const hosted::ResourceEntry& entry = table.entries[i];
        if (!Matches(entry.typeName, entry.typeId, type)) {
            continue;
        }
        // Remembered to choose the error: a known type with an unknown name reports the name,
        // otherwise the type is reported as not found.
        typeSeen = true;
        if (Matches(entry.name, entry.id, name)) {
            // The index is stored plus one, so that index 0 always means an invalid handle. The
            // first matching entry wins when the table has duplicates.
            uintptr_t value = (state.generation << kIndexBits) | (i + 1);
            return reinterpret_cast<HRSRC>(value);
        }
    }
    SetLastError(typeSeen ? kErrorResourceNameNotFound : kErrorResourceTypeNotFound);
    return nullptr;
}

HGLOBAL WINAPI LoadResource(HMODULE module, HRSRC res) {
    if (!KnownModule(module)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    State& state = TheState();
    std::lock_guard<std::mutex> guard(state.lock);
    const hosted::ResourceEntry* entry = Decode(state, res);
    if (!entry) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    // As on 32-bit Windows, a loaded resource's handle is the address of its bytes.
    const unsigned char* data = entry->data ? entry->data : kNoBytes;
    return const_cast<unsigned char*>(data);
}

// LoadResource already returned the address of the bytes, so there is nothing to look up or count,
// and null stays null.
LPVOID WINAPI LockResource(HGLOBAL res) {
    return res;
}

DWORD WINAPI SizeofResource(HMODULE module, HRSRC res) {
    if (!KnownModule(module)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    State& state = TheState();
    std::lock_guard<std::mutex> guard(state.lock);
    const hosted::ResourceEntry* entry = Decode(state, res);
    if (!entry) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    return entry->size;
}

BOOL WINAPI FreeResource(HGLOBAL) {
    // Resources stay mapped while the process runs.
    return FALSE;
}

int WINAPI LoadStringA(HINSTANCE instance, UINT id, LPSTR buffer, int bufferMax) {
    if (!buffer || bufferMax <= 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // Cleared before the checks below, so a failed lookup leaves an empty string instead of old
    // contents.
    buffer[0] = '\0';
    if (!KnownModule(instance)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    State& state = TheState();
    std::lock_guard<std::mutex> guard(state.lock);
    const hosted::ResourceTable& table = Current(state);
    const uint16_t wanted = static_cast<uint16_t>(id & 0xFFFF);
    for (size_t i = 0; i < table.stringCount; ++i) {
        const hosted::StringEntry& entry = table.strings[i];
        // An entry without text is passed over and the search goes on to a later one with the same
        // id.
        if (entry.id != wanted || !entry.text) {
            continue;
        }
        size_t length = std::strlen(entry.text);
        // Room for the terminator is held back: a 30-character text in a buffer of 8 gives 7
        // characters and returns 7, with no error set. A buffer of 1 gets just the terminator.
        size_t copied = length < static_cast<size_t>(bufferMax - 1) ? length : bufferMax - 1;
        std::memcpy(buffer, entry.text, copied);
        buffer[copied] = '\0';
        return static_cast<int>(copied);
    }
    SetLastError(kErrorResourceNameNotFound);
    return 0;
}
