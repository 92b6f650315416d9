// PCX and DCX fixture writers.
#include "testing/pcx_writer.h"

#include <algorithm>

namespace fixtures {

namespace {

// Builds picture files as byte vectors. Scan lines go through PcxEncode, PcxFile puts a 128-byte
// header before the result, and DcxFile joins whole files behind a table of offsets. Put16 and
// Put32 store the low byte first and overwrite in place, so the vector must already cover the
// field.
void Put16(std::vector<uint8_t>& out, size_t at, uint32_t value) {
    out[at] = uint8_t(value);
    out[at + 1] = uint8_t(value >> 8);
}

void Put32(std::vector<uint8_t>& out, size_t at, uint32_t value) {
    Put16(out, at, value & 0xFFFF);
    Put16(out, at + 2, value >> 16);
}

}  // namespace

std::vector<uint8_t> PcxEncode(const std::vector<std::vector<uint8_t>>& lines) {
    std::vector<uint8_t> out;
    for (const std::vector<uint8_t>& line : lines) {
        for (size_t i = 0; i < line.size();) {
            size_t run = 1;
            // A run stops at 63, the largest count that fits the six bits below 0xC0: 70 equal
            // bytes become runs of 63 and 7.
            while (i + run < line.size() && run < 63 && line[i + run] == line[i]) {
                ++run;
            }
            // A lone byte of 0xC0 or more would read as a count, so it gets a count of 1: 5, 5, 5,
            // 0xC8 becomes C3 05 C1 C8.
            if (run > 1 || line[i] >= 0xC0) {
                out.push_back(uint8_t(0xC0 | run));
            }
            out.push_back(line[i]);
            i += run;
        }
    }
    return out;
}

std::vector<uint8_t> PcxTrailer() {
    std::vector<uint8_t> out{12};
    for (int i = 0; i < 256; ++i) {
        out.insert(out.end(), {uint8_t(i), uint8_t(255 - i), uint8_t(i / 2)});
    }
    return out;
}

std::vector<uint8_t> PcxFile(const PcxHeader& header, const std::vector<uint8_t>& encoded,
                             const std::vector<uint8_t>& trailer) {
    std::vector<uint8_t> out(128, 0);
    out[0] = header.manufacturer;
    out[1] = 5;
    out[2] = header.encoding;
    out[3] = header.bitsPerPixel;
    Put16(out, 4, header.xmin);
    Put16(out, 6, header.ymin);
    Put16(out, 8, header.xmax);
    Put16(out, 10, header.ymax);
    // The limit of 48 keeps extra colours from running into byte 64 and the fields after it.
    std::copy_n(header.colors.begin(), std::min<size_t>(header.colors.size(), 48),
                out.begin() + 16);
    out[65] = header.planes;
    Put16(out, 66, header.bytesPerLine);
    out[68] = 1;
    out.insert(out.end(), encoded.begin(), encoded.end());
    out.insert(out.end(), trailer.begin(), trailer.end());
    return out;
}

std::vector<uint8_t> DcxFile(const std::vector<std::vector<uint8_t>>& pages,
                             const std::vector<uint32_t>& offsets) {
    std::vector<uint8_t> out(4 + 4 * 1024, 0);
    Put32(out, 0, 987654321);
    for (size_t i = 0; i < pages.size(); ++i) {
        // Taken before the page is appended, the size is where that page starts: 4100 for the
        // first, then 4300 if the first has 200 bytes.
        Put32(out, 4 + 4 * i, uint32_t(out.size()));
        out.insert(out.end(), pages[i].begin(), pages[i].end());
    }
    for (size_t i = 0; i < offsets.size() && i < 1024; ++i) {
        Put32(out, 4 + 4 * i, offsets[i]);
    }
    return out;
}

}  // namespace fixtures
