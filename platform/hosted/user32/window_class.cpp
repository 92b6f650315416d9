// RegisterClassA, UnregisterClassA, GetClassInfoA, GetClassNameA and the system classes.
#include "user32/window_class.h"

#include <strings.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "hosted_reset.h"
#include "user32/window_store.h"

namespace hosted::user32 {
namespace {

// Keeps window classes in one process-wide list and answers lookups by name or atom. Registration
// checks the caller's WNDCLASSA, looks for an existing match, and otherwise builds a record that
// owns copies of the strings. Program and system classes share the list and are told apart by a
// flag: lookups prefer program classes, and a reset removes only those. Windows hold shared
// pointers to their class, and the count kept in the record blocks unregistering while windows
// exist.
constexpr ATOM kFirstAtom = 0xC000;

struct Registry {
    // Shared pointers keep each record at a fixed address when the vector grows, which the string
    // pointers inside info depend on.
    std::vector<std::shared_ptr<WindowClass>> classes;
    ATOM nextAtom = kFirstAtom;
};

Registry& TheRegistry() {
    static auto* registry = new Registry;  // never destroyed
    return *registry;
}

// Program classes go with the host; system classes stay, with their window counts cleared.
void ResetClasses() {
    // nextAtom is not rewound: surviving system classes may hold atoms from the same counter, and
    // starting over could hand those out twice.
    Registry& registry = TheRegistry();
    auto& classes = registry.classes;
    classes.erase(
        std::remove_if(classes.begin(), classes.end(), [](const auto& c) { return !c->system; }),
        classes.end());
    for (auto& c : classes) {
        c->windowCount = 0;
    }
}

ResetRegistrar registrar(&ResetClasses);

bool NameMatches(const WindowClass& c, LPCSTR name) {
    // An atom travels in the low word of the pointer, so this test must come before anything reads
    // name as a string.
    if (IS_INTRESOURCE(name)) {
        return c.atom == static_cast<ATOM>(reinterpret_cast<ULONG_PTR>(name));
    }
    return strcasecmp(c.name.c_str(), name) == 0;
}

// Copies the caller's class, keeping the strings in the record.
void Fill(WindowClass* c, const WNDCLASSA& wc) {
    // This copies the caller's pointers too, so the string fields are redirected below to storage
    // that outlives the call. c->name must be set before Fill runs.
    c->info = wc;
    if (wc.lpszMenuName && !IS_INTRESOURCE(wc.lpszMenuName)) {
        c->menuName = wc.lpszMenuName;
        c->info.lpszMenuName = c->menuName.c_str();
    }
    c->info.lpszClassName = c->name.c_str();
    // Negative extra sizes become 0. cbWndExtra later sizes a byte vector, where a negative value
    // would turn into a huge length.
    c->info.cbClsExtra = std::max(0, wc.cbClsExtra);
    c->info.cbWndExtra = std::max(0, wc.cbWndExtra);
}

bool Valid(const WNDCLASSA* wc) {
    // The atom test comes before the first character is read, because an atom is not a readable
    // address.
    return wc && wc->lpszClassName && wc->lpfnWndProc &&
           (IS_INTRESOURCE(wc->lpszClassName) || wc->lpszClassName[0] != '\0');
}

ATOM Add(const WNDCLASSA& wc, bool system, ATOM atom) {
    Registry& registry = TheRegistry();
    auto c = std::make_shared<WindowClass>();
    if (IS_INTRESOURCE(wc.lpszClassName)) {
        // A class named by an atom alone: give it a readable name.
        atom = static_cast<ATOM>(reinterpret_cast<ULONG_PTR>(wc.lpszClassName));
        c->name = "#" + std::to_string(atom);
    } else {
        c->name = wc.lpszClassName;
    }
    // An atom of 0 means none was asked for, so only then is the counter used up.
    c->atom = atom ? atom : registry.nextAtom++;
    c->system = system;
    Fill(c.get(), wc);
    registry.classes.push_back(c);
    return c->atom;
}

}  // namespace

std::shared_ptr<WindowClass> FindClass(LPCSTR name) {
    if (!name) {
        return nullptr;
    }
    // Program classes are found before system classes of the same name.
    for (int pass = 0; pass < 2; ++pass) {
        // Pass 0 accepts program classes and pass 1 system classes, whatever their order in the
        // list.
        for (const auto& c : TheRegistry().classes) {
            if (c->system == (pass == 1) && NameMatches(*c, name)) {
                return c;
            }
        }
    }
    return nullptr;
}

ATOM RegisterSystemClass(const WNDCLASSA& wc, ATOM atom) {
    if (!Valid(&wc)) {
        return 0;
    }
    for (const auto& c : TheRegistry().classes) {
        if (c->system && NameMatches(*c, wc.lpszClassName)) {
            // Refilling the same record keeps its atom, name and window count, so existing windows
            // stay attached to it.
            Fill(c.get(), wc);
            return c->atom;
        }
    }
    return Add(wc, true, atom);
}

}  // namespace hosted::user32

using namespace hosted::user32;

ATOM WINAPI RegisterClassA(const WNDCLASSA* wc) {
    if (!Valid(wc)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // A class that exists already is no failure to the caller: the first registration stays.
    for (const auto& c : TheRegistry().classes) {
        if (!c->system && NameMatches(*c, wc->lpszClassName)) {
            // The error code is set although the result is a valid atom, so callers must judge
            // success by the return value.
            SetLastError(ERROR_CLASS_ALREADY_EXISTS);
            return c->atom;
        }
    }
    return Add(*wc, false, 0);
}

BOOL WINAPI UnregisterClassA(LPCSTR className, HINSTANCE) {
    auto& classes = TheRegistry().classes;
    for (auto it = classes.begin(); it != classes.end(); ++it) {
        // System classes are skipped, so a name held only by one ends in
        // ERROR_CLASS_DOES_NOT_EXIST.
        if ((*it)->system || !NameMatches(**it, className)) {
            continue;
        }
        if ((*it)->windowCount > 0) {
            SetLastError(ERROR_CLASS_HAS_WINDOWS);
            return FALSE;
        }
        classes.erase(it);
        return TRUE;
    }
    SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
    return FALSE;
}

BOOL WINAPI GetClassInfoA(HINSTANCE, LPCSTR className, WNDCLASSA* wc) {
    auto c = FindClass(className);
    if (!c || !wc) {
        SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
        return FALSE;
    }
    *wc = c->info;
    return TRUE;
}

int WINAPI GetClassNameA(HWND hwnd, LPSTR buffer, int max) {
    Window* w = FindRecord(hwnd);
    if (!w || !buffer || max <= 0) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    const std::string& name = w->windowClass->name;
    // One byte is kept for the terminator: with max 4, "logging" gives n = 3 and "log".
    int n = std::min<int>(static_cast<int>(name.size()), max - 1);
    std::memcpy(buffer, name.data(), n);
    buffer[n] = '\0';
    return n;
}
