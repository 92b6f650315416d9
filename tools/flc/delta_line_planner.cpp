// Cheapest packet plan of one DELTA_FLC line.
//
// Dynamic programming over the cursor column x. A(x) is the least cost with the cursor at x
// between packets; B(x) the least cost with the cursor at x after the 2-byte header of a
// packet and its column skip. Transitions, each a sliding window over earlier columns:
//   B(x) = min A(x') + 2      for x - 255 <= x' <= x, pixels x'..x-1 unchanged (the skip)
//   A(x) = min B(x - 2k) + 2k for 1 <= k <= 127 (a literal of k words)
//   A(x) = min B(x - 2k) + 2  for 1 <= k <= 128, the k words equal (a replicate)
//   A(x) = B(x)               (a packet of no words: a skip longer than 255)
// The windows only move forward, so each is a monotonic queue and a line costs O(width).
#include "delta_line_planner.h"

#include <algorithm>
#include <deque>

namespace flc {

namespace {

constexpr int kMaxSkip = 255;
constexpr int kMaxLiteralWords = 127;
constexpr int kMaxReplicateWords = 128;
constexpr int kInfinity = DeltaLinePlanner::kUnreachable;

// Minimum of the values pushed at indices within a window whose start only moves forward.
class WindowMin {
public:
    struct Entry {
        int index;
        int value;
    };
    void Clear() { queue_.clear(); }
    void Push(int index, int value) {
        if (value >= kInfinity) {
            return;
        }
        while (!queue_.empty() && queue_.back().value >= value) {
            queue_.pop_back();
        }
        queue_.push_back({index, value});
    }
    void DropBefore(int index) {
        while (!queue_.empty() && queue_.front().index < index) {
            queue_.pop_front();
        }
    }
    bool Empty() const { return queue_.empty(); }
    const Entry& Front() const { return queue_.front(); }

private:
    std::deque<Entry> queue_;
};

}  // namespace

int DeltaLinePlanner::Plan(const uint8_t* before, const uint8_t* after, int width) {
    Prepare(after, width);
    Relax(before, width);
    const int end = BestEnd(before, after, width);
    if (end < 0) {
        return kInfinity;
    }
    Backtrack(end);
    return a_[end];
}

void DeltaLinePlanner::Prepare(const uint8_t* after, int width) {
    packets_.clear();
    const size_t n = static_cast<size_t>(width) + 1;
    a_.assign(n, kInfinity);
    b_.assign(n, kInfinity);
    aFrom_.assign(n, 0);
    aHow_.assign(n, From::kStart);
    bFrom_.assign(n, 0);
    eqRun_.assign(n, 1);
    for (int x = 2; x + 1 < width; ++x) {
        if (after[x - 2] == after[x] && after[x - 1] == after[x + 1]) {
            eqRun_[x] = eqRun_[x - 2] + 1;
        }
    }
    after_ = after;
}

void DeltaLinePlanner::Relax(const uint8_t* before, int width) {
    WindowMin literal[2];
    WindowMin replicate[2];
    WindowMin skip;
    a_[0] = 0;
    for (int z = 0; z <= width; ++z) {
        if (z >= 2) {
            const int j = z - 2;
            const int parity = z & 1;
            if (b_[j] < kInfinity) {
                literal[parity].Push(j, b_[j] - j);
                replicate[parity].Push(j, b_[j]);
            }
            literal[parity].DropBefore(z - 2 * kMaxLiteralWords);
            replicate[parity].DropBefore(z - 2 * std::min(eqRun_[j], kMaxReplicateWords));
            if (!literal[parity].Empty() && literal[parity].Front().value + z < a_[z]) {
                a_[z] = literal[parity].Front().value + z;
                aFrom_[z] = literal[parity].Front().index;
                aHow_[z] = From::kLiteral;
            }
            if (!replicate[parity].Empty() && replicate[parity].Front().value + 2 < a_[z]) {
                a_[z] = replicate[parity].Front().value + 2;
                aFrom_[z] = replicate[parity].Front().index;
                aHow_[z] = From::kReplicate;
            }
        }
        skip.DropBefore(z - kMaxSkip);
        int best = a_[z];
        int from = z;
        if (!skip.Empty() && skip.Front().value < best) {
            best = skip.Front().value;
            from = skip.Front().index;
        }
        if (best < kInfinity) {
            b_[z] = best + 2;
            bFrom_[z] = from;
        }
        if (b_[z] < a_[z]) {
            a_[z] = b_[z];
            aFrom_[z] = z;
            aHow_[z] = From::kEmptyPacket;
        }
        skip.Push(z, a_[z]);
        if (z < width && before[z] != after_[z]) {
            skip.Clear();  // a skip cannot pass over a changed pixel
        }
    }
}

int DeltaLinePlanner::BestEnd(const uint8_t* before, const uint8_t* after, int width) const {
    // The line may end anywhere after its last changed pixel.
    int lastChanged = -1;
    for (int x = width - 1; x >= 0; --x) {
        if (before[x] != after[x]) {
            lastChanged = x;
            break;
        }
    }
    int end = -1;
    for (int x = lastChanged + 1; x <= width; ++x) {
        if (a_[x] < kInfinity && (end < 0 || a_[x] < a_[end])) {
            end = x;
        }
    }
    return end;
}

void DeltaLinePlanner::Backtrack(int end) {
    for (int x = end; x > 0;) {
        Packet packet;
        const int afterSkip = aFrom_[x];
        packet.start = afterSkip;
        packet.words = (x - afterSkip) / 2;
        packet.replicate = aHow_[x] == From::kReplicate;
        const int previous = bFrom_[afterSkip];
        packet.skip = afterSkip - previous;
        packets_.push_back(packet);
        x = previous;
    }
    std::reverse(packets_.begin(), packets_.end());
}

void DeltaLinePlanner::Write(ByteBuffer& out, const uint8_t* after) const {
    for (const Packet& p : packets_) {
        out.U8(static_cast<uint8_t>(p.skip));
        if (p.replicate) {
            out.S8(static_cast<int8_t>(-p.words)).U8(after[p.start]).U8(after[p.start + 1]);
        } else {
            out.S8(static_cast<int8_t>(p.words));
            out.Append({after + p.start, static_cast<size_t>(2 * p.words)});
        }
    }
}

}  // namespace flc
