// RiffWriter: builds RIFF data in memory for tests (WAV, AVI, palettes, navigation fixtures):
// nested RIFF/LIST containers and chunks whose sizes are back-patched when they are closed,
// with the pad byte after odd-sized chunks. The bytes can be handed to a memory block as they
// are or saved into a test's temporary folder.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "testing/temp_dir.h"

namespace fixtures {

class RiffWriter {
public:
    // An empty writer (chunks at the top level, no RIFF header).
    RiffWriter() = default;
    // A writer that starts with an open "RIFF" container of the given form type ("WAVE").
    explicit RiffWriter(const char* form) { BeginRiff(form); }

    // Opens a container or a chunk; End closes the innermost one, patches its size and pads it.
    RiffWriter& BeginRiff(const char* form);
    RiffWriter& BeginList(const char* type);
    RiffWriter& BeginChunk(const char* id);
    RiffWriter& End();

    // A whole chunk at once.
    RiffWriter& Chunk(const char* id, const void* data, size_t size);
    RiffWriter& Chunk(const char* id, const std::vector<uint8_t>& data) {
        return Chunk(id, data.data(), data.size());
    }
    RiffWriter& Chunk(const char* id, const std::string& text) {
        return Chunk(id, text.data(), text.size());
    }

    // Appends to whatever is open (little-endian numbers).
    RiffWriter& Data(const void* data, size_t size);
    RiffWriter& Data(const std::string& text) { return Data(text.data(), text.size()); }
    RiffWriter& U8(uint8_t value);
    RiffWriter& U16(uint16_t value);
    RiffWriter& U32(uint32_t value);
    RiffWriter& FourCC(const char* code);

    // Offset of the next byte to be written (to patch a size field later, for damaged files).
    size_t Offset() const { return bytes_.size(); }

    // Closes everything still open and returns the bytes.
    std::vector<uint8_t> Bytes();
    // Closes everything still open, writes the bytes to `name` inside `dir`, returns the path.
    std::string Save(const TempDir& dir, const std::string& name) {
        return dir.Write(name, Bytes());
    }

    // Overwrites a little-endian 32-bit value in a byte vector.
    static void Patch32(std::vector<uint8_t>& bytes, size_t offset, uint32_t value);

private:
    std::vector<uint8_t> bytes_;
    std::vector<size_t> open_;  // offsets of the size fields of the open chunks, outermost first
};

}  // namespace fixtures
