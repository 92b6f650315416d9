// The GDI object table, stock objects, brushes and DeleteObject.
#include "gdi32/gdi_objects.h"

#include <cstdlib>
#include <unordered_map>

#include "gdi32/device_context.h"
#include "gdi32/pixel_store.h"
#include "gdi32/system_palette.h"
#include "hosted_reset.h"

namespace hosted::gdi32 {
namespace {

// Owns every GDI object in one table keyed by handle value, and hands out raw pointers through
// FindObject and the typed finders built on it. AddObject takes ownership and assigns the handle;
// DeleteObject first detaches the object from the DCs and stores that use it, then erases it,
// after which pointers to it are dead. Stock objects and system colour brushes are made on first
// request, and made again when the cached handle no longer resolves, as after a reset.
constexpr uint32_t kFirstHandle = 0x20000;
constexpr int kStockBrushes = NULL_BRUSH + 1;

struct Objects {
    std::unordered_map<uint32_t, std::unique_ptr<GdiObject>> table;
    uint32_t next = kFirstHandle;
    // These are cached handles, not owners: the objects themselves live in `table`.
    HGDIOBJ stockBrush[kStockBrushes] = {};
    HGDIOBJ sysBrush[COLOR_3DLIGHT + 8] = {};
    HBITMAP stockBitmap = nullptr;
    HPALETTE stockPalette = nullptr;
};

Objects& TheObjects() {
    static auto* objects = new Objects;  // never destroyed
    return *objects;
}

// `next` is not rewound, so a handle kept from before the reset does not match an object made
// after it.
void ResetObjects() {
    Objects& o = TheObjects();
    o.table.clear();
    for (auto& b : o.stockBrush) {
        b = nullptr;
    }
    for (auto& b : o.sysBrush) {
        b = nullptr;
    }
    o.stockBitmap = nullptr;
    o.stockPalette = nullptr;
}

ResetRegistrar registrar(&ResetObjects);

// A sysColor of -1 means that `color` counts; zero or more makes Brush::Color ignore it. The mask
// drops the flag byte of a COLORREF, so 0x020000FF is kept as 0x0000FF.
HBRUSH MakeBrush(COLORREF color, int sysColor, bool null, bool stock) {
    auto brush = std::make_unique<Brush>();
    brush->color = color & 0xFFFFFF;
    brush->sysColor = sysColor;
    brush->null = null;
    brush->stock = stock;
    return static_cast<HBRUSH>(AddObject(std::move(brush)));
}

}  // namespace

Bitmap::~Bitmap() {
    // Owned pixels are released with free, so they must come from malloc or calloc, not from new.
    if (ownsBits) {
        std::free(bits);
    }
}

const uint32_t* Bitmap::RgbTable() {
    // colorStamp starts at 1 and rgbStamp_ at 0, so the first call builds the table. Code that
    // edits `colors` must raise colorStamp, or readers keep getting the old colours.
    if (rgbStamp_ != colorStamp) {
        // All 256 entries are converted whatever colorCount says, so any 8-bit pixel value is a
        // valid index into the result.
        for (int i = 0; i < 256; ++i) {
            rgb_[i] = QuadRgb(colors[i]);
        }
        rgbStamp_ = colorStamp;
    }
    return rgb_.data();
}

COLORREF Brush::Color() const {
    // A system colour is looked up at each call instead of being stored, which is how the brush
    // follows a change.
    return sysColor >= 0 ? GetSysColor(sysColor) : color;
}

// Values start at 0x20000 and go up by 4, well above the small numbers that ResolveBrush reads as
// system colours.
uint32_t NextHandleValue() {
    uint32_t id = TheObjects().next;
    TheObjects().next += 4;
    return id;
}

HGDIOBJ AddObject(std::unique_ptr<GdiObject> object) {
    object->id = NextHandleValue();
    // The handle is taken before the move below, which leaves `object` null.
    HGDIOBJ handle = object->Handle();
    TheObjects().table.emplace(object->id, std::move(object));
    return handle;
}

// A null handle looks up id 0, which lies below kFirstHandle, and so gives nullptr.
GdiObject* FindObject(HGDIOBJ handle) {
    auto& table = TheObjects().table;
    auto it = table.find(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(handle)));
    return it == table.end() ? nullptr : it->second.get();
}

