// The run-length decoder of DIBs (8- and 4-bit data, into 8- and 4-bit pictures, bottom-up or
// top-down): the input's last bytes choose the depths and the picture's size, the rest is the
// data. The picture is exactly as large as it says, so a write outside it is caught.
#include <cstdint>
#include <vector>

#include "engine/image/dib_rle.h"
#include "fuzz/input_tail.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Tail tail(data, size);
    const uint8_t mode = tail.Byte();
    const int32_t width = tail.Byte() % 80 + 1;
    const int32_t height = tail.Byte() % 60 + 1;
    const size_t used = size >= 3 ? size - 3 : 0;
    const int bits = mode & 1 ? 4 : 8;
    DibRleTarget target;
    target.pixelBits = mode & 2 ? 4 : 8;
    const ptrdiff_t rowBytes = target.pixelBits == 8 ? width : (width + 1) / 2;
    std::vector<uint8_t> picture(size_t(rowBytes) * size_t(height));
    const bool topDown = mode & 4;
    target.bottomRow = picture.data() + (topDown ? (height - 1) * rowBytes : 0);
    target.pitch = topDown ? -rowBytes : rowBytes;
    target.width = width;
    target.height = height;
    DecodeDibRle(used > 0 ? data : nullptr, used, bits, target);
    return 0;
}
