// Decoding icon resources, LoadIconA and DrawIcon.
#include "user32/controls/icon_store.h"

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>

#include "gdi32/device_context.h"
#include "gdi32/pixel_store.h"
#include "gdi32/store_paint.h"
#include "hosted_reset.h"

namespace hosted::user32 {
namespace {

// Turns icon resources into 32-bit pixel arrays, hands out handles for them and blends them onto
// device contexts. LoadIconA looks the name up in a shared table first; on a miss it draws the
// built-in picture or goes through DecodeResource, which tries the file and directory layouts and
// ends in DecodeIconImage, the one place that reads pixels. The finished image is stored under a
// new handle, and FindIcon and DrawIcon use that handle to reach it. The table is the only state
// kept between calls, and a reset replaces it whole, so handles and image pointers obtained
// earlier must not be used after it.
constexpr uintptr_t kFirstIconHandle = 0x40010;
constexpr int kMaxIconSide = 256;
constexpr size_t kDirectoryBytes = 6;
constexpr size_t kFileEntryBytes = 16;
constexpr size_t kGroupEntryBytes = 14;
constexpr uint32_t kInfoHeaderBytes = 40;
constexpr WORD kFirstSystemIcon = 32512;  // IDI_APPLICATION
constexpr WORD kLastSystemIcon = 32517;

// `icons` owns the images, and `byName` only maps a name to a handle in it. Nothing removes a
// single entry, so a pointer from FindIcon stays good until the reset.
struct IconTable {
    std::unordered_map<uintptr_t, std::unique_ptr<IconImage>> icons;
    std::map<std::string, HICON> byName;  // shared icons of the resources
    uintptr_t next = kFirstIconHandle;
};

IconTable& TheIcons() {
    static auto* table = new IconTable;  // never destroyed
    return *table;
}

// Also puts `next` back to its first value, so the same handle numbers are given out again after a
// reset.
void ResetIcons() {
    TheIcons() = IconTable();
}

ResetRegistrar registrar(&ResetIcons);

uint32_t Le16(const uint8_t* p) {
    return p[0] | (p[1] << 8);
}
// The top byte is widened before its shift, because a value of 0x80 or more shifted by 24 does not
// fit a signed int.
uint32_t Le32(const uint8_t* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

// Takes the image over and numbers handles in steps of two: 0x40010, then 0x40012. It does not
// touch `byName`; LoadIconA records the name itself.
HICON AddIcon(IconImage image) {
    IconTable& table = TheIcons();
    uintptr_t key = table.next;
    table.next += 2;
    table.icons.emplace(key, std::make_unique<IconImage>(std::move(image)));
    return reinterpret_cast<HICON>(key);
}

// The classic application icon: a small window with a blue title bar.
IconImage ApplicationIcon() {
    IconImage icon;
    icon.width = icon.height = 32;
    // Everything starts fully transparent; the loops fill columns 2 to 29 and rows 3 to 28, so a
    // clear margin stays around the window.
    icon.argb.assign(32 * 32, 0);
    for (int y = 3; y < 29; ++y) {
        for (int x = 2; x < 30; ++x) {
            const bool border = x == 2 || x == 29 || y == 3 || y == 28;
            const bool title = y >= 4 && y < 9;
            icon.argb[y * 32 + x] = border ? 0xFF000000u : title ? 0xFF000080u : 0xFFFFFFFFu;
        }
    }
    return icon;
}

// The ICONDIR entry of a .ico file that suits a 32 x 32 icon best.
bool PickFileEntry(const uint8_t* data, size_t size, size_t* offset, size_t* length) {
    // The header must hold 0 and then 1, the type number for icons. The size test stands first
    // because the two reads need those bytes.
    if (size < kDirectoryBytes || Le16(data) != 0 || Le16(data + 2) != 1) {
        return false;
    }
    const size_t count = Le16(data + 4);
    if (count == 0 || kDirectoryBytes + count * kFileEntryBytes > size) {
        return false;
    }
    int best = -1;
    int bestScore = -1;
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* e = data + kDirectoryBytes + i * kFileEntryBytes;
        const size_t bytes = Le32(e + 8);
        const size_t at = Le32(e + 12);
        // The offset is compared with the size first, so that `size - at` cannot wrap below zero.
        // A bad entry is skipped rather than failing the file, which leaves the others eligible.
        if (at > size || bytes > size - at || bytes < kInfoHeaderBytes) {
            continue;
        }
        // The width is stored in one byte, where 0 stands for 256.
        const int side = e[0] ? e[0] : 256;
        // A width of 32 outweighs the usual colour depths: 32 wide at 4 bits scores 1004, while 48
        // wide at 32 bits scores 32. On equal scores the earlier entry stays, since only a higher
        // score replaces it.
        const int score = (side == 32 ? 1000 : 0) + static_cast<int>(Le16(e + 6));
        if (score > bestScore) {
            best = static_cast<int>(i);
            bestScore = score;
        }
    }
    if (best < 0) {
        return false;
    }
    const uint8_t* e = data + kDirectoryBytes + best * kFileEntryBytes;
    *offset = Le32(e + 12);
    *length = Le32(e + 8);
    return true;
}

// An icon resource in the compiled form: an icon directory whose entries name RT_ICON images.
bool DecodeGroup(HINSTANCE instance, const uint8_t* data, size_t size, IconImage* out) {
    if (size < kDirectoryBytes || Le16(data) != 0 || Le16(data + 2) != 1) {
        return false;
    }
    const size_t count = Le16(data + 4);
    if (count == 0 || kDirectoryBytes + count * kGroupEntryBytes > size) {
        return false;
    }
    // Returns the first entry, in directory order, whose image decodes. These entries are 14 bytes
    // long and end in a 16-bit resource id, where a file entry has a 32-bit offset.
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* e = data + kDirectoryBytes + i * kGroupEntryBytes;
        HRSRC res = FindResourceA(instance, MAKEINTRESOURCEA(Le16(e + 12)), RT_ICON);
        const auto* bytes = static_cast<const uint8_t*>(LockResource(LoadResource(instance, res)));
        if (bytes && DecodeIconImage(bytes, SizeofResource(instance, res), out)) {
            return true;
        }
    }
    return false;
}

// Looks for a group resource before a single image of the same name. The data is first tried as a
// whole .ico file; only if that fails is it read in the layout that belongs to its type. A type
// that is absent or does not decode passes the search on to the next.
bool DecodeResource(HINSTANCE instance, LPCSTR name, IconImage* out) {
    for (LPCSTR type : {RT_GROUP_ICON, RT_ICON}) {
        HRSRC res = FindResourceA(instance, name, type);
        const auto* data = static_cast<const uint8_t*>(LockResource(LoadResource(instance, res)));
        if (!data) {
            continue;
        }
        const size_t size = SizeofResource(instance, res);
        if (DecodeIconFile(data, size, out) ||
            (type == RT_GROUP_ICON ? DecodeGroup(instance, data, size, out)
                                   : DecodeIconImage(data, size, out))) {
            return true;
        }
    }
    return false;
}

// Integer names become "#100", and letters a to z become capitals, so "main" and "MAIN" share one
// table entry.
std::string NameKey(LPCSTR name) {
    if (IS_INTRESOURCE(name)) {
        return "#" + std::to_string(LOWORD(name));
    }
    std::string key = name;
    for (char& c : key) {
        c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    }
    return key;
}

}  // namespace

