// RiffWriter: RIFF data with back-patched sizes.
#include "testing/riff_writer.h"

#include <cstring>

namespace fixtures {

// Serialises nested chunks into one growing byte vector. Opening a chunk writes its id and a zero
// size, and remembers on a stack where that size lies; closing pops the innermost entry and fills
// it in. Inner chunks must therefore close before outer ones, and Bytes closes whatever remains
// open.
RiffWriter& RiffWriter::BeginRiff(const char* form) {
    BeginChunk("RIFF");
    return FourCC(form);
}

RiffWriter& RiffWriter::BeginList(const char* type) {
    BeginChunk("LIST");
    return FourCC(type);
}

RiffWriter& RiffWriter::BeginChunk(const char* id) {
    FourCC(id);
    open_.push_back(bytes_.size());
    return U32(0);
}

RiffWriter& RiffWriter::End() {
    if (open_.empty()) {
        return *this;
    }
    size_t sizeField = open_.back();
    open_.pop_back();
    // Counts only what follows the four size bytes: a chunk at offset 0 with three data bytes
    // gives 11 - 4 - 4 = 3.
    size_t size = bytes_.size() - sizeField - 4;
    Patch32(bytes_, sizeField, uint32_t(size));
    // The pad byte comes after patching, so this chunk's size leaves it out, while an enclosing
    // container's size, computed later, includes it.
    if (size & 1) {
        bytes_.push_back(0);
    }
    return *this;
}

RiffWriter& RiffWriter::Chunk(const char* id, const void* data, size_t size) {
    return BeginChunk(id).Data(data, size).End();
}

RiffWriter& RiffWriter::Data(const void* data, size_t size) {
    const auto* p = static_cast<const uint8_t*>(data);
    bytes_.insert(bytes_.end(), p, p + size);
    return *this;
}

RiffWriter& RiffWriter::U8(uint8_t value) {
    bytes_.push_back(value);
    return *this;
}

RiffWriter& RiffWriter::U16(uint16_t value) {
    return U8(uint8_t(value & 0xFF)).U8(uint8_t(value >> 8));
}

RiffWriter& RiffWriter::U32(uint32_t value) {
    return U16(uint16_t(value & 0xFFFF)).U16(uint16_t(value >> 16));
}

RiffWriter& RiffWriter::FourCC(const char* code) {
    // Shorter codes are padded with spaces, as "fmt " is written.
    char padded[4] = {' ', ' ', ' ', ' '};
    std::memcpy(padded, code, strnlen(code, 4));
    return Data(padded, 4);
}

std::vector<uint8_t> RiffWriter::Bytes() {
    while (!open_.empty()) {
        End();
    }
    return bytes_;
}

void RiffWriter::Patch32(std::vector<uint8_t>& bytes, size_t offset, uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        bytes[offset + i] = uint8_t(value >> (8 * i));
    }
}

}  // namespace fixtures
