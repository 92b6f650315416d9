// The text of a single-line edit control with its caret and selection (byte offsets that never
// split a UTF-8 character). The selection runs between the anchor and the caret.
#pragma once

#include <cstddef>
#include <string>

namespace hosted::user32 {

class EditBuffer {
public:
    const std::string& Text() const { return text_; }
    size_t Caret() const { return caret_; }
    size_t Anchor() const { return anchor_; }
    bool HasSelection() const { return caret_ != anchor_; }
    size_t SelectionStart() const { return caret_ < anchor_ ? caret_ : anchor_; }
    size_t SelectionEnd() const { return caret_ < anchor_ ? anchor_ : caret_; }

    // New text; the caret at its start and nothing selected.
    void SetText(const std::string& text);
    // Selects from `anchor` to `caret` (each clamped to the text).
    void Select(size_t anchor, size_t caret);
    // Moves the caret; with `extend` the selection grows, otherwise it is dropped.
    void MoveCaret(size_t caret, bool extend);
    // The character boundary before and after `at`.
    size_t Previous(size_t at) const;
    size_t Next(size_t at) const;

    // Replaces the selection (or inserts at the caret) and puts the caret after it.
    void ReplaceSelection(const std::string& text);
    // Backspace and Delete: the selection, else the character before or after the caret.
    // False when there was nothing to delete.
    bool DeleteBackward();
    bool DeleteForward();

private:
    size_t Boundary(size_t at) const;

    std::string text_;
    size_t caret_ = 0;
    size_t anchor_ = 0;
};

}  // namespace hosted::user32
