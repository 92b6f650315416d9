// Plans the packets of one DELTA_FLC line: the cheapest sequence of column skips, literal
// packets and replicate packets that turns one row into another.
#pragma once

#include <cstdint>
#include <vector>

#include "byte_buffer.h"

namespace flc {

class DeltaLinePlanner {
public:
    struct Packet {
        int skip = 0;   // pixels skipped before the packet, 0..255
        int words = 0;  // words written, 0..127 literal, 1..128 replicated
        bool replicate = false;
        int start = 0;  // column of the first pixel written
    };

    static constexpr int kUnreachable = 1 << 29;

    // Plans the packets that make before[0, width) equal to after[0, width) using words only;
    // pixels at or beyond `width` are left alone. `width` may be below the row's length (the
    // caller then sets the last pixel with a last-byte word). Returns the packet bytes' cost,
    // or kUnreachable when words cannot do it (an odd width whose pixels have all changed
    // leaves no odd column to start the last word at).
    int Plan(const uint8_t* before, const uint8_t* after, int width);

    const std::vector<Packet>& Packets() const { return packets_; }

    // Appends the planned packets (without the packet count word).
    void Write(ByteBuffer& out, const uint8_t* after) const;

private:
    enum class From : uint8_t { kStart, kLiteral, kReplicate, kEmptyPacket };

    void Prepare(const uint8_t* after, int width);
    void Relax(const uint8_t* before, int width);
    int BestEnd(const uint8_t* before, const uint8_t* after, int width) const;
    void Backtrack(int end);

    std::vector<int> a_;      // cost with the cursor at x between packets
    std::vector<int> b_;      // cost with the cursor at x after a packet's skip
    std::vector<int> aFrom_;  // where A[x] came from (a B index)
    std::vector<From> aHow_;
    std::vector<int> bFrom_;  // where B[x] came from (an A index)
    std::vector<int> eqRun_;  // words equal to the word at x, stepping back by 2
    std::vector<Packet> packets_;
    const uint8_t* after_ = nullptr;
};

}  // namespace flc
