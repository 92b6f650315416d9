// Device contexts: GetDC, ReleaseDC, CreateCompatibleDC, DeleteDC, SelectObject, the text
// settings and GetDeviceCaps.
#include "gdi32/device_context.h"

#include <memory>
#include <unordered_map>

#include "gdi32/gdi_objects.h"
#include "gdi32/pixel_store.h"
#include "gdi32/system_palette.h"
#include "host.h"
#include "hosted_reset.h"
#include "user32/window_store.h"

namespace hosted::gdi32 {
namespace {

// Keeps the device contexts in one table keyed by handle value, and implements the calls that
// create, find, change and free them. NewDC fills a context with stock objects and stores it; the
// public calls then turn a handle back into its context through FindDC and return a failure value
// when there is none. Drawing code passes a context to ResolveTarget, which works out the store,
// origin and clip afresh from the window's current state, and then shows the result with
// PresentClipped. A memory context and its bitmap refer to each other, and SelectObject and FreeDC
// keep the two sides in step.
struct Table {
    std::unordered_map<uint32_t, std::unique_ptr<DeviceContext>> dcs;
};

// Built on first use, so it is ready whichever static initialiser asks first, and still usable by
// code that runs during exit.
Table& TheTable() {
    static auto* table = new Table;  // never destroyed
    return *table;
}

void ResetDCs() {
    TheTable().dcs.clear();
}

ResetRegistrar registrar(&ResetDCs);

// Undoes the widening in NewDC: the id sits in the low 32 bits of the handle.
uint32_t Key(HDC hdc) {
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(hdc));
}

}  // namespace

// Does not check `hwnd`; GetDC and GetFrameDC look the window up before calling.
HDC NewDC(DcKind kind, HWND hwnd) {
    auto dc = std::make_unique<DeviceContext>();
    uint32_t id = NextHandleValue();
    dc->handle = reinterpret_cast<HDC>(static_cast<uintptr_t>(id));
    dc->kind = kind;
    dc->hwnd = hwnd;
    dc->palette = StockPalette();
    dc->brush = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    if (kind == DcKind::Memory) {
        dc->bitmap = StockBitmap();
    }
    // Copied out now because the move below leaves `dc` empty.
    HDC handle = dc->handle;
    TheTable().dcs.emplace(id, std::move(dc));
    return handle;
}

// The pointer stays good while other contexts come and go, since the map holds each one through a
// unique_ptr, but it dangles once FreeDC or ResetDCs removes this one.
DeviceContext* FindDC(HDC hdc) {
    auto& dcs = TheTable().dcs;
    auto it = dcs.find(Key(hdc));
    return it == dcs.end() ? nullptr : it->second.get();
}

void FreeDC(HDC hdc) {
    DeviceContext* dc = FindDC(hdc);
    if (!dc) {
        return;
    }
    // Clears the bitmap's link back to this context, so that the bitmap no longer counts as
    // selected. This has to happen while `dc` still exists to name the bitmap.
    if (Bitmap* bitmap = FindBitmap(dc->bitmap); bitmap && bitmap->selectedInto == hdc) {
        bitmap->selectedInto = nullptr;
    }
    TheTable().dcs.erase(Key(hdc));
}

std::vector<DeviceContext*> AllDCs() {
    std::vector<DeviceContext*> out;
    for (auto& entry : TheTable().dcs) {
        out.push_back(entry.second.get());
    }
    return out;
}

// On false the target is left untouched. True can still come with an empty clip, for instance for
// a window wholly outside its store, and then nothing is to be drawn.
bool ResolveTarget(const DeviceContext* dc, DrawTarget* target) {
    if (!dc || dc->kind != DcKind::Window) {
        return false;
    }
    user32::Window* w = user32::FindRecord(dc->hwnd);
    user32::Window* top = user32::TopLevelOf(w);
    if (!w || !top || !top->store) {
        return false;
    }
    target->window = w;
    target->store = top->store.get();
    target->origin = user32::StoreOrigin(w);
    if (dc->frame) {
        // The whole frame, clipped by the ancestors' client areas like the client area is.
        target->origin.x -= w->nonClient.left;
        target->origin.y -= w->nonClient.top;
        target->clip.clear();
        // A hidden child keeps the empty clip; a window without a parent gets its frame area even
        // when hidden.
        if (user32::IsShown(w) || !w->parent) {
            RECT area{target->origin.x, target->origin.y, target->origin.x + w->FrameWidth(),
                      target->origin.y + w->FrameHeight()};
            for (user32::Window* a = user32::FindRecord(w->parent); a;
                 a = user32::FindRecord(a->parent)) {
                POINT o = user32::StoreOrigin(a);
                area = user32::Intersect(area, RECT{o.x, o.y, o.x + a->Width(), o.y + a->Height()});
            }
            if (!user32::IsEmpty(area)) {
                target->clip.push_back(area);
            }
        }
    } else {
        user32::VisibleRegion(w, &target->clip);
    }
    // Keeps drawing inside the store's pixels when the window reaches past its edges.
    user32::IntersectAll(&target->clip,
                         RECT{0, 0, target->store->Width(), target->store->Height()});
    // The paint clip is in client coordinates, so it moves by the origin first: a left edge of 5
    // with the origin at x = 20 becomes 25 in the store.
    if (dc->hasPaintClip) {
        user32::IntersectAll(&target->clip,
                             user32::Offset(dc->paintClip, target->origin.x, target->origin.y));
    }
    return true;
}