COLORREF ResolveBrush(HBRUSH brush, bool* isNull) {
    *isNull = false;
    uintptr_t value = reinterpret_cast<uintptr_t>(brush);
    // Small values are a system colour index plus 1: COLOR_BTNFACE + 1 is 16 and resolves to
    // GetSysColor(15). Zero is left out and falls through to the lookup, where it is reported as a
    // null brush.
    if (value > 0 && value <= COLOR_3DLIGHT + 8) {
        return GetSysColor(static_cast<int>(value - 1));
    }
    Brush* b = FindBrush(brush);
    if (!b || b->null) {
        *isNull = true;
        return 0;
    }
    return b->Color();
}

HBITMAP StockBitmap() {
    Objects& o = TheObjects();
    if (!FindBitmap(o.stockBitmap)) {
        auto bitmap = std::make_unique<Bitmap>();
        // One zeroed row of 4 bytes matches the default 1 x 1 size and stride of Bitmap, whose
        // destructor frees it.
        bitmap->bits = static_cast<uint8_t*>(std::calloc(1, 4));
        bitmap->colorCount = 256;
        bitmap->stock = true;
        o.stockBitmap = static_cast<HBITMAP>(AddObject(std::move(bitmap)));
    }
    return o.stockBitmap;
}

HPALETTE StockPalette() {
    Objects& o = TheObjects();
    if (!FindPalette(o.stockPalette)) {
        auto palette = std::make_unique<Palette>();
        palette->entries = DefaultPaletteEntries();
        palette->stock = true;
        o.stockPalette = static_cast<HPALETTE>(AddObject(std::move(palette)));
    }
    return o.stockPalette;
}

}  // namespace hosted::gdi32

using namespace hosted::gdi32;

HGDIOBJ WINAPI GetStockObject(int index) {
    Objects& o = TheObjects();
    if (index >= 0 && index < kStockBrushes) {
        if (!FindObject(o.stockBrush[index])) {
            // Ordered by stock index, from WHITE_BRUSH to NULL_BRUSH. The last colour is a filler,
            // since that brush is made null.
            static const COLORREF kColors[kStockBrushes] = {0xFFFFFF, 0xC0C0C0, 0x808080,
                                                            0x404040, 0x000000, 0};
            o.stockBrush[index] = MakeBrush(kColors[index], -1, index == NULL_BRUSH, true);
        }
        return o.stockBrush[index];
    }
    if (index == DEFAULT_PALETTE) {
        return StockPalette();
    }
    return nullptr;
}

HBRUSH WINAPI CreateSolidBrush(COLORREF color) {
    return MakeBrush(color, -1, false, false);
}

HBRUSH WINAPI GetSysColorBrush(int index) {
    Objects& o = TheObjects();
    constexpr int kCount = sizeof(o.sysBrush) / sizeof(o.sysBrush[0]);
    if (index < 0 || index >= kCount) {
        return nullptr;
    }
    // The colour 0 passed here is not used, because the system index takes precedence. Marking the
    // brush as stock keeps DeleteObject from removing it while it is cached.
    if (!FindObject(o.sysBrush[index])) {
        o.sysBrush[index] = MakeBrush(0, index, false, true);
    }
    return static_cast<HBRUSH>(o.sysBrush[index]);
}

BOOL WINAPI DeleteObject(HGDIOBJ handle) {
    GdiObject* object = FindObject(handle);
    if (!object) {
        return FALSE;
    }
    if (object->stock) {
        return TRUE;
    }
    switch (object->kind) {
        case ObjectKind::Bitmap:
            // A bitmap still selected into a memory DC stays (as on Windows).
            if (object->selectedInto && FindDC(object->selectedInto)) {
                return FALSE;
            }
            break;
        case ObjectKind::Palette:
            // DCs that hold this palette are moved to the stock one before the erase, so none is
            // left with a dead handle. StockPalette may add to the table meanwhile; `object` stays
            // valid because the table stores pointers to objects.
            for (DeviceContext* dc : AllDCs()) {
                if (dc->palette == handle) {
                    dc->palette = StockPalette();
                }
            }
            for (PixelStore* store : PixelStore::All()) {
                store->DropPalette(object->id);
            }
            ForgetPalette(object->id);
            break;
        case ObjectKind::Brush:
            // As with palettes, users of the brush are switched first, here to the white stock
            // brush.
            for (DeviceContext* dc : AllDCs()) {
                if (dc->brush == handle) {
                    dc->brush = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
                }
            }
            break;
    }
    TheObjects().table.erase(object->id);
    return TRUE;
}
