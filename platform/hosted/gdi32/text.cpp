// Text through the host's renderer: TextOutA and DrawTextA (alignment, several lines, word
// breaks, the "&" mnemonic prefix drawn as an underline, DT_CALCRECT). Drawing goes to window
// DCs; the text is blended over the store (a palette display takes covered pixels whole).
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "gdi32/device_context.h"
#include "gdi32/store_paint.h"
#include "host.h"

using namespace hosted::gdi32;

namespace {

// Measures, lays out and draws text with the host's RenderText, which gives sizes and coverage
// masks. TextOutA draws its string as a single line, while DrawTextA splits the text, strips
// prefixes and aligns each line first. Both draw through DrawLine, which turns client coordinates
// into store coordinates and blends the mask. An Extent of 0 by 0 stands for no host or a failed
// measurement, and nothing is drawn then.
struct Extent {
    int width = 0;
    int height = 0;
};

// A null mask asks RenderText for the size only. Empty text is measured as a space to get a real
// height, then given width 0; blank prefixes in DrawLine rely on that.
Extent Measure(const DeviceContext* dc, const std::string& text) {
    Extent e;
    if (!host::Installed() ||
        !host::Current().RenderText(text.empty() ? " " : text, dc->textPointSize, dc->textBold,
                                    nullptr, 0, &e.width, &e.height)) {
        return Extent{};
    }
    if (text.empty()) {
        e.width = 0;
    }
    return e;
}

// A fixed sample gives every line the same height, whatever its characters, blank lines included.
int LineHeight(const DeviceContext* dc) {
    return Measure(dc, "Xy").height;
}

// Draws one line with its top-left at (x, y) in client coordinates; `underline` is the index of
// the character to underline, or -1.
void DrawLine(DeviceContext* dc, DrawTarget* target, int x, int y, const std::string& text,
              int underline) {
    // The size is needed before the mask can be allocated. The early return also covers a missing
    // host, so host::Current() is reached only after a measurement succeeded.
    Extent e = Measure(dc, text);
    if (e.width <= 0 || e.height <= 0) {
        return;
    }
    std::vector<uint8_t> mask(static_cast<size_t>(e.width) * e.height, 0);
    int w = e.width;
    int h = e.height;
    if (!host::Current().RenderText(text, dc->textPointSize, dc->textBold, mask.data(), e.width, &w,
                                    &h)) {
        return;
    }
    // The second call reports its own size; the smaller one keeps reads inside the allocated mask.
    // The row pitch stays `e.width`.
    w = std::min(w, e.width);
    h = std::min(h, e.height);
    if (underline >= 0 && underline < static_cast<int>(text.size())) {
        // The underline spans the difference between two prefix widths. With 6-pixel characters,
        // index 1 covers columns 6 to 11, and in a mask 13 high it lies on row 11.
        int from = Measure(dc, text.substr(0, underline)).width;
        int to = Measure(dc, text.substr(0, underline + 1)).width;
        int row = std::max(0, h - 2);
        for (int i = std::max(from, 0); i < std::min(to, w); ++i) {
            mask[static_cast<size_t>(row) * e.width + i] = 255;
        }
    }
    const int sx = target->origin.x + x;
    const int sy = target->origin.y + y;
    // The background must be filled before the blend, or it would cover the glyphs.
    if (dc->bkMode == OPAQUE) {
        FillStore(target, RECT{sx, sy, sx + w, sy + h}, ResolveColor(dc, dc->bkColor));
    }
    BlendMask(target, sx, sy, mask.data(), e.width, w, h, ResolveColor(dc, dc->textColor));
}

// Removes "&" prefixes ("&&" is a literal "&") and tells which character was marked.
std::string StripPrefix(const std::string& text, int* underline) {
    // "&File" gives "File" with index 0, and "A&&B" gives "A&B" with none. Only the first marked
    // character counts, and a lone "&" at the end is kept. The index refers to the stripped
    // string.
    std::string out;
    *underline = -1;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '&' && i + 1 < text.size()) {
            ++i;
            if (text[i] != '&' && *underline < 0) {
                *underline = static_cast<int>(out.size());
            }
        }
        out += text[i];
    }
    return out;
}

