// mBitmap: construction, backing memory (packed DIB or DIB section), colours and row order.
#include "engine/bitmap/bitmap.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

constexpr size_t kHeaderBytes = 40;  // BITMAPINFOHEADER
constexpr int kMaxEntries = 256;

// Colour-table entries of a depth: 2^bits up to 8 bits, none above.
int EntriesFor(LONG bits) {
    return bits <= 8 ? 1 << bits : 0;
}

bool DepthSupported(LONG bits) {
    return bits == 1 || bits == 2 || bits == 4 || bits == 8 || bits == 16 || bits == 24 ||
           bits == 32;
}

// Row size rounded up to 4 bytes, and the whole pixel block, both within 32-bit signed range
// so that row * pitch arithmetic cannot overflow. False when the size cannot be held.
bool SurfaceSize(LONG width, LONG height, LONG bits, LONG* stride, size_t* pixelBytes) {
    if (width <= 0 || height == 0 || !DepthSupported(bits)) {
        return false;
    }
    int64_t rows = height < 0 ? -static_cast<int64_t>(height) : height;
    // Bits are rounded up to whole 32-bit words and then turned into bytes: 3 pixels of 8 bits
    // give (24 + 31) / 32 * 4 = 4.
    int64_t rowBytes = (static_cast<int64_t>(width) * bits + 31) / 32 * 4;
    int64_t total = rowBytes * rows;
    // The 2048 spare bytes leave room for the 40-byte header and up to 1024 bytes of colours that
    // Allocate adds. A stride is at least 4, so this also turns away a height of INT_MIN, and both
    // callers can then negate a negative height as a LONG.
    if (rowBytes > INT32_MAX || total > INT32_MAX - 2048) {
        return false;
    }
    *stride = static_cast<LONG>(rowBytes);
    *pixelBytes = static_cast<size_t>(total);
    return true;
}

// BITMAPINFO declares a single colour entry, so this repeats its layout with space for a full
// table. The colours must follow the header directly for the cast in CreateSection to hold.
struct BitmapInfo256 {
    BITMAPINFOHEADER header;
    RGBQUAD colors[kMaxEntries];
};

}  // namespace

mBitmap::mBitmap() : info(&surface) {
    // SetEmpty leaves keyColor and drawFlags alone, so they get their starting zeros here.
    std::memset(&surface, 0, sizeof surface);
    SetEmpty();
}

mBitmap::mBitmap(LONG width, LONG height, LONG bits) : mBitmap() {
    Allocate(width, height, bits);
}

mBitmap::~mBitmap() {
    if (refCount != 0) {
        Warning(kClassBitmap, kErrStillInUse);
        refCount = 0;
    }
    Free();
}

// The empty 1x1 surface. keyColor and drawFlags are the caller's and stay as they are.
void mBitmap::SetEmpty() {
    surface.width = 1;
    surface.height = 1;
    surface.bitsPerPixel = 8;
    surface.planes = 1;
    surface.stride = 1;
    surface.pitch = 1;
    surface.topDown = 1;
    // Points at a real byte inside the object, so code that touches the pixel of an empty surface
    // needs no null check.
    surface.pixels = standbyCell;
    surface.topRow = standbyCell;
    surface.colors = nullptr;
    surface.colorStamp = 0;
    surface.remapTable = nullptr;
    surface.remapNeeded = 0;
    surface.memoryDC = nullptr;
    surface.header = nullptr;
    drawHeader = nullptr;
    remapTarget = nullptr;
    remapStamp = 0;
}

// Works in every state, the empty one included, because each handle is tested first. Pointers
// taken earlier from pixels, topRow or colors are dead afterwards; info itself stays good.
int mBitmap::Free() {
    if (block) {
        GlobalUnlock(block);
        GlobalFree(block);
        block = nullptr;
    }
    if (remapBlock) {
        GlobalUnlock(remapBlock);
        GlobalFree(remapBlock);
        remapBlock = nullptr;
    }
    if (surface.memoryDC) {
        // GDI will not delete a bitmap while it is selected into a DC, so the earlier one goes
        // back in before the section is deleted.
        SelectObject(surface.memoryDC, previousBitmap);
        if (section) {
            DeleteObject(section);
        }
        DeleteDC(surface.memoryDC);
    }
    section = nullptr;
    previousBitmap = nullptr;
    SetEmpty();
    return 0;
}

