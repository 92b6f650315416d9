// The records behind gdi_test_api.h.
#include "gdi32/gdi_records.h"

#include <algorithm>

#include "gdi32/gdi_test_api.h"
#include "gdi32/pixel_store.h"
#include "gdi32/system_palette.h"
#include "hosted_reset.h"
#include "user32/window_store.h"

namespace hosted::gdi32 {
namespace {

// Logs what GDI presents and realises, and reads window pixels back for tests. The Record
// functions append to two bounded lists, and the accessors return references to those live lists,
// so later records, clears and resets show through them. Pixel reads take another path: StoreArea
// maps a window to its rectangle in the top-level window's store, and the readers copy from there.
struct Records {
    std::vector<PresentRecord> presents;
    std::vector<PaletteRecord> palettes;
};

Records& TheRecords() {
    static Records records;
    return records;
}

void ResetRecords() {
    TheRecords() = Records();
}

ResetRegistrar registrar(&ResetRecords);

// Keeps the newest half when a record is full, so that long runs stay bounded.
template <class T>
void Append(std::vector<T>* list, T item, size_t limit = kRecordLimit) {
    if (list->size() >= limit) {
        // Dropping half at once avoids shifting the list on each later append. With a limit of
        // 256, the 128 oldest go and the list holds 129 after the push.
        list->erase(list->begin(), list->begin() + static_cast<ptrdiff_t>(limit / 2));
    }
    list->push_back(std::move(item));
}

// The window's client rectangle in its store.
bool StoreArea(HWND hwnd, PixelStore** store, RECT* area) {
    user32::Window* w = user32::FindRecord(hwnd);
    user32::Window* top = user32::TopLevelOf(w);
    // Child windows have their pixels in the top-level window's store, so without that store there
    // is nothing to read.
    if (!w || !top || !top->store) {
        return false;
    }
    // For a 10 x 10 child whose origin is (5, 5), the area becomes {5, 5, 15, 15}, with right and
    // bottom exclusive.
    POINT o = user32::StoreOrigin(w);
    *store = top->store.get();
    *area = RECT{o.x, o.y, o.x + w->Width(), o.y + w->Height()};
    return true;
}

// `indices` picks the plane and must agree with T: hardware indices go to uint8_t, colours to
// uint32_t.
template <class T>
bool ReadArea(HWND hwnd, std::vector<T>* out, int* width, int* height, bool indices) {
    PixelStore* store;
    RECT area;
    if (!StoreArea(hwnd, &store, &area)) {
        return false;
    }
    int w = area.right - area.left;
    int h = area.bottom - area.top;
    // Everything starts at 0, and pixels that fall outside the store keep that value.
    out->assign(static_cast<size_t>(w) * h, 0);
    for (int y = 0; y < h; ++y) {
        int sy = area.top + y;
        for (int x = 0; x < w; ++x) {
            int sx = area.left + x;
            // A child may stick out of its parent: with area.left at -3, the first three columns
            // are skipped, but the output keeps the window's full size.
            if (sx < 0 || sy < 0 || sx >= store->Width() || sy >= store->Height()) {
                continue;
            }
            // Store rows are Pitch() elements apart, which need not equal the width, while the
            // output is packed at `w` per row.
            size_t i = static_cast<size_t>(sy) * store->Pitch() + sx;
            (*out)[static_cast<size_t>(y) * w + x] =
                indices ? static_cast<T>(store->Indices()[i]) : static_cast<T>(store->Rgb()[i]);
        }
    }
    *width = w;
    *height = h;
    return true;
}

}  // namespace

void RecordPresent(HWND window, const RECT& rect) {
    Append(&TheRecords().presents, PresentRecord{window, rect});
}

void RecordRealize(HPALETTE palette, bool background, const std::vector<PALETTEENTRY>& entries) {
    // A realisation concerns the whole palette, so the range is recorded as 0 to entries.size().
    Append(&TheRecords().palettes,
           PaletteRecord{PaletteRecord::Realized, palette, background, 0,
                         static_cast<UINT>(entries.size()), entries},
           kPaletteRecordLimit);
}

void RecordAnimate(HPALETTE palette, UINT first, UINT count,
                   const std::vector<PALETTEENTRY>& entries) {
    Append(&TheRecords().palettes,
           PaletteRecord{PaletteRecord::Animated, palette, false, first, count, entries},
           kPaletteRecordLimit);
}

bool WindowPixels(HWND hwnd, std::vector<uint32_t>* rgb, int* width, int* height) {
    return ReadArea(hwnd, rgb, width, height, false);
}

bool WindowIndices(HWND hwnd, std::vector<uint8_t>* indices, int* width, int* height) {
    // Without a palette display the call fails before any output is touched.
    if (!TheDisplay().palette) {
        return false;
    }
    return ReadArea(hwnd, indices, width, height, true);
}

bool WindowPixel(HWND hwnd, int x, int y, uint32_t* rgb) {
    PixelStore* store;
    RECT area;
    if (!StoreArea(hwnd, &store, &area)) {
        return false;
    }
    int sx = area.left + x;
    int sy = area.top + y;
    // The point must lie both in the window's client area and in the store. Unlike ReadArea, which
    // leaves such pixels 0, this fails for a part of a child beyond the store.
    if (x < 0 || y < 0 || sx >= area.right || sy >= area.bottom || sx < 0 || sy < 0 ||
        sx >= store->Width() || sy >= store->Height()) {
        return false;
    }
    *rgb = store->Rgb()[static_cast<size_t>(sy) * store->Pitch() + sx];
    return true;
}

// Copy the list if it must outlive a clear or further drawing.
const std::vector<PresentRecord>& PresentedRects() {
    return TheRecords().presents;
}
void ClearPresentedRects() {
    TheRecords().presents.clear();
}
const std::vector<PaletteRecord>& PaletteRecords() {
    return TheRecords().palettes;
}
void ClearPaletteRecords() {
    TheRecords().palettes.clear();
}

// Returns a copy, so a test can compare it with the palette after a later change.
std::vector<PALETTEENTRY> HardwarePalette() {
    const auto& hw = TheDisplay().hardware;
    return std::vector<PALETTEENTRY>(hw.begin(), hw.end());
}

}  // namespace hosted::gdi32
