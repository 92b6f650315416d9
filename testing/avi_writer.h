// AviWriter: AVI files for tests and benchmarks, on the RiffWriter: the main header, one
// "strl" per stream, the "movi" list with chunks and "LIST rec " groups, and an "idx1" index
// with movi-relative or file-relative offsets. Damaged files are made by patching the bytes.
// Also the stream formats (BITMAPINFO with colours, WAVEFORMATEX) and an 8-bit run-length
// encoder of key and delta pictures.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "testing/riff_writer.h"

namespace fixtures {

constexpr uint32_t kAviHasIndex = 0x10;
constexpr uint32_t kAviKeyFrame = 0x10;

struct AviStream {
    std::string type = "vids";  // "vids" or "auds"
    std::string handler;        // "MRLE", "RLE ", ...; empty for 0
    uint16_t priority = 0;
    uint32_t initialFrames = 0;
    uint32_t scale = 1;
    uint32_t rate = 15;
    uint32_t length = 0;
    uint32_t suggestedBuffer = 0;
    std::vector<uint8_t> format;  // the "strf" bytes
};

struct AviMain {
    uint32_t microsPerFrame = 66666;
    uint32_t totalFrames = 0;
    uint32_t flags = kAviHasIndex;
    uint32_t width = 0;
    uint32_t height = 0;
};

class AviWriter {
public:
    AviWriter(const AviMain& main, std::vector<AviStream> streams);

    // A chunk inside "movi" ("00dc", "01wb", "00pc", "JUNK"), listed in the index (key frame
    // flag as given) unless `indexed` is false.
    AviWriter& Chunk(const std::string& id, const std::vector<uint8_t>& data, bool key = true,
                     bool indexed = true);
    // Opens and closes a "LIST rec " group inside "movi".
    AviWriter& BeginRec();
    AviWriter& EndRec();

    // Whether Bytes writes "idx1" (default: yes), and whether its offsets count from the
    // file's start instead of the "movi" list type.
    AviWriter& Index(bool write, bool fromFileStart = false);

    std::vector<uint8_t> Bytes();
    std::string Save(const TempDir& dir, const std::string& name) {
        return dir.Write(name, Bytes());
    }

private:
    struct Entry {
        std::string id;
        uint32_t flags;
        size_t offset;  // of the chunk header in the file
        uint32_t size;
    };
    void WriteHeaders(const AviMain& main, const std::vector<AviStream>& streams);

    RiffWriter riff_{"AVI "};
    size_t moviType_ = 0;  // file offset of the "movi" list type
    std::vector<Entry> entries_;
    bool index_ = true;
    bool fromFileStart_ = false;
};

// A BITMAPINFOHEADER with `colorCount` colours after it (entry i: i, 255 - i, 3 i), or with
// the given colours.
std::vector<uint8_t> VideoFormat(int32_t width, int32_t height, uint16_t bits, uint32_t compression,
                                 uint32_t colorCount, uint32_t clrUsed = 0);
// A WAVEFORMATEX of plain PCM (18 bytes).
std::vector<uint8_t> WaveFormat(uint32_t rate, uint16_t bits, uint16_t channels);
// A palette-change chunk's data: first entry, count, flags 0, then the entries (red, green,
// blue, flags).
std::vector<uint8_t> PaletteChange(uint8_t first, const std::vector<uint32_t>& rgb);

// BI_RLE8 data of a top-down picture. With `previous` (same size), pixels equal to it are
// jumped over with delta escapes, so the data is a delta frame drawn on top of it.
std::vector<uint8_t> EncodeRle8(const uint8_t* picture, int width, int height,
                                const uint8_t* previous = nullptr);

}  // namespace fixtures