int mBitmap::Allocate(LONG width, LONG height, LONG bits) {
    LONG stride = 0;
    size_t pixelBytes = 0;
    if (!SurfaceSize(width, height, bits, &stride, &pixelBytes)) {
        Free();
        Error(kClassBitmap, kErrOutOfMemory);
        return 0;
    }
    const int entries = EntriesFor(bits);

    // Keep the entries that both the old and the new table hold.
    RGBQUAD saved[kMaxEntries] = {};
    bool haveSaved = false;
    // The table lies inside the block that Free releases, and Free also resets bitsPerPixel, so
    // both are read now. Going from 4 to 8 bits keeps 16 entries and leaves the other 240 at zero,
    // since default colours are loaded only when nothing was saved.
    if (entries > 0 && surface.colors) {
        int keep = std::min(entries, EntriesFor(surface.bitsPerPixel));
        std::memcpy(saved, surface.colors, keep * sizeof(RGBQUAD));
        haveSaved = true;
    }
    Free();

    const size_t total = kHeaderBytes + entries * sizeof(RGBQUAD) + pixelBytes;
    // GHND zeroes the block, so the pixels and the header fields not set below start at 0.
    HGLOBAL memory = GlobalAlloc(GHND, total);
    BYTE* base = memory ? static_cast<BYTE*>(GlobalLock(memory)) : nullptr;
    if (!base) {
        if (memory) {
            GlobalFree(memory);
        }
        Error(kClassBitmap, kErrOutOfMemory);
        return 0;
    }
    // Stored only once the lock has succeeded, because Free unlocks whatever block holds.
    block = memory;

    surface.bitsPerPixel = bits;
    surface.planes = 1;
    surface.width = width;
    surface.stride = stride;
    if (height < 0) {
        surface.height = -height;
        surface.pitch = stride;
        surface.topDown = 1;
    } else {
        surface.height = height;
        surface.pitch = -stride;
        surface.topDown = 0;
    }
    surface.header = reinterpret_cast<BITMAPINFO*>(base);
    drawHeader = surface.header;
    surface.colors = entries > 0 ? reinterpret_cast<RGBQUAD*>(base + kHeaderBytes) : nullptr;
    surface.pixels = base + kHeaderBytes + entries * sizeof(RGBQUAD);
    // With two rows of stride 4 stored bottom-up, topRow is pixels + 4, and the pitch of -4 leads
    // from there to the lower row.
    surface.topRow = surface.topDown
                         ? surface.pixels
                         : surface.pixels + static_cast<size_t>(surface.height - 1) * stride;

    BITMAPINFOHEADER& h = surface.header->bmiHeader;
    h.biSize = kHeaderBytes;
    h.biWidth = width;
    h.biHeight = surface.height;
    h.biPlanes = 1;
    h.biBitCount = static_cast<WORD>(bits);
    h.biCompression = BI_RGB;
    h.biClrUsed = entries;

    if (entries > 0) {
        // LoadDefaultColors fills 256 entries whatever the depth, so it writes to the local array;
        // the table in the block may have only 2 or 16.
        if (!haveSaved) {
            LoadDefaultColors(saved);
        }
        std::memcpy(surface.colors, saved, entries * sizeof(RGBQUAD));
    }
    return 1;
}