// Makes one Present call per clip rectangle that meets the area. Clip spans 0..10 and 20..30 with
// an area of 5..25 present 5..10 and 20..25.
void PresentClipped(DrawTarget* target, const RECT& area) {
    for (const RECT& c : target->clip) {
        RECT r = user32::Intersect(c, area);
        if (!user32::IsEmpty(r)) {
            target->store->Present(r);
        }
    }
}

HDC GetFrameDC(HWND hwnd) {
    if (!user32::FindRecord(hwnd)) {
        return nullptr;
    }
    HDC hdc = NewDC(DcKind::Window, hwnd);
    FindDC(hdc)->frame = true;
    return hdc;
}

}  // namespace hosted::gdi32

using namespace hosted::gdi32;

// Each call makes a new context, which lives until it is released. A screen context has no window,
// so ResolveTarget returns false for it.
HDC WINAPI GetDC(HWND hwnd) {
    if (!hwnd || hwnd == hosted::user32::DesktopHandle()) {
        return NewDC(DcKind::Screen, nullptr);
    }
    if (!hosted::user32::FindRecord(hwnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    return NewDC(DcKind::Window, hwnd);
}

// The window argument is ignored. Memory contexts are refused and stay alive; DeleteDC frees
// those.
int WINAPI ReleaseDC(HWND, HDC hdc) {
    DeviceContext* dc = FindDC(hdc);
    if (!dc || dc->kind == DcKind::Memory) {
        return 0;
    }
    FreeDC(hdc);
    return 1;
}

// `hdc` is only checked for existence; nothing is copied from it.
HDC WINAPI CreateCompatibleDC(HDC hdc) {
    if (hdc && !FindDC(hdc)) {
        return nullptr;
    }
    return NewDC(DcKind::Memory, nullptr);
}

BOOL WINAPI DeleteDC(HDC hdc) {
    DeviceContext* dc = FindDC(hdc);
    if (!dc) {
        return FALSE;
    }
    FreeDC(hdc);
    return TRUE;
}

// Returns the object that was selected before, so the caller can put it back. A null result means
// that nothing changed.
HGDIOBJ WINAPI SelectObject(HDC hdc, HGDIOBJ handle) {
    DeviceContext* dc = FindDC(hdc);
    GdiObject* object = FindObject(handle);
    if (!dc || !object) {
        return nullptr;
    }
    switch (object->kind) {
        case ObjectKind::Bitmap: {
            if (dc->kind != DcKind::Memory) {
                return nullptr;
            }
            // A bitmap lives in one memory DC at a time (the stock bitmap in any number).
            if (!object->stock && object->selectedInto && object->selectedInto != hdc &&
                FindDC(object->selectedInto)) {
                return nullptr;
            }
            HGDIOBJ former = dc->bitmap;
            // The old link is cleared before the new one is set. When the same bitmap is selected
            // again, `old` and `object` are one, and the opposite order would leave it marked as
            // free.
            if (Bitmap* old = FindBitmap(former); old && old->selectedInto == hdc) {
                old->selectedInto = nullptr;
            }
            if (!object->stock) {
                object->selectedInto = hdc;
            }
            dc->bitmap = static_cast<HBITMAP>(handle);
            return former;
        }
        // No holder is recorded for a brush, so one brush can be selected into several contexts.
        case ObjectKind::Brush: {
            HGDIOBJ former = dc->brush;
            dc->brush = static_cast<HBRUSH>(handle);
            return former;
        }
        case ObjectKind::Palette:
            return nullptr;  // palettes are selected with SelectPalette
    }
    return nullptr;
}

COLORREF WINAPI SetTextColor(HDC hdc, COLORREF color) {
    DeviceContext* dc = FindDC(hdc);
    if (!dc) {
        return CLR_INVALID;
    }
    COLORREF former = dc->textColor;
    dc->textColor = color;
    return former;
}

COLORREF WINAPI SetBkColor(HDC hdc, COLORREF color) {
    DeviceContext* dc = FindDC(hdc);
    if (!dc) {
        return CLR_INVALID;
    }
    COLORREF former = dc->bkColor;
    dc->bkColor = color;
    return former;
}

// 0 signals failure without ambiguity, because neither accepted mode is 0.
int WINAPI SetBkMode(HDC hdc, int mode) {
    DeviceContext* dc = FindDC(hdc);
    if (!dc || (mode != TRANSPARENT && mode != OPAQUE)) {
        return 0;
    }
    int former = dc->bkMode;
    dc->bkMode = mode;
    return former;
}

int WINAPI GetDeviceCaps(HDC hdc, int index) {
    if (!FindDC(hdc)) {
        return 0;
    }
    const bool palette = TheDisplay().palette;
    host::ScreenInfo screen = host::Installed() ? host::Current().Screen() : host::ScreenInfo();
    switch (index) {
        case HORZRES:
            return screen.width;
        case VERTRES:
            return screen.height;
        case BITSPIXEL:
            return palette ? 8 : 32;
        case PLANES:
            return 1;
        case NUMCOLORS:
            return palette ? 20 : -1;
        case RASTERCAPS:
            return RC_BITBLT | RC_DI_BITMAP | RC_STRETCHDIB | (palette ? RC_PALETTE : 0);
        case SIZEPALETTE:
            return palette ? 256 : 0;
        case NUMRESERVED:
            return palette ? 20 : 0;
        case COLORRES:
            return palette ? 18 : 24;
        default:
            return 0;
    }
}
