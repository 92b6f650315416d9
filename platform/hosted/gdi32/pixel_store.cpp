// Window pixel stores, presenting them through the host, and the palette-linked areas of a
// true-colour store.
#include "gdi32/pixel_store.h"

#include <algorithm>
#include <cstring>

#include "gdi32/gdi_objects.h"
#include "gdi32/gdi_records.h"
#include "user32/rect_ops.h"

namespace hosted::gdi32 {
namespace {

// An area that keeps being split by other writes is capped; its oldest pieces are forgotten
// (those pixels then no longer follow palette animation).
constexpr size_t kMaxLinkedPieces = 256;

// Holds window pixels, either in a store's own memory or in memory lent by the host, with one
// pointer that follows whichever is current. Each store registers itself in a shared list, through
// which palette changes reach the windows. On a true-colour display, indexed copies record their
// source and area and plain writes remove theirs, so code that writes pixels must report it or a
// later animation would paint over the result. On a palette display the indices are kept instead,
// and the colours are recomputed from them.
std::vector<PixelStore*>& Stores() {
    // Never destroyed: window records may outlive it at exit.
    static auto* stores = new std::vector<PixelStore*>;
    return *stores;
}

// Shared edges count as inside, so a rectangle is inside itself.
bool Inside(const RECT& inner, const RECT& outer) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

}  // namespace

// Negative sizes become 0, which gives an empty store that never borrows window memory.
PixelStore::PixelStore(HWND owner, int width, int height)
    : owner_(owner), width_(std::max(width, 0)), height_(std::max(height, 0)) {
    size_t n = static_cast<size_t>(width_) * height_;
    rgb_.assign(n, 0);
    pixels_ = rgb_.data();
    indices_.assign(n, 0);
    Stores().push_back(this);
}

PixelStore::~PixelStore() {
    auto& stores = Stores();
    stores.erase(std::remove(stores.begin(), stores.end(), this), stores.end());
}

// This is the live list, so no store may be created or destroyed while a caller loops over it.
const std::vector<PixelStore*>& PixelStore::All() {
    return Stores();
}

void PixelStore::SetNative(host::NativeId native) {
    // Pixels must be copied back while the old window is still the current one; after that its
    // memory may go away.
    GiveBack();
    native_ = native;
    Borrow();
}

void PixelStore::Borrow() {
    // An empty rgb_ here means a store without pixels, since the borrowed case has already been
    // ruled out.
    if (borrowed_ || native_ == 0 || !host::Installed() || rgb_.empty()) {
        return;
    }
    uint32_t* window = host::Current().WindowPixels(native_, width_, height_);
    if (window == nullptr) {
        return;
    }
    // The copy must come before rgb_ is released below, or the window would lose what was drawn so
    // far.
    std::memcpy(window, rgb_.data(), rgb_.size() * sizeof(uint32_t));
    pixels_ = window;
    borrowed_ = true;
    // Swapping with a temporary really frees the memory, whereas clear() would keep the capacity.
    std::vector<uint32_t>().swap(rgb_);
}

void PixelStore::GiveBack() {
    if (!borrowed_) {
        return;
    }
    // pixels_ still points at the window's memory here, so it is read before being redirected to
    // rgb_.
    rgb_.assign(pixels_, pixels_ + static_cast<size_t>(width_) * height_);
    pixels_ = rgb_.data();
    borrowed_ = false;
}

void PixelStore::Resize(int width, int height) {
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (width == width_ && height == height_) {
        return;
    }
    // The copy below reads rgb_, which is empty while borrowing, and GiveBack needs the old width
    // and height.
    GiveBack();
    size_t n = static_cast<size_t>(width) * height;
    std::vector<uint32_t> rgb(n, 0);
    std::vector<uint8_t> indices(n, 0);
    int keepW = std::min(width, width_);
    int keepH = std::min(height, height_);
    for (int y = 0; y < keepH; ++y) {
        // Rows are copied one at a time because the pitch changes. Going from width 4 to 6, row 2
        // moves from offset 8 to 12.
        size_t from = static_cast<size_t>(y) * width_;
        size_t to = static_cast<size_t>(y) * width;
        std::memcpy(&rgb[to], &rgb_[from], keepW * sizeof(uint32_t));
        std::memcpy(&indices[to], &indices_[from], keepW);
    }
    rgb_.swap(rgb);
    pixels_ = rgb_.data();
    indices_.swap(indices);
    width_ = width;
    height_ = height;
    // Borrowing asks the host for memory of the store's shape, so the new size must already be
    // set.
    Borrow();
    // Clipping the linked areas keeps ApplyAnimation from writing outside the smaller pixel array.
    for (LinkedSource& source : linked_) {
        user32::IntersectAll(&source.area, RECT{0, 0, width_, height_});
    }
}

void PixelStore::Present(const RECT& rect) {
    RECT r = user32::Intersect(rect, RECT{0, 0, width_, height_});
    if (user32::IsEmpty(r)) {
        return;
    }
    // Recorded even while no native window is attached, so a hidden store's presents can be
    // observed too.
    RecordPresent(owner_, r);
    if (native_ && host::Installed()) {
        // A window that could not lend its memory before (its size differed) may now.
        Borrow();
        host::Current().Present(native_, pixels_, width_, r.left, r.top, r.right - r.left,
                                r.bottom - r.top);
    }
}

void PixelStore::PresentAll() {
    Present(RECT{0, 0, width_, height_});
}

void PixelStore::NoteIndexedCopy(uint32_t bitmapId, uint32_t paletteId, int dx, int dy,
                                 const uint8_t* index, const RECT& area) {
    LinkedSource* same = nullptr;
    // A source matches only if the offset and the whole index translation agree too; the same
    // bitmap copied to another place is a separate source.
    for (LinkedSource& s : linked_) {
        if (s.bitmapId == bitmapId && s.paletteId == paletteId && s.dx == dx && s.dy == dy &&
            std::memcmp(s.index.data(), index, 256) == 0) {
            same = &s;
        }
    }
    // The stage copies into the area it showed before: usually there is nothing to record.
    if (same && std::any_of(same->area.begin(), same->area.end(),
                            [&](const RECT& r) { return Inside(area, r); })) {
        if (linked_.size() > 1) {
            for (LinkedSource& s : linked_) {
                if (&s != same) {
                    user32::Subtract(&s.area, area);
                }
            }
        }
    } else {
        // Taking the area away from all sources first keeps their pieces from overlapping. It may
        // also erase elements and shift the rest, so the earlier pointer is stale and the search
        // is repeated.
        NotePlainWrite(area);
        same = nullptr;
        for (LinkedSource& s : linked_) {
            if (s.bitmapId == bitmapId && s.paletteId == paletteId && s.dx == dx && s.dy == dy &&
                std::memcmp(s.index.data(), index, 256) == 0) {
                same = &s;
            }
        }
        if (!same) {
            linked_.push_back(LinkedSource{bitmapId, paletteId, dx, dy, {}, {}});
            // The pointer is taken after push_back, which may have moved the elements.
            same = &linked_.back();
            std::memcpy(same->index.data(), index, 256);
        }
        same->area.push_back(area);
        // New pieces go to the back, so the 257th pushes out the one at the front, the oldest.
        if (same->area.size() > kMaxLinkedPieces) {
            same->area.erase(same->area.begin());
        }
    }
    linked_.erase(std::remove_if(linked_.begin(), linked_.end(),
                                 [](const LinkedSource& s) { return s.area.empty(); }),
                  linked_.end());
}

void PixelStore::NotePlainWrite(const RECT& area) {
    if (linked_.empty()) {
        return;
    }
    // A write in the middle of a piece leaves the parts around it linked.
    for (LinkedSource& s : linked_) {
        user32::Subtract(&s.area, area);
    }
    linked_.erase(std::remove_if(linked_.begin(), linked_.end(),
                                 [](const LinkedSource& s) { return s.area.empty(); }),
                  linked_.end());
}

void PixelStore::DropPalette(uint32_t paletteId) {
    linked_.erase(std::remove_if(linked_.begin(), linked_.end(),
                                 [&](const LinkedSource& s) { return s.paletteId == paletteId; }),
                  linked_.end());
}

void PixelStore::ApplyAnimation(uint32_t paletteId, uint32_t first, uint32_t count,
                                const uint32_t* rgb) {
    for (size_t k = 0; k < linked_.size(); ++k) {
        LinkedSource& s = linked_[k];
        if (s.paletteId != paletteId) {
            continue;
        }
        Bitmap* bitmap = FindBitmap(reinterpret_cast<HGDIOBJ>(static_cast<uintptr_t>(s.bitmapId)));
        if (!bitmap || bitmap->bitCount != 8) {
            s.area.clear();  // the bitmap is gone: what it showed stays as it is
            continue;
        }
        // Which source values show an animated entry.
        bool animated[256];
        for (int v = 0; v < 256; ++v) {
            // The subtraction is unsigned, so one comparison tests both ends. For first 20 and
            // count 10, index 25 gives 5 and matches, 30 gives 10 and fails, and 19 wraps to a
            // huge value and fails.
            animated[v] = static_cast<uint32_t>(s.index[v] - first) < count;
        }
        // The bitmap's extent in store coordinates. A 64-pixel-wide bitmap shown at x = 5 has dx =
        // -5 and covers 5..69, so source reads stay inside it.
        const RECT bounds{-s.dx, -s.dy, bitmap->width - s.dx, bitmap->height - s.dy};
        for (const RECT& piece : s.area) {
            RECT r = user32::Intersect(piece, bounds);
            RECT changed{0, 0, 0, 0};
            for (LONG y = r.top; y < r.bottom; ++y) {
                // With dx added to the row pointer, src[x] can be indexed by the store's x.
                const uint8_t* src = bitmap->Row(y + s.dy) + s.dx;
                uint32_t* out = pixels_ + static_cast<size_t>(y) * width_;
                for (LONG x = r.left; x < r.right; ++x) {
                    uint8_t v = src[x];
                    // Pixels that already have the colour are skipped, which keeps the presented
                    // rectangle small.
                    if (animated[v] && out[x] != rgb[s.index[v]]) {
                        out[x] = rgb[s.index[v]];
                        changed = user32::Union(changed, RECT{x, y, x + 1, y + 1});
                    }
                }
            }
            // If no pixel changed, the rectangle is still empty and Present returns without doing
            // anything.
            Present(changed);
        }
    }
    linked_.erase(std::remove_if(linked_.begin(), linked_.end(),
                                 [](const LinkedSource& s) { return s.area.empty(); }),
                  linked_.end());
}

void PixelStore::RefreshFromHardware(const uint32_t* hardwareRgb) {
    size_t n = indices_.size();
    const uint8_t* index = indices_.data();
    uint32_t* out = pixels_;
    // The indices stay as they are and only the colours are derived again. An index is a byte, so
    // hardwareRgb must have 256 values.
    for (size_t i = 0; i < n; ++i) {
        out[i] = hardwareRgb[index[i]];
    }
    PresentAll();
}

}  // namespace hosted::gdi32
