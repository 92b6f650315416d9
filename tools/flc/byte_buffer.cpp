// Little-endian byte buffer.
#include "byte_buffer.h"

namespace flc {

// Collects bytes in a vector, lowest byte first. The wider and signed appends reduce to U8 and
// Le16, so the byte order is set there and in Patch16.
ByteBuffer& ByteBuffer::U8(uint8_t value) {
    bytes_.push_back(value);
    return *this;
}

ByteBuffer& ByteBuffer::S8(int8_t value) {
    return U8(static_cast<uint8_t>(value));
}

ByteBuffer& ByteBuffer::Le16(uint16_t value) {
    bytes_.push_back(static_cast<uint8_t>(value));
    bytes_.push_back(static_cast<uint8_t>(value >> 8));
    return *this;
}

ByteBuffer& ByteBuffer::S16(int16_t value) {
    return Le16(static_cast<uint16_t>(value));
}

// The low half goes first: 0x12345678 becomes 78 56 34 12.
ByteBuffer& ByteBuffer::Le32(uint32_t value) {
    Le16(static_cast<uint16_t>(value));
    return Le16(static_cast<uint16_t>(value >> 16));
}

ByteBuffer& ByteBuffer::Append(std::span<const uint8_t> bytes) {
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
    return *this;
}

ByteBuffer& ByteBuffer::Fill(uint8_t value, size_t count) {
    bytes_.insert(bytes_.end(), count, value);
    return *this;
}

// Both bytes must already exist: at() throws std::out_of_range instead of growing the buffer.
void ByteBuffer::Patch16(size_t offset, uint16_t value) {
    bytes_.at(offset) = static_cast<uint8_t>(value);
    bytes_.at(offset + 1) = static_cast<uint8_t>(value >> 8);
}

void ByteBuffer::Patch32(size_t offset, uint32_t value) {
    Patch16(offset, static_cast<uint16_t>(value));
    Patch16(offset + 2, static_cast<uint16_t>(value >> 16));
}

}  // namespace flc
