// A growing little-endian byte buffer: the building block of the FLIC writer and of the
// chunk payloads that tests spell out byte by byte.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace flc {

class ByteBuffer {
public:
    ByteBuffer() = default;

    // Appending; each returns the buffer so that payloads read as one expression:
    // ByteBuffer().Le16(1).U8(0).S8(-3).Le16(0x0505)
    ByteBuffer& U8(uint8_t value);
    ByteBuffer& S8(int8_t value);
    ByteBuffer& Le16(uint16_t value);
    ByteBuffer& S16(int16_t value);
    ByteBuffer& Le32(uint32_t value);
    ByteBuffer& Append(std::span<const uint8_t> bytes);
    ByteBuffer& Fill(uint8_t value, size_t count);

    // Overwrites bytes already written (back-patching placeholders).
    void Patch16(size_t offset, uint16_t value);
    void Patch32(size_t offset, uint32_t value);

    size_t Size() const { return bytes_.size(); }
    const std::vector<uint8_t>& Bytes() const { return bytes_; }
    std::vector<uint8_t>& Bytes() { return bytes_; }
    std::vector<uint8_t> Take() { return std::move(bytes_); }
    operator std::span<const uint8_t>() const { return bytes_; }

private:
    std::vector<uint8_t> bytes_;
};

}  // namespace flc