// Splits at line breaks and, with DT_WORDBREAK, between words that pass the width.
std::vector<std::string> Lines(const DeviceContext* dc, const std::string& text, UINT format,
                               int width) {
    std::vector<std::string> raw;
    // Line break characters are dropped without a space, so "a\r\nb" becomes "ab". Returning here
    // also means DT_WORDBREAK has no effect on a single line.
    if (format & DT_SINGLELINE) {
        std::string one;
        for (char c : text) {
            if (c != '\r' && c != '\n') {
                one += c;
            }
        }
        raw.push_back(one);
        return raw;
    }
    // There is always at least one line: empty text gives one empty line, and "a\n" gives "a" and
    // an empty line, which adds to the total height.
    size_t start = 0;
    for (;;) {
        size_t end = text.find('\n', start);
        std::string line = text.substr(start, end == std::string::npos ? end : end - start);
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        raw.push_back(line);
        if (end == std::string::npos) {
            break;
        }
        start = end + 1;
    }
    if (!(format & DT_WORDBREAK)) {
        return raw;
    }
    std::vector<std::string> out;
    for (const std::string& line : raw) {
        std::string current;
        size_t i = 0;
        // `i` may equal the size, so an empty line or a trailing space still gets its pass, with
        // an empty word.
        while (i <= line.size()) {
            size_t next = line.find(' ', i);
            std::string word = line.substr(i, next == std::string::npos ? next : next - i);
            std::string candidate = current.empty() ? word : current + " " + word;
            // Greedy wrapping: with 6-pixel characters and width 30, "ab cd ef" splits into "ab
            // cd" (exactly 30, which fits) and "ef". A word wider than the limit stays whole on
            // its own line.
            if (!current.empty() && Measure(dc, candidate).width > width) {
                out.push_back(current);
                current = word;
            } else {
                current = candidate;
            }
            if (next == std::string::npos) {
                break;
            }
            i = next + 1;
        }
        out.push_back(current);
    }
    return out;
}

}  // namespace

BOOL WINAPI TextOutA(HDC hdc, int x, int y, LPCSTR text, int count) {
    DeviceContext* dc = FindDC(hdc);
    if (!dc || !text) {
        return FALSE;
    }
    // A negative count means the text is null-terminated; otherwise exactly `count` bytes are
    // taken.
    std::string s(text, count < 0 ? std::strlen(text) : static_cast<size_t>(count));
    DrawTarget target;
    if (ResolveTarget(dc, &target)) {
        DrawLine(dc, &target, x, y, s, -1);
    }
    // Succeeds even when the DC has no target to draw on.
    return TRUE;
}

int WINAPI DrawTextA(HDC hdc, LPCSTR text, int count, LPRECT rect, UINT format) {
    DeviceContext* dc = FindDC(hdc);
    if (!dc || !text || !rect) {
        return 0;
    }
    std::string s(text, count < 0 ? std::strlen(text) : static_cast<size_t>(count));
    const int width = rect->right - rect->left;
    const int lineHeight = LineHeight(dc);
    std::vector<std::string> lines = Lines(dc, s, format, width);
    const int total = lineHeight * static_cast<int>(lines.size());
    // Answered before a target is resolved, so measuring works on a DC that cannot be drawn to.
    // Word breaks use the rectangle's incoming width; then only `right` and `bottom` are changed.
    if (format & DT_CALCRECT) {
        int widest = 0;
        for (const std::string& line : lines) {
            int underline;
            std::string shown = (format & DT_NOPREFIX) ? line : StripPrefix(line, &underline);
            widest = std::max(widest, Measure(dc, shown).width);
        }
        rect->right = rect->left + widest;
        rect->bottom = rect->top + total;
        return total;
    }
    DrawTarget target;
    if (!ResolveTarget(dc, &target)) {
        return total;
    }
    if (!(format & DT_NOCLIP)) {
        // The clip is in store coordinates, so the client rectangle is shifted by the origin
        // first. `target` is local, so the narrowing ends with this call.
        hosted::user32::IntersectAll(
            &target.clip, hosted::user32::Offset(*rect, target.origin.x, target.origin.y));
    }
    int y = rect->top;
    if (format & DT_SINGLELINE) {
        if (format & DT_VCENTER) {
            y = rect->top + (rect->bottom - rect->top - total) / 2;
        } else if (format & DT_BOTTOM) {
            y = rect->bottom - total;
        }
    }
    for (const std::string& line : lines) {
        int underline = -1;
        std::string shown = (format & DT_NOPREFIX) ? line : StripPrefix(line, &underline);
        // Measured after stripping, so a removed "&" does not shift the alignment. A line wider
        // than the rectangle starts left of it when centred or right-aligned.
        int lineWidth = Measure(dc, shown).width;
        int x = rect->left;
        if (format & DT_CENTER) {
            x = rect->left + (width - lineWidth) / 2;
        } else if (format & DT_RIGHT) {
            x = rect->right - lineWidth;
        }
        DrawLine(dc, &target, x, y, shown, underline);
        // Advances for blank lines too, although DrawLine draws nothing for them.
        y += lineHeight;
    }
    return total;
}
