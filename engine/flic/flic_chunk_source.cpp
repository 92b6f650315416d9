// flic::ChunkSource: the chunk decoders' view of the file window. A memory block holds the
// whole chunk at once; a disk file brings it in window by window, the unread tail kept
// contiguous through the wrap area.
#include "engine/flic/flic_chunks.h"

namespace flic {

Span ChunkSource::Start() const {
    const BYTE* p = file_.state->cursor;
    LONG left = end_ - file_.CursorPosition();
    const LONG valid = file_.ValidBytes();
    if (left > valid) {
        left = valid;
    }
    return Span{p, p + (left > 0 ? left : 0)};
}

Span ChunkSource::More(const BYTE* p, LONG count) {
    file_.state->cursor = const_cast<BYTE*>(p);
    const LONG left = end_ - file_.CursorPosition();
    if (left > file_.ValidBytes() && file_.ValidBytes() < count) {
        file_.EnsureBytes(count < left ? count : left);
    }
    return Start();
}

bool ChunkSource::TakeSlow(Span& s, BYTE* out, LONG count, LONG room) {
    while (count > 0) {
        if (s.p == s.end) {
            s = More(s.p, 1);
            if (s.p == s.end) {
                return false;
            }
        }
        const LONG n = count < s.Left() ? count : s.Left();
        const LONG copied = n < room ? n : room;
        if (copied > 0) {
            std::memcpy(out, s.p, size_t(copied));
            out += copied;
        }
        room -= n;
        s.p += n;
        count -= n;
    }
    return true;
}

}  // namespace flic
