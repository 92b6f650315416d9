// Icon file layout: the icon directory (6 bytes), one directory entry (16 bytes), then the
// image as a device-independent bitmap of twice the height: the BITMAPINFOHEADER (40 bytes),
// the colour pixels (blue, green, red, alpha; bottom row first) and the AND mask (1 bit per
// pixel, rows padded to 32 bits, bottom row first).
#include "ico_writer.h"

#include <stdexcept>

#include "byte_buffer.h"

namespace artgen {

std::vector<uint8_t> EncodeIcon(const std::vector<uint8_t>& rgba) {
    constexpr int n = kIconSize;
    if (rgba.size() != static_cast<size_t>(n * n * 4)) {
        throw std::invalid_argument("EncodeIcon: the image must be 32 x 32 RGBA");
    }
    constexpr uint32_t maskBytes = n * ((n + 31) / 32) * 4;
    constexpr uint32_t imageBytes = 40 + n * n * 4 + maskBytes;
    flc::ByteBuffer out;
    out.Le16(0).Le16(1).Le16(1);                                             // ICONDIR
    out.U8(n).U8(n).U8(0).U8(0).Le16(1).Le16(32).Le32(imageBytes).Le32(22);  // entry
    out.Le32(40).Le32(n).Le32(2 * n).Le16(1).Le16(32).Le32(0);               // BITMAPINFOHEADER
    out.Le32(n * n * 4 + maskBytes).Le32(0).Le32(0).Le32(0).Le32(0);
    for (int y = n - 1; y >= 0; --y) {
        for (int x = 0; x < n; ++x) {
            const uint8_t* p = &rgba[(static_cast<size_t>(y) * n + x) * 4];
            const bool opaque = p[3] != 0;
            out.U8(opaque ? p[2] : 0).U8(opaque ? p[1] : 0).U8(opaque ? p[0] : 0);
            out.U8(opaque ? 255 : 0);
        }
    }
    for (int y = n - 1; y >= 0; --y) {
        for (int byte = 0; byte < n / 8; ++byte) {
            uint8_t bits = 0;
            for (int b = 0; b < 8; ++b) {
                const int x = byte * 8 + b;
                if (rgba[(static_cast<size_t>(y) * n + x) * 4 + 3] == 0) {
                    bits |= static_cast<uint8_t>(0x80 >> b);
                }
            }
            out.U8(bits);
        }
    }
    return out.Take();
}

}  // namespace artgen
