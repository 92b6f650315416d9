// The table of window records and the window-tree queries.
#include "user32/window_store.h"

#include <algorithm>
#include <mutex>
#include <unordered_map>
#include <unordered_set>

#include "gdi32/pixel_store.h"
#include "hosted_reset.h"

namespace hosted::user32 {
namespace {

// Handles are even numbers that are never reused, well away from the HWND_* constants.
constexpr uintptr_t kDesktopHandle = 0x10010;
// Above the desktop's handle, and handles only count up from here, so no record can take the
// desktop's.
constexpr uintptr_t kFirstHandle = 0x10020;

// Owns the records. They are held by unique_ptr, so a Window pointer survives growth of the map
// and dies only with its record. Only the live set is guarded by the lock; the other members are
// used without it and must stay on one thread.
struct Table {
    std::unordered_map<uintptr_t, std::unique_ptr<Window>> records;
    std::vector<HWND> topLevel;  // creation order
    uintptr_t next = kFirstHandle;
    // Live handles for PostMessageA from other threads.
    std::mutex liveLock;
    std::unordered_set<uintptr_t> live;
};

Table& TheTable() {
    static auto* table = new Table;  // never destroyed: nothing runs at exit
    return *table;
}

// The next handle is deliberately left alone, so a handle kept from before the reset cannot name a
// window created after it. No messages are sent to the dropped windows.
void ResetWindows() {
    Table& table = TheTable();
    table.records.clear();
    table.topLevel.clear();
    std::lock_guard<std::mutex> guard(table.liveLock);
    table.live.clear();
}

ResetRegistrar registrar(&ResetWindows);

uintptr_t Key(HWND hwnd) {
    return reinterpret_cast<uintptr_t>(hwnd);
}

// Depth first, with children in z-order: a root with children A and B, where A holds C, gives
// root, A, C, B. Handles without a record are left out.
void AppendSubtree(HWND root, std::vector<HWND>* out) {
    Window* w = FindRecord(root);
    if (!w) {
        return;
    }
    out->push_back(root);
    for (HWND child : w->children) {
        AppendSubtree(child, out);
    }
}

}  // namespace

// The pointer stays valid until FreeRecord or a reset, so keep the handle, not the pointer, across
// calls into window procedures.
Window* FindRecord(HWND hwnd) {
    auto& records = TheTable().records;
    auto it = records.find(Key(hwnd));
    return it == records.end() ? nullptr : it->second.get();
}

HWND DesktopHandle() {
    return reinterpret_cast<HWND>(kDesktopHandle);
}

Window* TopLevelOf(Window* w) {
    while (w && w->parent) {
        w = FindRecord(w->parent);
    }
    return w;
}

// Climbs from hwnd through its parents, so a null or freed hwnd gives false. Owners are not
// followed: an owned popup is not a descendant of its owner.
bool IsSelfOrDescendant(HWND ancestor, HWND hwnd) {
    for (Window* w = FindRecord(hwnd); w; w = FindRecord(w->parent)) {
        if (w->handle == ancestor) {
            return true;
        }
    }
    return false;
}

// Returns a copy, so a caller may create or destroy windows while going through it.
std::vector<HWND> TopLevelWindows() {
    return TheTable().topLevel;
}

std::vector<HWND> SubtreePreOrder(HWND root) {
    std::vector<HWND> out;
    AppendSubtree(root, &out);
    return out;
}

std::vector<HWND> AllWindowsPreOrder() {
    std::vector<HWND> out;
    for (HWND top : TheTable().topLevel) {
        AppendSubtree(top, &out);
    }
    return out;
}

// A null window falls through to true, so callers check for null first, as IsWindowVisible does.
bool IsShown(const Window* w) {
    while (w) {
        if (!(w->style & WS_VISIBLE)) {
            return false;
        }
        w = FindRecord(w->parent);
    }
    return true;
}

POINT StoreOrigin(const Window* w) {
    POINT p{0, 0};
    for (; w; w = FindRecord(w->parent)) {
        p.x += w->nonClient.left;
        p.y += w->nonClient.top;
        // The store begins at the corner of the top-level frame, so that frame's screen position
        // is left out. With a top-level frame at (100, 50), a top inset of 20 and a child without
        // insets at (10, 30), the child's store origin is (10, 50) and its screen origin is (110,
        // 100).
        if (w->parent) {
            p.x += w->frame.left;
            p.y += w->frame.top;
        }
    }
    return p;
}

POINT ScreenOrigin(const Window* w) {
    POINT p{0, 0};
    for (; w; w = FindRecord(w->parent)) {
        p.x += w->frame.left + w->nonClient.left;
        p.y += w->frame.top + w->nonClient.top;
    }
    return p;
}

void VisibleRegion(const Window* w, RectList* out) {
    RectList& region = *out;
    region.clear();
    if (!w) {
        return;
    }
    // A child draws only while it and its ancestors are shown; a hidden top-level window keeps
    // drawing into its own store (it is presented when shown).
    for (const Window* a = w; a && a->parent; a = FindRecord(a->parent)) {
        if (!(a->style & WS_VISIBLE)) {
            return;
        }
    }
    POINT origin = StoreOrigin(w);
    RECT area{origin.x, origin.y, origin.x + w->Width(), origin.y + w->Height()};
    // Clip by every ancestor's client area.
    for (const Window* a = FindRecord(w->parent); a; a = FindRecord(a->parent)) {
        POINT o = StoreOrigin(a);
        // For example, a child area from x 180 to 260 inside a parent client area ending at x 200
        // is cut to 180 to 200.
        area = Intersect(area, RECT{o.x, o.y, o.x + a->Width(), o.y + a->Height()});
    }
    if (IsEmpty(area)) {
        return;
    }
    region.push_back(area);
    if (w->style & WS_CLIPCHILDREN) {
        for (HWND c : w->children) {
            const Window* child = FindRecord(c);
            if (child && (child->style & WS_VISIBLE)) {
                // Child frames are relative to this window's client area, so its own origin moves
                // them into store coordinates; sibling frames below need the parent's origin
                // instead.
                Subtract(&region, Offset(child->frame, origin.x, origin.y));
            }
        }
    }
    if ((w->style & WS_CLIPSIBLINGS) && w->parent) {
        const Window* parent = FindRecord(w->parent);
        POINT po = StoreOrigin(parent);
        for (HWND s : parent->children) {
            if (s == w->handle) {
                break;  // only the siblings above this window
            }
            const Window* sibling = FindRecord(s);
            if (sibling && (sibling->style & WS_VISIBLE)) {
                Subtract(&region, Offset(sibling->frame, po.x, po.y));
            }
        }
    }
}

// Takes the first hit at each level, which is the topmost since children are in z-order, then
// repeats inside it. For a child at (40, 40) with a top inset of 5, the point (50, 60) becomes
// (10, 15). The caller must pass a window that is not null.
Window* ChildAtPoint(Window* w, POINT* point) {
    for (;;) {
        Window* hit = nullptr;
        for (HWND c : w->children) {
            Window* child = FindRecord(c);
            if (child && (child->style & WS_VISIBLE) &&
                Contains(child->frame, point->x, point->y)) {
                hit = child;
                break;
            }
        }
        if (!hit) {
            return w;
        }
        point->x -= hit->frame.left + hit->nonClient.left;
        point->y -= hit->frame.top + hit->nonClient.top;
        w = hit;
    }
}

Window* NewRecord() {
    Table& table = TheTable();
    auto record = std::make_unique<Window>();
    uintptr_t key = table.next;
    // Advances by two and never goes back, which keeps handles even and unique.
    table.next += 2;
    record->handle = reinterpret_cast<HWND>(key);
    Window* w = record.get();
    table.records.emplace(key, std::move(record));
    // The handle becomes visible to other threads last, once its record is in the table.
    std::lock_guard<std::mutex> guard(table.liveLock);
    table.live.insert(key);
    return w;
}

void FreeRecord(HWND hwnd) {
    Table& table = TheTable();
    {
        // The handle leaves the live set first, so other threads stop accepting it before the
        // record is destroyed. The inner block releases the lock before the window's members are
        // torn down.
        std::lock_guard<std::mutex> guard(table.liveLock);
        table.live.erase(Key(hwnd));
    }
    auto& top = table.topLevel;
    // Finds nothing for a child. The parent's list of children is not changed here.
    top.erase(std::remove(top.begin(), top.end(), hwnd), top.end());
    table.records.erase(Key(hwnd));
}

// The answer can be out of date as soon as the lock is released, so it does not entitle another
// thread to use the record.
bool IsLiveHandle(HWND hwnd) {
    Table& table = TheTable();
    std::lock_guard<std::mutex> guard(table.liveLock);
    return table.live.count(Key(hwnd)) != 0;
}

// Call it once per top-level window: a handle added twice would be listed twice in every walk over
// the windows.
void RegisterTopLevel(HWND hwnd) {
    TheTable().topLevel.push_back(hwnd);
}

}  // namespace hosted::user32