// All checks come before the first write to `out`, so a refused image leaves it as it was and a
// caller can try another candidate with the same object.
bool DecodeIconImage(const uint8_t* data, size_t size, IconImage* out) {
    if (!data || size < kInfoHeaderBytes) {
        return false;
    }
    const uint32_t headerBytes = Le32(data);
    const int32_t width = static_cast<int32_t>(Le32(data + 4));
    const int32_t doubled = static_cast<int32_t>(Le32(data + 8));
    const uint32_t bits = Le16(data + 14);
    const uint32_t compression = Le32(data + 16);
    if (headerBytes < kInfoHeaderBytes || headerBytes > size || width <= 0 ||
        width > kMaxIconSide || doubled <= 0 || doubled % 2 != 0 || doubled / 2 > kMaxIconSide ||
        compression != BI_RGB ||
        (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32)) {
        return false;
    }
    // The header's height counts the colour rows and the mask rows together: 64 means an icon 32
    // pixels high.
    const int height = doubled / 2;
    // Up to 8 bits per pixel there is a palette; a count of zero or one too large means the full
    // palette, such as 16 colours at 4 bits.
    uint32_t colors = bits <= 8 ? Le32(data + 32) : 0;
    if (bits <= 8 && (colors == 0 || colors > (1u << bits))) {
        colors = 1u << bits;
    }
    const size_t paletteAt = headerBytes;
    const size_t xorAt = paletteAt + static_cast<size_t>(colors) * 4;
    // Rows are padded to whole 4-byte units. A width of 32 at 4 bits gives 128 bits, hence 16
    // bytes, and its one-bit mask row takes 4.
    const size_t xorStride = ((static_cast<size_t>(width) * bits + 31) / 32) * 4;
    const size_t andAt = xorAt + xorStride * height;
    const size_t andStride = ((static_cast<size_t>(width) + 31) / 32) * 4;
    // This one test covers the palette, colour and mask reads below, because the mask comes last.
    // The limits on side and palette keep the sums small.
    if (andAt + andStride * height > size) {
        return false;
    }
    out->width = width;
    out->height = height;
    out->argb.assign(static_cast<size_t>(width) * height, 0);
    bool anyAlpha = false;
    for (int row = 0; row < height; ++row) {
        const uint8_t* src = data + xorAt + xorStride * (height - 1 - row);  // bottom-up rows
        const uint8_t* mask = data + andAt + andStride * (height - 1 - row);
        for (int x = 0; x < width; ++x) {
            uint32_t rgb = 0;
            if (bits == 32 || bits == 24) {
                const uint8_t* p = src + x * (bits / 8);
                rgb = (p[2] << 16) | (p[1] << 8) | p[0];
                anyAlpha = anyAlpha || (bits == 32 && p[3] != 0);
            } else {
                const uint32_t perByte = 8 / bits;
                // The leftmost pixel sits in the highest bits. At 4 bits, x = 2 takes byte 1 with
                // shift 4, and x = 3 the same byte with shift 0.
                const uint32_t shift = 8 - bits - (x % perByte) * bits;
                const uint32_t index = (src[x / perByte] >> shift) & ((1u << bits) - 1);
                // An index past a short palette uses the last colour: with 10 colours, index 12
                // reads entry 9.
                const uint8_t* q = data + paletteAt + std::min(index, colors - 1) * 4;
                rgb = (q[2] << 16) | (q[1] << 8) | q[0];
            }
            const bool transparent = (mask[x / 8] >> (7 - x % 8)) & 1;
            out->argb[static_cast<size_t>(row) * width + x] =
                (transparent ? 0u : 0xFF000000u) | rgb;
        }
    }
    // The alpha bytes count only if at least one is nonzero. With all of them zero the image would
    // vanish, so then the mask result from the first pass stands.
    if (anyAlpha) {
        // A 32-bit image with an alpha channel: the channel, not the mask, gives the coverage.
        for (int row = 0; row < height; ++row) {
            const uint8_t* src = data + xorAt + xorStride * (height - 1 - row);
            for (int x = 0; x < width; ++x) {
                uint32_t& p = out->argb[static_cast<size_t>(row) * width + x];
                p = (static_cast<uint32_t>(src[x * 4 + 3]) << 24) | (p & 0xFFFFFF);
            }
        }
    }
    return true;
}

