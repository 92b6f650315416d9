// BMP fixture writer.
#include "testing/bmp_writer.h"

namespace fixtures {

namespace {

// Builds BMP files as byte vectors, with the header fields written low byte first through Put16
// and Put32. BmpFile joins the headers with a colour table, such as BmpRamp makes, and pixel data,
// such as BmpRows packs. It does not compare the header with either, so the caller must pass
// matching values when a valid file is wanted.
void Put16(std::vector<uint8_t>& out, uint32_t value) {
    out.push_back(uint8_t(value));
    out.push_back(uint8_t(value >> 8));
}

void Put32(std::vector<uint8_t>& out, uint32_t value) {
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

}  // namespace

std::vector<uint8_t> BmpFile(const BmpHeader& header, const std::vector<uint8_t>& colors,
                             const std::vector<uint8_t>& data) {
    // Without a given offset, a table of 256 colours (1024 bytes) puts the data at 1078.
    const uint32_t offset =
        header.dataOffset ? header.dataOffset : uint32_t(14 + 40 + colors.size());
    std::vector<uint8_t> out;
    out.push_back('B');
    out.push_back('M');
    Put32(out, uint32_t(offset + data.size()));
    Put32(out, 0);
    Put32(out, offset);
    Put32(out, header.infoSize);
    Put32(out, uint32_t(header.width));
    Put32(out, uint32_t(header.height));
    Put16(out, 1);
    Put16(out, header.bits);
    Put32(out, header.compression);
    Put32(out, header.imageSize);
    Put32(out, 2835);
    Put32(out, 2835);
    Put32(out, header.colorsUsed);
    Put32(out, 0);
    out.insert(out.end(), colors.begin(), colors.end());
    // Zeros fill the gap up to a larger offset. A smaller one removes nothing, so headers and
    // table stay whole.
    out.resize(offset > out.size() ? offset : out.size(), 0);
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

std::vector<uint8_t> BmpRamp(int count) {
    std::vector<uint8_t> colors;
    for (int i = 0; i < count; ++i) {
        colors.insert(colors.end(), {uint8_t(i), uint8_t(2 * i), uint8_t(3 * i), 0});
    }
    return colors;
}

std::vector<uint8_t> BmpRows(const std::vector<std::vector<uint8_t>>& rows, int bits) {
    std::vector<uint8_t> data;
    for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
        std::vector<uint8_t> packed;
        if (bits >= 8) {
            packed = *row;
        } else {
            const size_t perByte = size_t(8 / bits);
            packed.assign((row->size() + perByte - 1) / perByte, 0);
            for (size_t i = 0; i < row->size(); ++i) {
                // The first pixel takes the highest bits: at 4 bits the shifts are 4 and 0, so 1
                // and 2 become 0x12. Values must fit in `bits`, or they spill into a neighbour.
                const int shift = 8 - bits * int(i % perByte + 1);
                packed[i / perByte] |= uint8_t((*row)[i] << shift);
            }
        }
        // Rows are padded to a multiple of 4 bytes: 10 become 12.
        packed.resize((packed.size() + 3) / 4 * 4, 0);
        data.insert(data.end(), packed.begin(), packed.end());
    }
    return data;
}

}  // namespace fixtures
