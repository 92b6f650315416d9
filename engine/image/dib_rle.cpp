// DecodeDibRle: the 8-bit and 4-bit run-length decoder of device-independent bitmaps. The
// decoding loop is instantiated for each pair of source depth and target layout, so that the
// common case (8-bit codes into 8-bit pixels) runs without per-pixel depth tests, and the
// short runs and literal runs of delta frames are stored directly rather than through memset
// and memcpy calls.
#include "engine/image/dib_rle.h"

#include <algorithm>
#include <cstring>

namespace {

// Second bytes of an escape (a pair whose count is 0); 3 and above start a literal run.
constexpr uint8_t kEscapeEndOfLine = 0;
constexpr uint8_t kEscapeEndOfPicture = 1;
constexpr uint8_t kEscapeDelta = 2;

// count bytes of value at `at`: overlapping word stores for short runs.
inline void FillShort(uint8_t* at, size_t count, uint8_t value) {
    if (count >= 8) {
        if (count > 64) {
            std::memset(at, value, count);
            return;
        }
        const uint64_t pattern = 0x0101010101010101ull * value;
        for (size_t i = 0; i + 8 < count; i += 8) {
            std::memcpy(at + i, &pattern, 8);
        }
        std::memcpy(at + count - 8, &pattern, 8);
    } else if (count >= 4) {
        const uint32_t pattern = 0x01010101u * value;
        std::memcpy(at, &pattern, 4);
        std::memcpy(at + count - 4, &pattern, 4);
    } else {
        at[0] = value;  // count is 1 to 3
        at[count / 2] = value;
        at[count - 1] = value;
    }
}

// count bytes from `from` to `at` (no overlap): overlapping word copies for short runs.
inline void CopyShort(uint8_t* at, const uint8_t* from, size_t count) {
    if (count > 64) {
        std::memcpy(at, from, count);
    } else if (count >= 8) {
        uint64_t word;
        for (size_t i = 0; i + 8 < count; i += 8) {
            std::memcpy(&word, from + i, 8);
            std::memcpy(at + i, &word, 8);
        }
        std::memcpy(&word, from + count - 8, 8);
        std::memcpy(at + count - 8, &word, 8);
    } else {
        for (size_t i = 0; i < count; ++i) {
            at[i] = from[i];
        }
    }
}

// The drawing position and the clipped stores into a target of TargetBits per pixel.
template <int TargetBits>
class RleWriter {
public:
    explicit RleWriter(const DibRleTarget& target) : target_(target) {}

    bool Done() const { return y_ >= target_.height; }
    // Both return Done().
    bool NextLine() {
        x_ = 0;
        ++y_;
        row_ += target_.pitch;
        return Done();
    }
    bool Move(int dx, int dy) {
        x_ += dx;
        y_ += dy;
        row_ += ptrdiff_t(dy) * target_.pitch;
        return Done();
    }

    // count pixels alternating between two values (equal for 8-bit runs).
    void Run(int count, uint8_t first, uint8_t second) {
        const int64_t end = std::min<int64_t>(x_ + count, target_.width);
        if (TargetBits == 8 && first == second) {
            if (x_ < end) {
                FillShort(Row() + x_, size_t(end - x_), first);
            }
        } else {
            for (int64_t x = x_, i = 0; x < end; ++x, ++i) {
                Store(x, (i & 1) ? second : first);
            }
        }
        x_ += count;
    }

    // count literal pixels: bytes (8 bits) or high-then-low halves of bytes (4 bits).
    template <int SourceBits>
    void Literal(const uint8_t* pixels, int count) {
        const int64_t end = std::min<int64_t>(x_ + count, target_.width);
        if (SourceBits == 8 && TargetBits == 8) {
            if (x_ < end) {
                CopyShort(Row() + x_, pixels, size_t(end - x_));
            }
        } else {
            for (int64_t x = x_, i = 0; x < end; ++x, ++i) {
                const uint8_t value = SourceBits == 8 ? pixels[i]
                                      : (i & 1)       ? uint8_t(pixels[i / 2] & 0x0F)
                                                      : uint8_t(pixels[i / 2] >> 4);
                Store(x, value);
            }
        }
        x_ += count;
    }

private:
    // Only called while y is within the target, so the address is inside it.
    uint8_t* Row() const { return target_.bottomRow + row_; }

    void Store(int64_t x, uint8_t value) {
        uint8_t* row = Row();
        if (TargetBits == 8) {
            row[x] = value;
            return;
        }
        uint8_t& byte = row[x / 2];
        byte = (x & 1) ? uint8_t((byte & 0xF0) | (value & 0x0F))
                       : uint8_t((byte & 0x0F) | (value & 0x0F) << 4);
    }

    const DibRleTarget& target_;
    // Both only grow: x may run past the width (dropped), y ends the decoding at the height.
    int64_t x_ = 0;      // column of the next pixel
    int64_t y_ = 0;      // row of the next pixel, counted from the bottom
    ptrdiff_t row_ = 0;  // offset of row y from the bottom row (y x pitch)
};

template <int SourceBits, int TargetBits>
bool Decode(const uint8_t* data, size_t size, const DibRleTarget& target) {
    RleWriter<TargetBits> writer(target);
    const uint8_t* p = data;
    const uint8_t* const end = data + size;
    if (writer.Done()) {
        return true;  // no rows to draw
    }
    // The row only changes at end-of-line and delta escapes, so only they test for the top.
    while (end - p >= 2) {
        const uint8_t count = p[0];
        const uint8_t code = p[1];
        p += 2;
        if (count != 0) {
            const uint8_t high = SourceBits == 8 ? code : uint8_t(code >> 4);
            const uint8_t low = SourceBits == 8 ? code : uint8_t(code & 0x0F);
            writer.Run(count, high, low);
        } else if (code == kEscapeEndOfLine) {
            if (writer.NextLine()) {
                return true;
            }
        } else if (code == kEscapeEndOfPicture) {
            return true;
        } else if (code == kEscapeDelta) {
            if (end - p < 2) {
                return false;
            }
            const bool done = writer.Move(p[0], p[1]);
            p += 2;
            if (done) {
                return true;
            }
        } else {
            // Bytes of the run and of the run padded to a whole 16-bit word. The pad byte of
            // the very last run may be missing; the pixels may not.
            const size_t needed = SourceBits == 8 ? code : (size_t(code) + 1) / 2;
            const size_t padded = (needed + 1) & ~size_t(1);
            const size_t available = size_t(end - p);
            if (available < needed) {
                const int whole = int(SourceBits == 8 ? available : available * 2);
                writer.template Literal<SourceBits>(p, whole);
                return false;
            }
            writer.template Literal<SourceBits>(p, code);
            p += std::min(padded, available);
        }
    }
    return p == end;  // else half a code is left
}

}  // namespace

bool DecodeDibRle(const uint8_t* data, size_t size, int bitsPerPixel, const DibRleTarget& target) {
    if ((bitsPerPixel != 8 && bitsPerPixel != 4) || (data == nullptr && size != 0)) {
        return false;
    }
    const bool packed = target.pixelBits != 8;
    if (bitsPerPixel == 8) {
        return packed ? Decode<8, 4>(data, size, target) : Decode<8, 8>(data, size, target);
    }
    return packed ? Decode<4, 4>(data, size, target) : Decode<4, 8>(data, size, target);
}
