// GDI objects (bitmaps, palettes, brushes) and their handle table. Handles are never reused
// within a host, and stock objects cannot be deleted.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "windows.h"

namespace hosted::gdi32 {

enum class ObjectKind { Bitmap, Palette, Brush };

struct GdiObject {
    explicit GdiObject(ObjectKind k) : kind(k) {}
    virtual ~GdiObject() = default;
    ObjectKind kind;
    uint32_t id = 0;  // the handle's value
    bool stock = false;
    HDC selectedInto = nullptr;  // a bitmap's memory DC
    HGDIOBJ Handle() const { return reinterpret_cast<HGDIOBJ>(static_cast<uintptr_t>(id)); }
};

// The tables that copy an 8-bit bitmap to a window through a DC's palette, kept with the
// bitmap and rebuilt when its colours, the palette or the hardware palette changed.
struct BlitTables {
    bool valid = false;
    uint32_t paletteId = 0;
    uint32_t paletteStamp = 0;
    uint32_t colorStamp = 0;
    uint32_t displayStamp = 0;
    bool identity = false;             // index[i] == i for every i
    std::array<uint8_t, 256> index{};  // hardware index (palette display) or logical index
    std::array<uint32_t, 256> rgb{};   // 0x00RRGGBB shown for each source index
};

// A device-independent bitmap: a DIB section, or the stock 1 x 1 bitmap of a new memory DC.
struct Bitmap : GdiObject {
    Bitmap() : GdiObject(ObjectKind::Bitmap) {}
    ~Bitmap() override;
    int width = 1;
    int height = 1;        // always positive
    bool topDown = false;  // rows in memory from the top
    int bitCount = 8;      // 8, 16 (5-5-5), 24 or 32
    int stride = 4;        // bytes per memory row, a multiple of 4
    uint8_t* bits = nullptr;
    int colorCount = 0;  // colour-table entries (2^bitCount for 8 bits)
    std::array<RGBQUAD, 256> colors{};
    uint32_t colorStamp = 1;  // raised by every colour-table change
    bool ownsBits = true;     // false for a view of a caller's packed DIB
    BlitTables tables;

    // The colour table as 0x00RRGGBB, rebuilt when the stamp moved.
    const uint32_t* RgbTable();
    // Address of displayed row y (0 at the top).
    uint8_t* Row(int y) {
        return bits + static_cast<ptrdiff_t>(topDown ? y : height - 1 - y) * stride;
    }

private:
    uint32_t rgbStamp_ = 0;
    std::array<uint32_t, 256> rgb_{};
};

// A logical palette.
struct Palette : GdiObject {
    Palette() : GdiObject(ObjectKind::Palette) {}
    std::vector<PALETTEENTRY> entries;
    uint32_t stamp = 1;  // raised by every entry change
    // The last realisation: logical index -> hardware index (palette display only).
    std::vector<uint8_t> hardwareMap;
    bool realized = false;
};

// A solid brush (a colour, a system colour that follows SetSysColors, or the null brush).
struct Brush : GdiObject {
    Brush() : GdiObject(ObjectKind::Brush) {}
    COLORREF color = 0;
    int sysColor = -1;
    bool null = false;
    COLORREF Color() const;
};

// A fresh handle value for an object or a DC.
uint32_t NextHandleValue();

// Adds an object and gives it its handle.
HGDIOBJ AddObject(std::unique_ptr<GdiObject> object);
GdiObject* FindObject(HGDIOBJ handle);
template <class T>
T* Find(HGDIOBJ handle, ObjectKind kind) {
    GdiObject* o = FindObject(handle);
    return o && o->kind == kind ? static_cast<T*>(o) : nullptr;
}
inline Bitmap* FindBitmap(HGDIOBJ h) {
    return Find<Bitmap>(h, ObjectKind::Bitmap);
}
inline Palette* FindPalette(HGDIOBJ h) {
    return Find<Palette>(h, ObjectKind::Palette);
}
inline Brush* FindBrush(HGDIOBJ h) {
    return Find<Brush>(h, ObjectKind::Brush);
}

// The brush that a class background or FillRect means by `brush`: a brush handle, or a system
// colour index + 1 as window classes give it.
COLORREF ResolveBrush(HBRUSH brush, bool* isNull);

// Stock objects, made on first use after each reset.
HBITMAP StockBitmap();
HPALETTE StockPalette();

// Colour helpers: COLORREF is 0x00BBGGRR, the store 0x00RRGGBB.
inline uint32_t ToRgb(COLORREF c) {
    return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}
inline COLORREF ToColorRef(uint32_t rgb) {
    return ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);
}
inline uint32_t EntryRgb(const PALETTEENTRY& e) {
    return (uint32_t{e.peRed} << 16) | (uint32_t{e.peGreen} << 8) | e.peBlue;
}
inline uint32_t QuadRgb(const RGBQUAD& q) {
    return (uint32_t{q.rgbRed} << 16) | (uint32_t{q.rgbGreen} << 8) | q.rgbBlue;
}

}  // namespace hosted::gdi32
