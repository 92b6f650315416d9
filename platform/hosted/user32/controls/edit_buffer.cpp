// Editing the text of a single-line edit control.
#include "user32/controls/edit_buffer.h"

#include <algorithm>

namespace hosted::user32 {
namespace {

// Keeps the caret and anchor on UTF-8 character boundaries while the user moves, selects and
// deletes. Bytes of the form 10xxxxxx continue a character, so Boundary, Previous and Next step
// over them. Insertion and both deletions go through ReplaceSelection, which leaves the caret and
// anchor equal.
bool IsContinuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

}  // namespace

// The nearest character boundary at or before `at`.
size_t EditBuffer::Boundary(size_t at) const {
    at = std::min(at, text_.size());
    // The end of the text is a boundary too and has no byte to test.
    while (at > 0 && at < text_.size() && IsContinuation(text_[at])) {
        --at;
    }
    return at;
}

void EditBuffer::SetText(const std::string& text) {
    text_ = text;
    caret_ = anchor_ = 0;
}

void EditBuffer::Select(size_t anchor, size_t caret) {
    anchor_ = Boundary(anchor);
    caret_ = Boundary(caret);
}

void EditBuffer::MoveCaret(size_t caret, bool extend) {
    caret_ = Boundary(caret);
    if (!extend) {
        anchor_ = caret_;
    }
}

size_t EditBuffer::Previous(size_t at) const {
    at = Boundary(at);
    if (at == 0) {
        return 0;
    }
    // In "aé" (bytes 61 C3 A9), offset 3 steps to 2, a continuation byte, and then to 1.
    --at;
    while (at > 0 && IsContinuation(text_[at])) {
        --at;
    }
    return at;
}

size_t EditBuffer::Next(size_t at) const {
    at = Boundary(at);
    if (at >= text_.size()) {
        return text_.size();
    }
    ++at;
    while (at < text_.size() && IsContinuation(text_[at])) {
        ++at;
    }
    return at;
}

void EditBuffer::ReplaceSelection(const std::string& text) {
    const size_t start = SelectionStart();
    text_.replace(start, SelectionEnd() - start, text);
    caret_ = anchor_ = start + text.size();
}

bool EditBuffer::DeleteBackward() {
    if (!HasSelection()) {
        if (caret_ == 0) {
            return false;
        }
        // Moving just the anchor turns the character into a selection, which ReplaceSelection then
        // removes like any other.
        anchor_ = Previous(caret_);
    }
    ReplaceSelection("");
    return true;
}

bool EditBuffer::DeleteForward() {
    if (!HasSelection()) {
        if (caret_ >= text_.size()) {
            return false;
        }
        anchor_ = Next(caret_);
    }
    ReplaceSelection("");
    return true;
}

}  // namespace hosted::user32
