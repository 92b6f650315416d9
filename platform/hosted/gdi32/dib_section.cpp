// CreateDIBSection, SetDIBColorTable and GetDIBColorTable.
#include "gdi32/dib_section.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "gdi32/device_context.h"

namespace hosted::gdi32 {

// Turns a BITMAPINFO into a bitmap with zeroed pixels, and reads or replaces its colours later.
// CreateDIBSection has DescribeDib check the header and fill in the geometry and colours before it
// allocates anything, then hands the bitmap over to AddObject. The colour table calls take a
// context rather than a bitmap, so the section must first be selected into a memory context.
// Filling or replacing the colours raises `colorStamp`.
bool DescribeDib(const BITMAPINFO* info, UINT usage, HDC hdc, Bitmap* bitmap) {
    if (!info || (usage != DIB_RGB_COLORS && usage != DIB_PAL_COLORS)) {
        return false;
    }
    const BITMAPINFOHEADER& h = info->bmiHeader;
    const int bits = h.biBitCount;
    if (h.biSize < sizeof(BITMAPINFOHEADER) || h.biWidth <= 0 || h.biHeight == 0 ||
        h.biHeight == INT32_MIN || h.biPlanes != 1 || h.biCompression != BI_RGB ||
        (bits != 8 && bits != 16 && bits != 24 && bits != 32)) {
        return false;
    }
    // Widened before negating. INT32_MIN was refused above because its magnitude would not fit the
    // int `height` field.
    int64_t height = h.biHeight < 0 ? -static_cast<int64_t>(h.biHeight) : h.biHeight;
    // Three pixels at 24 bits are 72 bits, which round up to three 32-bit units, or 12 bytes.
    uint64_t stride = DibStride(h.biWidth, bits);
    // The product cannot wrap: the stride is below 2^33 and the height below 2^31. Passing the
    // limit also proves that the stride fits an int.
    if (stride * static_cast<uint64_t>(height) > kMaxDibBytes) {
        return false;
    }
    bitmap->width = h.biWidth;
    bitmap->height = static_cast<int>(height);
    bitmap->topDown = h.biHeight < 0;
    bitmap->bitCount = bits;
    bitmap->stride = static_cast<int>(stride);
    bitmap->colors.fill(RGBQUAD{0, 0, 0, 0});
    bitmap->colorCount = 0;
    if (bits == 8) {
        // A count of 0 means a full table of 256, and larger counts are cut to 256.
        int used = h.biClrUsed == 0 ? 256 : static_cast<int>(std::min<DWORD>(h.biClrUsed, 256));
        // The table starts after `biSize` bytes, so longer headers work too. The caller must
        // supply `used` entries there, of 4 bytes each for RGB or 2 for palette indices.
        const uint8_t* table = reinterpret_cast<const uint8_t*>(info) + h.biSize;
        if (usage == DIB_RGB_COLORS) {
            std::memcpy(bitmap->colors.data(), table, used * sizeof(RGBQUAD));
        } else {
            DeviceContext* dc = FindDC(hdc);
            Palette* palette = dc ? FindPalette(dc->palette) : nullptr;
            if (!palette) {
                // The geometry is already written here, so a caller must discard the bitmap on
                // false.
                return false;
            }
            for (int i = 0; i < used; ++i) {
                WORD index;
                std::memcpy(&index, table + 2 * i, 2);
                // An index past the end takes the last entry: 300 in a palette of 256 reads entry
                // 255.
                const PALETTEENTRY& e =
                    palette->entries[std::min<size_t>(index, palette->entries.size() - 1)];
                bitmap->colors[i] = RGBQUAD{e.peBlue, e.peGreen, e.peRed, 0};
            }
        }
        for (int i = 0; i < used; ++i) {
            bitmap->colors[i].rgbReserved = 0;
        }
        bitmap->colorCount = used;
    }
    ++bitmap->colorStamp;
    return true;
}

}  // namespace hosted::gdi32

using namespace hosted::gdi32;

namespace {

// The 8-bit DIB section selected into a memory DC.
Bitmap* SelectedDib(HDC hdc) {
    DeviceContext* dc = FindDC(hdc);
    if (!dc || dc->kind != DcKind::Memory) {
        return nullptr;
    }
    Bitmap* bitmap = FindBitmap(dc->bitmap);
    // Only 8-bit sections have a `colorCount` above 0, so deeper ones are turned away here as
    // well.
    return bitmap && !bitmap->stock && bitmap->colorCount > 0 ? bitmap : nullptr;
}

}  // namespace

HBITMAP WINAPI CreateDIBSection(HDC hdc, const BITMAPINFO* info, UINT usage, void** bits,
                                HANDLE section, DWORD) {
    // Cleared first, so that each failure below leaves the caller with null.
    if (bits) {
        *bits = nullptr;
    }
    if (hdc && !FindDC(hdc)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    auto bitmap = std::make_unique<Bitmap>();
    if (section || !DescribeDib(info, usage, hdc, bitmap.get())) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    size_t bytes = static_cast<size_t>(bitmap->stride) * bitmap->height;
    bitmap->bits = static_cast<uint8_t*>(std::calloc(bytes, 1));
    if (!bitmap->bits) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    if (bits) {
        *bits = bitmap->bits;
    }
    return static_cast<HBITMAP>(AddObject(std::move(bitmap)));
}

UINT WINAPI SetDIBColorTable(HDC hdc, UINT start, UINT count, const RGBQUAD* colors) {
    Bitmap* bitmap = SelectedDib(hdc);
    if (!bitmap || !colors || start >= static_cast<UINT>(bitmap->colorCount)) {
        return 0;
    }
    // The subtraction cannot wrap, as `start` is below `colorCount`. With 256 colours, start 250
    // and count 10 give 6.
    UINT n = std::min(count, static_cast<UINT>(bitmap->colorCount) - start);
    for (UINT i = 0; i < n; ++i) {
        bitmap->colors[start + i] = colors[i];
        bitmap->colors[start + i].rgbReserved = 0;
    }
    ++bitmap->colorStamp;
    return n;
}

UINT WINAPI GetDIBColorTable(HDC hdc, UINT start, UINT count, RGBQUAD* colors) {
    Bitmap* bitmap = SelectedDib(hdc);
    if (!bitmap || !colors || start >= static_cast<UINT>(bitmap->colorCount)) {
        return 0;
    }
    UINT n = std::min(count, static_cast<UINT>(bitmap->colorCount) - start);
    std::copy_n(bitmap->colors.begin() + start, n, colors);
    return n;
}