// Passes on the length of the chosen entry, not of the file, so the image has to fit inside its
// own entry.
bool DecodeIconFile(const uint8_t* data, size_t size, IconImage* out) {
    size_t offset = 0;
    size_t length = 0;
    return data && PickFileEntry(data, size, &offset, &length) &&
           DecodeIconImage(data + offset, length, out);
}

const IconImage* FindIcon(HICON icon) {
    auto& icons = TheIcons().icons;
    auto it = icons.find(reinterpret_cast<uintptr_t>(icon));
    return it == icons.end() ? nullptr : it->second.get();
}

}  // namespace hosted::user32

using namespace hosted::user32;

HICON WINAPI LoadIconA(HINSTANCE instance, LPCSTR name) {
    if (!name) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    IconTable& table = TheIcons();
    const bool system = !instance && IS_INTRESOURCE(name) && LOWORD(name) >= kFirstSystemIcon &&
                        LOWORD(name) <= kLastSystemIcon;
    // Names from resources are in capitals, so the lowercase prefix keeps the two kinds of key
    // apart. The id stays in the key: each system id gets its own handle, though all show the same
    // picture.
    const std::string key = (system ? "system" : "") + NameKey(name);
    if (auto it = table.byName.find(key); it != table.byName.end()) {
        return it->second;
    }
    IconImage image;
    if (system) {
        image = ApplicationIcon();
    } else if (!DecodeResource(instance, name, &image)) {
        // A failure is not recorded in the table, so a later call searches the resources again.
        SetLastError(1813);  // ERROR_RESOURCE_TYPE_NOT_FOUND
        return nullptr;
    }
    HICON icon = AddIcon(std::move(image));
    table.byName[key] = icon;
    return icon;
}

