// DecodeDibRle: the 8-bit and 4-bit run-length decoder of device-independent bitmaps.
#include "engine/image/dib_rle.h"

#include <algorithm>
#include <cstring>

namespace {

// Second bytes of an escape (a pair whose count is 0); 3 and above start a literal run.
constexpr uint8_t kEscapeEndOfLine = 0;
constexpr uint8_t kEscapeEndOfPicture = 1;
constexpr uint8_t kEscapeDelta = 2;

// The drawing position and the clipped stores into the target.
class RleWriter {
public:
    explicit RleWriter(const DibRleTarget& target) : target_(target) {}

    bool Done() const { return y_ >= target_.height; }
    void NextLine() {
        x_ = 0;
        ++y_;
    }
    void Move(int dx, int dy) {
        x_ += dx;
        y_ += dy;
    }

    // count pixels alternating between two values (equal for 8-bit runs).
    void Run(int count, uint8_t first, uint8_t second) {
        const int64_t end = std::min<int64_t>(x_ + count, target_.width);
        if (target_.pixelBits == 8 && first == second && x_ < end) {
            std::memset(Row() + x_, first, size_t(end - x_));
        } else {
            for (int64_t x = x_, i = 0; x < end; ++x, ++i) {
                Store(x, (i & 1) ? second : first);
            }
        }
        x_ += count;
    }

    // count literal pixels: bytes (8 bits) or high-then-low halves of bytes (4 bits).
    void Literal(const uint8_t* pixels, int count, int bitsPerPixel) {
        const int64_t end = std::min<int64_t>(x_ + count, target_.width);
        for (int64_t x = x_, i = 0; x < end; ++x, ++i) {
            const uint8_t value = bitsPerPixel == 8 ? pixels[i]
                                  : (i & 1)         ? uint8_t(pixels[i / 2] & 0x0F)
                                                    : uint8_t(pixels[i / 2] >> 4);
            Store(x, value);
        }
        x_ += count;
    }

private:
    uint8_t* Row() const { return target_.bottomRow + ptrdiff_t(y_) * target_.pitch; }

    void Store(int64_t x, uint8_t value) {
        uint8_t* row = Row();
        if (target_.pixelBits == 8) {
            row[x] = value;
            return;
        }
        uint8_t& byte = row[x / 2];
        byte = (x & 1) ? uint8_t((byte & 0xF0) | (value & 0x0F))
                       : uint8_t((byte & 0x0F) | (value & 0x0F) << 4);
    }

    const DibRleTarget& target_;
    // Both only grow: x may run past the width (dropped), y ends the decoding at the height.
    int64_t x_ = 0;  // column of the next pixel
    int64_t y_ = 0;  // row of the next pixel, counted from the bottom
};

// Bytes a literal run of count pixels takes, with the pad to a whole 16-bit word.
size_t LiteralBytes(int count, int bitsPerPixel) {
    const size_t bytes = bitsPerPixel == 8 ? size_t(count) : size_t(count + 1) / 2;
    return (bytes + 1) & ~size_t(1);
}

}  // namespace

bool DecodeDibRle(const uint8_t* data, size_t size, int bitsPerPixel, const DibRleTarget& target) {
    if ((bitsPerPixel != 8 && bitsPerPixel != 4) || (data == nullptr && size != 0)) {
        return false;
    }
    RleWriter writer(target);
    const uint8_t* p = data;
    const uint8_t* const end = data + size;
    while (p != end && !writer.Done()) {
        if (end - p < 2) {
            return false;  // half a code
        }
        const uint8_t count = p[0];
        const uint8_t code = p[1];
        p += 2;
        if (count != 0) {
            const uint8_t high = bitsPerPixel == 8 ? code : uint8_t(code >> 4);
            const uint8_t low = bitsPerPixel == 8 ? code : uint8_t(code & 0x0F);
            writer.Run(count, high, low);
        } else if (code == kEscapeEndOfLine) {
            writer.NextLine();
        } else if (code == kEscapeEndOfPicture) {
            return true;
        } else if (code == kEscapeDelta) {
            if (end - p < 2) {
                return false;
            }
            writer.Move(p[0], p[1]);
            p += 2;
        } else {
            const size_t bytes = LiteralBytes(code, bitsPerPixel);
            const size_t available = size_t(end - p);
            // The pad byte of the very last run may be missing; the pixels may not.
            const size_t needed = bitsPerPixel == 8 ? code : (size_t(code) + 1) / 2;
            if (available < needed) {
                const int whole = int(bitsPerPixel == 8 ? available : available * 2);
                writer.Literal(p, whole, bitsPerPixel);
                return false;
            }
            writer.Literal(p, code, bitsPerPixel);
            p += std::min(bytes, available);
        }
    }
    return true;
}
