// Printing the controls of dialog template 2003.
#include "platform/windows/tests/dialog_layout.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/commctrl.h"

namespace {

// Measures each control of a dialog and prints one text line per control. PrintDialogLayout
// creates the dialog, derives its base units and hands a Layout to NoteControl through the
// enumeration's LPARAM; the callback appends the lines, which are sorted and printed before the
// dialog is destroyed. The Layout lives on the stack, which works because the enumeration finishes
// before it returns.
struct Layout {
    HWND dialog;
    LONG baseX, baseY;  // pixels of 4 horizontal and 8 vertical dialog units
    std::vector<std::string> lines;
};

// Adding half the divisor before dividing rounds to nearest: 100 pixels at a base of 6 per 4 units
// give 806 / 12 = 67.
long Units(LONG pixels, int units, LONG base) {
    return static_cast<long>((2 * pixels * units + base) / (2 * base));  // rounded
}

INT_PTR CALLBACK QuietProc(HWND, UINT, WPARAM, LPARAM) {
    return FALSE;
}

BOOL CALLBACK NoteControl(HWND control, LPARAM param) {
    Layout* layout = reinterpret_cast<Layout*>(param);
    RECT r;
    GetWindowRect(control, &r);
    POINT topLeft{r.left, r.top};
    ScreenToClient(layout->dialog, &topLeft);
    char name[64] = {};
    GetClassNameA(control, name, sizeof name);
    std::string upper(name);
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    char line[160];
    std::snprintf(line, sizeof line, "%d %s %ld %ld %ld %ld", GetDlgCtrlID(control),
                  upper.c_str(), Units(topLeft.x, 4, layout->baseX),
                  Units(topLeft.y, 8, layout->baseY), Units(r.right - r.left, 4, layout->baseX),
                  Units(r.bottom - r.top, 8, layout->baseY));
    layout->lines.push_back(line);
    return TRUE;
}

}  // namespace

int PrintDialogLayout(HINSTANCE module) {
    InitCommonControls();
    HWND dialog = CreateDialogParamA(module, MAKEINTRESOURCEA(2003), nullptr, QuietProc, 0);
    if (dialog == nullptr) {
        std::fprintf(stderr, "dialog 2003 cannot be made\n");
        return 1;
    }
    RECT base{0, 0, 4, 8};
    MapDialogRect(dialog, &base);
    // The fallbacks keep the divisor in Units above zero.
    Layout layout{dialog, base.right > 0 ? base.right : 4, base.bottom > 0 ? base.bottom : 8, {}};
    EnumChildWindows(dialog, NoteControl, reinterpret_cast<LPARAM>(&layout));
    // Text order, so id 10 comes before id 9; the output no longer depends on enumeration order.
    std::sort(layout.lines.begin(), layout.lines.end());
    for (const std::string& line : layout.lines) {
        std::printf("%s\n", line.c_str());
    }
    DestroyWindow(dialog);
    return 0;
}