BOOL WINAPI DrawIcon(HDC hdc, int x, int y, HICON icon) {
    const IconImage* image = FindIcon(icon);
    hosted::gdi32::DrawTarget target;
    if (!image || !hosted::gdi32::ResolveTarget(hosted::gdi32::FindDC(hdc), &target)) {
        return FALSE;
    }
    hosted::gdi32::PixelStore* store = target.store;
    // The target rectangle is cut to the store before any pixel is read; without that, an icon
    // partly off the edge would index outside the store's rows.
    const RECT area =
        Intersect(RECT{target.origin.x + x, target.origin.y + y, target.origin.x + x + image->width,
                       target.origin.y + y + image->height},
                  RECT{0, 0, store->Width(), store->Height()});
    // An icon wholly outside the store counts as drawn.
    if (IsEmpty(area)) {
        return TRUE;
    }
    // Blend over what the store holds; the clip is applied by the block write.
    const int w = area.right - area.left;
    std::vector<uint32_t> px(static_cast<size_t>(w) * (area.bottom - area.top));
    for (LONG sy = area.top; sy < area.bottom; ++sy) {
        for (LONG sx = area.left; sx < area.right; ++sx) {
            const uint32_t under = store->Rgb()[static_cast<size_t>(sy) * store->Pitch() + sx];
            const uint32_t over =
                image->argb[static_cast<size_t>(sy - target.origin.y - y) * image->width +
                            (sx - target.origin.x - x)];
            const uint32_t a = over >> 24;
            uint32_t out = 0;
            for (int shift = 0; shift <= 16; shift += 8) {
                const uint32_t s = (over >> shift) & 0xFF;
                const uint32_t d = (under >> shift) & 0xFF;
                // Adding 127 rounds to the nearest value. Alpha 0 gives back `d` and alpha 255
                // gives `s` exactly; alpha 128 with white over black gives (32640 + 127) / 255 =
                // 128.
                out |= ((s * a + d * (255 - a) + 127) / 255) << shift;
            }
            px[static_cast<size_t>(sy - area.top) * w + (sx - area.left)] = out;
        }
    }
    hosted::gdi32::WriteRgbBlock(&target, area.left, area.top, px.data(), w, w,
                                 area.bottom - area.top);
    return TRUE;
}
