// PCX and DCX fixtures: the 128-byte header with every field settable, run-length encoding of
// scan lines, the 256-colour trailer, and DCX files made of a page table and whole PCX files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace fixtures {

struct PcxHeader {
    uint8_t manufacturer = 10;
    uint8_t encoding = 1;
    uint8_t bitsPerPixel = 8;
    uint16_t xmin = 0, ymin = 0, xmax = 0, ymax = 0;
    uint8_t planes = 1;
    uint16_t bytesPerLine = 0;
    std::vector<uint8_t> colors;  // up to 16 red, green, blue triplets for bytes 16-63
};

// Run-length encoding of decoded scan lines (each planes x bytesPerLine bytes): runs of up to
// 63 equal bytes, and bytes of 0xC0 and above as runs of one. Lines are encoded separately.
std::vector<uint8_t> PcxEncode(const std::vector<std::vector<uint8_t>>& lines);

// The trailer: marker 12 and 256 triplets (red i, green 255 - i, blue i / 2).
std::vector<uint8_t> PcxTrailer();

// Header, `encoded` lines as given, then `trailer` as given (may be empty).
std::vector<uint8_t> PcxFile(const PcxHeader& header, const std::vector<uint8_t>& encoded,
                             const std::vector<uint8_t>& trailer = {});

// A DCX file: signature, the offsets of the pages (then 0s), the pages one after the other.
// `offsets`, when given, replace the real offsets in the table (damaged files).
std::vector<uint8_t> DcxFile(const std::vector<std::vector<uint8_t>>& pages,
                             const std::vector<uint32_t>& offsets = {});

}  // namespace fixtures
