// The pixels of one top-level window (shared by its children), as the screen would hold them:
//
// * `rgb`: 0x00RRGGBB per pixel, what is presented through the host. While the store is shown
//   on a native window whose own pixel memory has the store's shape, the store draws straight
//   into that memory (presenting then only shows a rectangle, nothing is copied); otherwise it
//   keeps its own.
// * `indices`: on a palette display, the hardware palette index of every pixel (the truth; rgb
//   follows the hardware palette).
// * On a true-colour display, the areas that show an 8-bit bitmap copied through a logical
//   palette remember that source (bitmap, palette, offset and the index translation of the
//   copy), so that animating the palette recolours exactly those pixels at once. Any other
//   write to an area makes it plain colour again. Remembering areas instead of marking pixels
//   keeps the copy itself to one table lookup per pixel.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "host.h"
#include "windows.h"

namespace hosted::gdi32 {

class PixelStore {
public:
    PixelStore(HWND owner, int width, int height);
    ~PixelStore();
    PixelStore(const PixelStore&) = delete;
    PixelStore& operator=(const PixelStore&) = delete;

    HWND Owner() const { return owner_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    // Pixels per row of every plane.
    int Pitch() const { return width_; }
    uint32_t* Rgb() { return pixels_; }
    // Whether Rgb() is the native window's own memory (which the display reads when shown).
    bool DrawsOnWindow() const { return borrowed_; }
    uint8_t* Indices() { return indices_.data(); }

    // New size; keeps the overlapping top-left part, new pixels are black (index 0).
    void Resize(int width, int height);

    // The native window the store is shown on (0 while the window is hidden).
    // The store takes its pixels back into its own memory before it lets go of a window.
    void SetNative(host::NativeId native);
    host::NativeId Native() const { return native_; }

    // Shows the rectangle (store coordinates, clipped to the store) on the native window.
    void Present(const RECT& rect);
    void PresentAll();

    // True colour: `area` now shows bitmap `bitmapId` through palette `paletteId`; bitmap pixel
    // (x + dx, y + dy) is at store (x, y), and `index` maps its values to palette indices.
    void NoteIndexedCopy(uint32_t bitmapId, uint32_t paletteId, int dx, int dy,
                         const uint8_t* index, const RECT& area);
    // `area` now holds plain colour.
    void NotePlainWrite(const RECT& area);
    // Forgets a deleted palette: its pixels keep their colours and become plain colour.
    void DropPalette(uint32_t paletteId);

    // True colour: the palette `paletteId` changed its entries first..first+count-1 to `rgb`
    // (0x00RRGGBB per logical index); repaints and presents the pixels showing them.
    void ApplyAnimation(uint32_t paletteId, uint32_t first, uint32_t count, const uint32_t* rgb);
    // Palette display: the hardware palette changed; recompute every pixel and present.
    void RefreshFromHardware(const uint32_t* hardwareRgb);

    // Every store that exists (for hardware palette changes and palette animation).
    static const std::vector<PixelStore*>& All();

private:
    // Draws into the native window's own memory from now on, when the host lends it.
    void Borrow();
    // Takes the pixels back into own memory (the window's memory may go away after this).
    void GiveBack();

    HWND owner_;
    int width_;
    int height_;
    host::NativeId native_ = 0;
    std::vector<uint32_t> rgb_;   // own memory; empty while borrowing
    uint32_t* pixels_ = nullptr;  // rgb_ or the native window's memory
    bool borrowed_ = false;
    std::vector<uint8_t> indices_;

    struct LinkedSource {
        uint32_t bitmapId;
        uint32_t paletteId;
        int dx;
        int dy;
        std::array<uint8_t, 256> index;
        std::vector<RECT> area;  // non-overlapping, store coordinates
    };
    std::vector<LinkedSource> linked_;
};

}  // namespace hosted::gdi32
