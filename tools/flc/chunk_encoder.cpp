// Encoders of the colour, run-length and literal chunk payloads.
#include "chunk_encoder.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "byte_buffer.h"

namespace flc {

namespace {

// Builds chunk payloads from palettes and pictures, without the chunk header. The palette encoders
// write a packet count, then packets of skip, count and colours through AppendEntries. Pictures
// are either copied or coded row by row, where EncodeRunRow first finds the cheapest packets and
// only then writes them.
constexpr int kMaxRun = 127;      // BYTE_RUN: positive counts replicate one byte
constexpr int kMaxLiteral = 128;  // BYTE_RUN: negative counts copy up to 128 bytes

// The shift scales the components: 0 keeps 8 bits, 2 turns 255 into 63.
void AppendEntries(ByteBuffer& out, const Palette& palette, int first, int count, int shift) {
    for (int i = first; i < first + count; ++i) {
        out.U8(palette[i].r >> shift).U8(palette[i].g >> shift).U8(palette[i].b >> shift);
    }
}

// One row of BYTE_RUN: the cheapest split into runs (2 bytes each) and literals
// (1 + length bytes), found by dynamic programming over the row.
void EncodeRunRow(ByteBuffer& out, const uint8_t* row, int width) {
    // cost[i] is the fewest bytes for the first i pixels, from[i] where the last packet starts.
    // For 1 2 2 3 one literal costs 5 bytes, while splitting out the pair costs 6.
    std::vector<int> cost(width + 1, std::numeric_limits<int>::max());
    std::vector<int> from(width + 1, 0);
    std::vector<bool> isRun(width + 1, false);
    cost[0] = 0;
    for (int i = 1; i <= width; ++i) {
        // Walks back from pixel i - 1 while the colour stays the same, so each j starts a valid
        // run.
        for (int j = i - 1; j >= 0 && i - j <= kMaxRun && row[j] == row[i - 1]; --j) {
            if (cost[j] + 2 < cost[i]) {
                cost[i] = cost[j] + 2;
                from[i] = j;
                isRun[i] = true;
            }
        }
        for (int j = std::max(0, i - kMaxLiteral); j < i; ++j) {
            if (cost[j] + 1 + (i - j) < cost[i]) {
                cost[i] = cost[j] + 1 + (i - j);
                from[i] = j;
                isRun[i] = false;
            }
        }
    }
    // The links lead from the row's end to its start, so the packet ends come out backwards and
    // are reversed.
    std::vector<int> ends;
    for (int i = width; i > 0; i = from[i]) {
        ends.push_back(i);
    }
    std::reverse(ends.begin(), ends.end());
    out.U8(static_cast<uint8_t>(std::min<size_t>(ends.size(), 255)));  // packet count, unused
    int start = 0;
    for (int end : ends) {
        const int n = end - start;
        if (isRun[end]) {
            out.S8(static_cast<int8_t>(n)).U8(row[start]);
        } else {
            // A literal of 128 still fits, as -128 is the lowest int8_t.
            out.S8(static_cast<int8_t>(-n)).Append({row + start, static_cast<size_t>(n)});
        }
        start = end;
    }
}

}  // namespace

std::vector<uint8_t> EncodeColor256(const Palette& palette) {
    return EncodeColor256Range(palette, 0, 256);
}

std::vector<uint8_t> EncodeColor256Range(const Palette& palette, int first, int count) {
    if (first < 0 || count < 1 || first + count > 256 || first > 255) {
        throw std::invalid_argument("EncodeColor256Range: bad range");
    }
    ByteBuffer out;
    // A count of 256 wraps to 0 in the byte, which stands for 256.
    out.Le16(1).U8(static_cast<uint8_t>(first)).U8(static_cast<uint8_t>(count & 0xFF));
    AppendEntries(out, palette, first, count, 0);
    return out.Take();
}

std::optional<std::vector<uint8_t>> EncodeColor256Changes(const Palette& before,
                                                          const Palette& after) {
    // The packet count precedes the packets but is known only after the scan, so they are gathered
    // apart.
    ByteBuffer body;
    int packets = 0;
    int next = 0;  // the entry the decoder stands on after the previous packet
    for (int i = 0; i < 256;) {
        if (before[i] == after[i]) {
            ++i;
            continue;
        }
        int end = i;
        while (end < 256 && before[end] != after[end]) {
            ++end;
        }
        // A packet counts at most 255 entries unless it starts at 0 and takes all 256.
        const int count = (i == 0 && end == 256) ? 256 : std::min(end - i, 255);
        // The skip is relative to the end of the previous packet. If entries 3, 4 and 10 change,
        // the packets start with 3, 2 and 5, 1.
        body.U8(static_cast<uint8_t>(i - next)).U8(static_cast<uint8_t>(count & 0xFF));
        AppendEntries(body, after, i, count, 0);
        ++packets;
        i += count;
        next = i;
    }
    if (packets == 0) {
        return std::nullopt;
    }
    ByteBuffer out;
    out.Le16(static_cast<uint16_t>(packets)).Append(body);
    return out.Take();
}

std::vector<uint8_t> EncodeColor64(const Palette& palette) {
    ByteBuffer out;
    // One packet: skip 0, then count 0 for all 256 entries.
    out.Le16(1).U8(0).U8(0);
    AppendEntries(out, palette, 0, 256, 2);
    return out.Take();
}

std::vector<uint8_t> EncodeByteRun(const IndexedImage& image) {
    ByteBuffer out;
    for (int y = 0; y < image.height; ++y) {
        EncodeRunRow(out, image.Row(y), image.width);
    }
    return out.Take();
}

std::vector<uint8_t> EncodeLiteral(const IndexedImage& image) {
    return image.pixels;
}

}  // namespace flc
