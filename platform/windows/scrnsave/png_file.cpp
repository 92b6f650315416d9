// A PNG writer with stored deflate blocks.
#include "platform/windows/scrnsave/png_file.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace winsaver {
namespace {

// Passing an earlier result as `crc` continues it over more data, since the inversion on entry
// undoes the one on return. The table is built on the first call.
uint32_t Crc32(const uint8_t* data, size_t size, uint32_t crc = 0) {
    static uint32_t table[256];
    static bool made = false;
    if (!made) {
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k) {
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            }
            table[n] = c;
        }
        made = true;
    }
    crc = ~crc;
    for (size_t i = 0; i < size; ++i) {
        crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    }
    return ~crc;
}

void Be32(std::vector<uint8_t>* out, uint32_t v) {
    out->insert(out->end(), {uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)});
}

// The length field counts the data alone, while the CRC covers type and data, so `start` is taken
// after the length is written. `type` must have at least four characters.
void Chunk(std::vector<uint8_t>* file, const char* type, const std::vector<uint8_t>& data) {
    Be32(file, static_cast<uint32_t>(data.size()));
    const size_t start = file->size();
    file->insert(file->end(), type, type + 4);
    file->insert(file->end(), data.begin(), data.end());
    Be32(file, Crc32(file->data() + start, file->size() - start));
}

// The zlib stream of `raw` in stored blocks of at most 65535 bytes.
std::vector<uint8_t> Stored(const std::vector<uint8_t>& raw) {
    std::vector<uint8_t> z = {0x78, 0x01};
    size_t at = 0;
    // The body runs once even for empty input, because the stream needs a final block. 70000 bytes
    // give blocks of 65535 and 4465, the second marked last.
    do {
        const size_t n = std::min<size_t>(65535, raw.size() - at);
        const bool last = at + n == raw.size();
        // The length and its complement go low byte first: a last block of 5 bytes starts 01 05 00
        // FA FF.
        z.insert(z.end(), {uint8_t(last ? 1 : 0), uint8_t(n), uint8_t(n >> 8), uint8_t(~n),
                           uint8_t(~n >> 8)});
        z.insert(z.end(), raw.begin() + static_cast<ptrdiff_t>(at),
                 raw.begin() + static_cast<ptrdiff_t>(at + n));
        at += n;
    } while (at < raw.size());
    // Adler-32 of the uncompressed bytes, stored high byte first. Both sums stay below 65521, so
    // each fits half of a 32-bit word.
    uint32_t a = 1, b = 0;
    for (uint8_t byte : raw) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    Be32(&z, b << 16 | a);
    return z;
}

}  // namespace

bool WritePng(const std::string& path, const uint32_t* pixels, int width, int height, int pitch) {
    std::vector<uint8_t> raw;
    raw.reserve(static_cast<size_t>(height) * (1 + 3 * static_cast<size_t>(width)));
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);  // no filter
        const uint32_t* row = pixels + static_cast<ptrdiff_t>(y) * pitch;
        for (int x = 0; x < width; ++x) {
            raw.insert(raw.end(), {uint8_t(row[x] >> 16), uint8_t(row[x] >> 8), uint8_t(row[x])});
        }
    }
    std::vector<uint8_t> file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> header;
    Be32(&header, static_cast<uint32_t>(width));
    Be32(&header, static_cast<uint32_t>(height));
    header.insert(header.end(), {8, 2, 0, 0, 0});  // 8 bits, RGB, deflate, no filter, no interlace
    Chunk(&file, "IHDR", header);
    Chunk(&file, "IDAT", Stored(raw));
    Chunk(&file, "IEND", {});
    // Binary mode, as text mode on Windows would write each 0x0A byte as two bytes.
    FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) {
        return false;
    }
    const bool written = std::fwrite(file.data(), 1, file.size(), f) == file.size();
    // fclose stands first so that the file is closed even after a short write; its result counts
    // because buffered bytes may be written only then.
    return std::fclose(f) == 0 && written;
}

}  // namespace winsaver
