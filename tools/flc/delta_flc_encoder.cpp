// DELTA_FLC payloads: line framing (skip words, last-byte words, packet counts) around the
// packets planned per line.
#include "delta_flc_encoder.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "byte_buffer.h"
#include "delta_line_planner.h"

namespace flc {

namespace {

constexpr int kMaxLineSkip = 16384;  // the most lines one skip word (0xC000) passes over

void WriteLineSkips(ByteBuffer& out, int lines) {
    while (lines > 0) {
        const int n = std::min(lines, kMaxLineSkip);
        out.Le16(static_cast<uint16_t>(-n));
        lines -= n;
    }
}

}  // namespace

std::optional<std::vector<uint8_t>> EncodeDeltaFlc(const IndexedImage& before,
                                                   const IndexedImage& after,
                                                   const DeltaOptions& options) {
    if (before.width != after.width || before.height != after.height) {
        throw std::invalid_argument("EncodeDeltaFlc: pictures of different sizes");
    }
    const int width = after.width;
    ByteBuffer out;
    out.Le16(0);  // lines with a packet count, patched at the end
    int lines = 0;
    int pendingSkip = 0;
    DeltaLinePlanner full;
    DeltaLinePlanner shortened;
    for (int y = 0; y < after.height; ++y) {
        const uint8_t* from = before.Row(y);
        const uint8_t* to = after.Row(y);
        if (std::memcmp(from, to, static_cast<size_t>(width)) == 0) {
            ++pendingSkip;
            continue;
        }
        // On an odd width the last pixel can come from a last-byte word (2 bytes) while the
        // packets stop one pixel short. Without that word the last pixel needs a word starting
        // at an odd column, which only a skip over an unchanged pixel can reach.
        const int costFull = full.Plan(from, to, width);
        bool useLastByte = false;
        if ((width & 1) != 0 && from[width - 1] != to[width - 1]) {
            const bool needed = costFull >= DeltaLinePlanner::kUnreachable;
            if (needed || options.lastByteWords) {
                const int costShort = shortened.Plan(from, to, width - 1) + 2;
                useLastByte = needed || costShort < costFull;
            }
        }
        const DeltaLinePlanner& plan = useLastByte ? shortened : full;
        WriteLineSkips(out, pendingSkip);
        pendingSkip = 0;
        if (useLastByte) {
            out.Le16(static_cast<uint16_t>(0x8000 | to[width - 1]));
        }
        out.Le16(static_cast<uint16_t>(plan.Packets().size()));
        plan.Write(out, to);
        ++lines;
    }
    if (lines == 0) {
        return std::nullopt;
    }
    out.Patch16(0, static_cast<uint16_t>(lines));
    return out.Take();
}

}  // namespace flc