int mBitmap::CreateSection(LONG width, LONG height, LONG bits) {
    const LONG depth = bits == 0 ? 8 : bits;
    LONG stride = 0;
    size_t pixelBytes = 0;
    if (!SurfaceSize(width, height, depth, &stride, &pixelBytes)) {
        Free();
        Error(kClassBitmap, kErrOutOfMemory);
        return 0;
    }
    const int entries = EntriesFor(depth);
    const LONG rows = height < 0 ? -height : height;

    BitmapInfo256 bmi = {};
    bmi.header.biSize = kHeaderBytes;
    bmi.header.biWidth = width;
    bmi.header.biHeight = rows;
    bmi.header.biPlanes = 1;
    bmi.header.biBitCount = static_cast<WORD>(depth);
    // Taken before Free for the same reason as in Allocate.
    if (surface.colors) {
        std::memcpy(bmi.colors, surface.colors, EntriesFor(surface.bitsPerPixel) * sizeof(RGBQUAD));
    } else {
        LoadDefaultColors(bmi.colors);
    }
    Free();

    if (entries > 0) {
        // Holds 256 entries even for a lower depth, so that the fixed-size copy at the end fits.
        // The handle goes into block, which lets Free release it on the later failure paths.
        HGLOBAL table = GlobalAlloc(GHND, sizeof bmi.colors);
        RGBQUAD* colors = table ? static_cast<RGBQUAD*>(GlobalLock(table)) : nullptr;
        if (!colors) {
            if (table) {
                GlobalFree(table);
            }
            Error(kClassBitmap, kErrOutOfMemory);
            return 0;
        }
        block = table;
        surface.colors = colors;
    }

    HDC screen = GetDC(nullptr);
    HDC memoryDC = screen ? CreateCompatibleDC(screen) : nullptr;
    if (screen) {
        ReleaseDC(nullptr, screen);
    }
    if (!memoryDC) {
        Free();  // releases the colour block taken above
        Error(kClassBitmap, kErrNoDC);
        return 0;
    }

    void* bitsPointer = nullptr;
    HBITMAP created = CreateDIBSection(memoryDC, reinterpret_cast<BITMAPINFO*>(&bmi),
                                       DIB_RGB_COLORS, &bitsPointer, nullptr, 0);
    // The new DC is still a local here and unknown to Free, so it is deleted by hand. No Error is
    // raised on this path; the caller sees only the 0.
    if (!created || !bitsPointer) {
        if (created) {
            DeleteObject(created);
        }
        DeleteDC(memoryDC);
        Free();  // a refused section leaves the empty state, colour block included
        return 0;
    }
    section = created;
    surface.memoryDC = memoryDC;
    previousBitmap = SelectObject(memoryDC, created);

    surface.width = width;
    surface.height = rows;
    surface.bitsPerPixel = depth;
    surface.planes = 1;
    surface.stride = stride;
    surface.topDown = 0;
    surface.pitch = -stride;
    surface.pixels = static_cast<BYTE*>(bitsPointer);
    surface.topRow = surface.pixels + static_cast<size_t>(rows - 1) * stride;
    if (surface.colors) {
        std::memcpy(surface.colors, bmi.colors, sizeof bmi.colors);
    }
    return 1;
}

void mBitmap::SetColors(const RGBQUAD* entries, LONG first, LONG count) {
    if (!entries || !surface.colors || surface.bitsPerPixel > 8) {
        return;
    }
    const LONG n = 1 << surface.bitsPerPixel;
    // first == n passes: nothing is copied, yet the stamp still rises. A count of 0 or less has
    // the same effect.
    if (first < 0 || first > n) {
        return;
    }
    if (count > 0) {
        // Added in 64 bits so that a huge count cannot overflow. With first 250, count 10 and n
        // 256, end is 256 and six entries are copied.
        const LONG end = static_cast<LONG>(std::min<int64_t>(int64_t{first} + count, n));
        std::memcpy(surface.colors + first, entries, (end - first) * sizeof(RGBQUAD));
    }
    // The DC holds a colour table of its own, which must follow the copy in surface.colors.
    if (surface.memoryDC) {
        SetDIBColorTable(surface.memoryDC, 0, n, surface.colors);
    }
    remapTarget = nullptr;  // this surface's own remap table is stale
    surface.colorStamp += 1;
}

DWORD mBitmap::SetKeyColor(DWORD index) {
    surface.keyColor = index;
    surface.drawFlags |= kDrawTransparent;
    return index;
}

void mBitmap::SetTransparent(BOOL on) {
    if (on) {
        surface.drawFlags |= kDrawTransparent;
    } else {
        surface.drawFlags &= ~DWORD{kDrawTransparent};
    }
}

void mBitmap::SetRemap(BOOL on) {
    if (on) {
        surface.drawFlags |= kDrawRemap;
    } else {
        surface.drawFlags &= ~DWORD{kDrawRemap};
    }
}

void mBitmap::SetRowOrder(DWORD wantedTopDown) {
    const DWORD wanted = wantedTopDown ? 1 : 0;
    if (surface.topDown == wanted) {
        return;
    }
    const size_t stride = static_cast<size_t>(surface.stride);
    // Swaps rows from the outside in, padding included. Of five rows, 0 and 4 change places, then
    // 1 and 3, while row 2 stays.
    for (LONG i = 0; i < surface.height / 2; ++i) {
        BYTE* upper = surface.pixels + i * stride;
        BYTE* lower = surface.pixels + (surface.height - 1 - i) * stride;
        std::swap_ranges(upper, upper + stride, lower);
    }
    surface.topDown = wanted;
    // Pitch and topRow must change together with the rows, otherwise topRow + r * pitch would
    // reach the wrong row. Callers that keep copies of them must read them again.
    surface.pitch = -surface.pitch;
    surface.topRow = wanted ? surface.pixels : surface.pixels + (surface.height - 1) * stride;
}
