// The pop-up menu window: layout, painting, mouse and keyboard tracking.
#include "user32/dialogs/popup_menu.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "user32/controls/control_support.h"
#include "user32/controls/win95_painter.h"
#include "user32/dialogs/menu_bar.h"
#include "user32/dialogs/menu_store.h"
#include "user32/window_manager.h"

namespace hosted::user32 {
namespace {

// Shows a bar item's pop-up as a child window of the bar's owner, and follows mouse and keys until
// an item is chosen or the menu closes. OpenPopup creates the window, attaches a PopupState and
// captures the mouse; after that PopupProc handles the mouse and PopupKey the keys. Both finish in
// Choose, which closes the pop-up and posts the command, or in ClosePopup, which destroys the
// window. No list of open pop-ups is kept: OpenPopupOf searches the owner's children. The state
// belongs to the window, so it must not be used after a close.
const char kPopupClass[] = "HostedPopupMenu";
constexpr int kFrame = 3;       // the raised edge and a pixel of face inside it
constexpr int kTextLeft = 20;   // from the pop-up's left edge: room for a check mark
constexpr int kTextRight = 24;  // after the longest text
constexpr int kItemHeight = 17;
constexpr int kSeparatorHeight = 9;

// Holds handles, not pointers, so each use looks the menu up again. If the menu is destroyed while
// its pop-up is open, the lookups fail and the pop-up acts as if it had no items.
struct PopupState : WindowExtension {
    HWND owner = nullptr;
    HMENU menu = nullptr;
    // The title this pop-up hangs from; the Left and Right keys count from here.
    int barIndex = -1;
    int hot = -1;               // the highlighted item
    std::vector<HWND> clipped;  // siblings given WS_CLIPSIBLINGS while the pop-up is open
};

PopupState* StateOf(HWND hwnd) {
    return ExtensionOf<PopupState>(hwnd);
}

int ItemHeight(const MenuItem& item) {
    return (item.flags & MF_SEPARATOR) ? kSeparatorHeight : kItemHeight;
}

// Measures with the owner's DC because the pop-up's window does not exist yet. An item, a
// separator and another item give a height of 2 * 3 + 17 + 9 + 17 = 49; a longest text of 60
// pixels gives a width of 20 + 60 + 24 = 104.
SIZE PopupSize(HWND owner, const Menu& menu) {
    HDC dc = GetDC(owner);
    Win95Painter paint(dc);
    int width = 0;
    int height = 2 * kFrame;
    for (const MenuItem& item : menu.items) {
        if (!(item.flags & MF_SEPARATOR)) {
            width = std::max<int>(width, paint.Measure(item.text).cx);
        }
        height += ItemHeight(item);
    }
    ReleaseDC(owner, dc);
    return SIZE{kTextLeft + width + kTextRight, height};
}

int ItemAt(HWND popup, POINT p) {
    PopupState* s = StateOf(popup);
    Menu* menu = s ? FindMenu(s->menu) : nullptr;
    if (!menu) {
        return -1;
    }
    for (int i = 0; i < static_cast<int>(menu->items.size()); ++i) {
        RECT r;
        if (PopupItemRect(popup, i, &r) && Contains(r, p.x, p.y)) {
            // A separator counts as no item, so the mouse can neither highlight nor choose it. A
            // grayed item is returned and can be highlighted; Choose is what refuses it.
            return (menu->items[i].flags & MF_SEPARATOR) ? -1 : i;
        }
    }
    return -1;
}

void Paint(HWND popup, HDC dc) {
    Window* w = FindRecord(popup);
    PopupState* s = StateOf(popup);
    Menu* menu = s ? FindMenu(s->menu) : nullptr;
    if (!w || !menu) {
        return;
    }
    Win95Painter paint(dc);
    const RECT client{0, 0, w->Width(), w->Height()};
    // Covers the whole client area, which has to happen here because WM_ERASEBKGND draws nothing.
    paint.Fill(client, COLOR_MENU);
    paint.RaisedEdge(client);
    for (int i = 0; i < static_cast<int>(menu->items.size()); ++i) {
        RECT r;
        PopupItemRect(popup, i, &r);
        const MenuItem& item = menu->items[i];
        if (item.flags & MF_SEPARATOR) {
            paint.EtchedLine(r.left, r.right, (r.top + r.bottom) / 2 - 1);
            continue;
        }
        const bool hot = i == s->hot;
        if (hot) {
            paint.Fill(r, COLOR_HIGHLIGHT);
        }
        RECT text{kTextLeft, r.top, r.right, r.bottom};
        const UINT format = DT_LEFT | DT_VCENTER | DT_SINGLELINE;
        if (!item.Enabled()) {
            if (hot) {
                paint.Text(item.text, text, format, COLOR_GRAYTEXT);
            } else {
                paint.GrayText(item.text, text, format);
            }
        } else {
            paint.Text(item.text, text, format, hot ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT);
        }
        if (item.popup) {
            // A box 8 pixels wide in the middle of the right margin: with `r.right` at 100 it runs
            // from x 84 to 92.
            RECT arrow{r.right - kTextRight / 2 - 4, r.top, r.right - kTextRight / 2 + 4, r.bottom};
            paint.ArrowGlyph(arrow, Win95Painter::Arrow::Right, item.Enabled());
        }
    }
}

void SetHot(HWND popup, int hot) {
    PopupState* s = StateOf(popup);
    // Mouse moves within one item change nothing and so cause no repaint.
    if (s && s->hot != hot) {
        s->hot = hot;
        InvalidateRect(popup, nullptr, FALSE);
    }
}

// Chooses an item: the pop-up closes and the window gets the command.
void Choose(HWND popup, int index) {
    PopupState* s = StateOf(popup);
    Menu* menu = s ? FindMenu(s->menu) : nullptr;
    if (!menu || index < 0 || index >= static_cast<int>(menu->items.size())) {
        return;
    }
    // The item is copied and the owner read before the close, since ClosePopup destroys the window
    // that holds `s` and may run handlers that change the menu.
    const MenuItem item = menu->items[index];
    // Returning here leaves the pop-up open, so a click on a grayed item does not close the menu.
    if (!item.Enabled() || item.popup) {
        return;
    }
    HWND owner = s->owner;
    ClosePopup(owner);  // destroys `popup`
    PostMessageA(owner, WM_COMMAND, MAKEWPARAM(item.id, 0), 0);
}

// A press outside the pop-up: on the bar it acts there, anywhere else it closes the menu.
void PressOutside(HWND popup, POINT client) {
    PopupState* s = StateOf(popup);
    if (!s) {
        return;
    }
    HWND owner = s->owner;
    POINT screen = client;
    // The captured mouse reports points relative to the pop-up, negative ones included, while the
    // bar's functions expect screen coordinates.
    ClientToScreen(popup, &screen);
    if (MenuBarItemAt(owner, screen) >= 0) {
        // While the mouse is captured, a press on the bar arrives here and not as
        // WM_NCLBUTTONDOWN. On the open title it closes the menu, on another title with a pop-up
        // it switches to that one.
        PressMenuBar(owner, screen);
    } else {
        ClosePopup(owner);
    }
}

// The next item that can be chosen, from `from` in steps of `step` (wrapping).
int NextEnabled(const Menu& menu, int from, int step) {
    const int n = static_cast<int>(menu.items.size());
    // Runs up to `n` steps, so the starting item is tried last and is found again when no other is
    // enabled. An empty menu skips the loop, and with it the division by zero.
    for (int k = 1; k <= n; ++k) {
        // The second modulo corrects negative remainders: from 0 with step -1 and 3 items, -1 % 3
        // is -1, and adding 3 gives 2. From -1 with step 1 the search begins at item 0.
        const int i = ((from + step * k) % n + n) % n;
        if (menu.items[i].Enabled()) {
            return i;
        }
    }
    return -1;
}

// The item whose "&" letter is `letter`; -1 for none.
int MnemonicItem(const Menu& menu, char letter) {
    for (int i = 0; i < static_cast<int>(menu.items.size()); ++i) {
        const std::string& text = menu.items[i].text;
        // Written as `k + 1 < size` so that an empty text does not wrap round below zero and a
        // final "&" is not read past.
        for (size_t k = 0; k + 1 < text.size(); ++k) {
            if (text[k] == '&' && text[k + 1] != '&' &&
                std::toupper(static_cast<unsigned char>(text[k + 1])) == letter) {
                return i;
            }
            // Steps over the second character of "&&", which stands for a plain ampersand. In
            // "A&&B" the B is therefore no mnemonic.
            if (text[k] == '&') {
                ++k;
            }
        }
    }
    return -1;
}

LRESULT CALLBACK PopupProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_ERASEBKGND:
            // Reports the background as erased; Paint fills it, which avoids a flash between the
            // two.
            return 1;
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(hwnd, &ps);
            Paint(hwnd, dc);
            EndPaint(hwnd, &ps);
            return 0;
        }
        case WM_MOUSEMOVE:
            SetHot(hwnd, ItemAt(hwnd, MousePoint(lParam)));
            return 0;
        case WM_LBUTTONDOWN:
        // A quick second press arrives as a double click and must act like the first.
        case WM_LBUTTONDBLCLK: {
            Window* w = FindRecord(hwnd);
            const POINT p = MousePoint(lParam);
            // With the mouse captured, presses anywhere are delivered here, so the bounds decide
            // whether this one is meant for the menu.
            if (w && p.x >= 0 && p.y >= 0 && p.x < w->Width() && p.y < w->Height()) {
                SetHot(hwnd, ItemAt(hwnd, p));
            } else {
                PressOutside(hwnd, p);
            }
            return 0;
        }
        case WM_LBUTTONUP: {
            // An item is chosen on release, not on press. The release that follows the click on a
            // title lies above the pop-up and finds no item, so the menu stays open.
            const int index = ItemAt(hwnd, MousePoint(lParam));
            if (index >= 0) {
                Choose(hwnd, index);
            }
            return 0;
        }
        case WM_DESTROY:
            if (PopupState* s = StateOf(hwnd)) {
                // Only the siblings changed by OpenPopup are in this list, so a control that had
                // the style before keeps it. Each handle is looked up because the control may be
                // gone by now.
                for (HWND h : s->clipped) {
                    if (Window* c = FindRecord(h)) {
                        c->style &= ~WS_CLIPSIBLINGS;
                    }
                }
                s->clipped.clear();
                // Released only if still held here, so that a capture taken by another window is
                // left alone.
                if (GetCapture() == hwnd) {
                    ReleaseCapture();
                }
            }
            return 0;
        default:
            return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
}

}  // namespace

bool IsPopupMenu(HWND hwnd) {
    return StateOf(hwnd) != nullptr;
}

HWND OpenPopupOf(HWND owner) {
    Window* w = FindRecord(owner);
    if (!w) {
        return nullptr;
    }
    for (HWND h : w->children) {
        if (PopupState* s = StateOf(h); s && s->owner == owner) {
            return h;
        }
    }
    return nullptr;
}

void RegisterPopupMenuClass() {
    WNDCLASSA wc{};
    wc.lpfnWndProc = PopupProc;
    wc.lpszClassName = kPopupClass;
    RegisterSystemClass(wc);
}

// Rows are stacked below the frame, bottom edge exclusive. With an item, a separator and an item,
// they span y 3 to 20, 20 to 29 and 29 to 46.
bool PopupItemRect(HWND popup, int index, RECT* rect) {
    Window* w = FindRecord(popup);
    PopupState* s = StateOf(popup);
    Menu* menu = s ? FindMenu(s->menu) : nullptr;
    if (!w || !menu || index < 0 || index >= static_cast<int>(menu->items.size())) {
        return false;
    }
    int top = kFrame;
    for (int i = 0; i < index; ++i) {
        top += ItemHeight(menu->items[i]);
    }
    *rect = RECT{kFrame, top, w->Width() - kFrame, top + ItemHeight(menu->items[index])};
    return true;
}

int PopupItemOf(HWND popup, UINT id) {
    PopupState* s = StateOf(popup);
    Menu* menu = s ? FindMenu(s->menu) : nullptr;
    if (!menu) {
        return -1;
    }
    for (int i = 0; i < static_cast<int>(menu->items.size()); ++i) {
        const MenuItem& item = menu->items[i];
        // Separators are skipped because their id of 0 could match, and pop-up items because they
        // send no command.
        if (!item.popup && !(item.flags & MF_SEPARATOR) && item.id == id) {
            return i;
        }
    }
    return -1;
}

void OpenPopup(HWND owner, int index) {
    Window* w = FindRecord(owner);
    Menu* bar = w ? FindMenu(w->menu) : nullptr;
    RECT title;
    if (!bar || index < 0 || index >= static_cast<int>(bar->items.size()) ||
        !bar->items[index].popup || !MenuBarItemRect(owner, index, &title)) {
        return;
    }
    // Must be read before the close. WM_INITMENU is sent once when the menu is entered, while
    // moving from title to title sends only WM_INITMENUPOPUP.
    const bool wasOpen = OpenPopupOf(owner) != nullptr;
    ClosePopup(owner);
    RegisterPopupMenuClass();
    const HMENU barMenu = w->menu;
    const HMENU sub = bar->items[index].popup;
    if (!wasOpen) {
        SendMessageA(owner, WM_INITMENU, reinterpret_cast<WPARAM>(barMenu), 0);
    }
    SendMessageA(owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(sub), MAKELPARAM(index, 0));
    // The handlers of the messages above may alter or destroy the menu or the window, so both are
    // looked up again. Measuring comes afterwards and thus takes in items they changed.
    Menu* menu = FindMenu(sub);
    if (!(w = FindRecord(owner)) || !menu) {
        return;
    }
    // Just below the title, inside the client area.
    const SIZE size = PopupSize(owner, *menu);
    // The title's rectangle is in frame coordinates; a child window is placed in client
    // coordinates.
    int x = title.left - w->nonClient.left;
    // Shifts the pop-up left to fit: in a client area 200 wide, a 120-pixel pop-up under a title
    // at 150 goes to 80. If it is wider than the client area it starts at 0, so the left ends of
    // the texts stay visible.
    x = std::max(0, std::min<int>(x, w->Width() - size.cx));
    HWND popup = CreateWindowExA(0, kPopupClass, "", WS_CHILD | WS_CLIPSIBLINGS, x, 0, size.cx,
                                 size.cy, owner, nullptr, nullptr, nullptr);
    Window* p = FindRecord(popup);
    if (!p) {
        return;
    }
    auto state = std::make_unique<PopupState>();
    state->owner = owner;
    state->menu = sub;
    state->barIndex = index;
    // The controls under the pop-up must not draw over it while it is open.
    for (HWND h : FindRecord(owner)->children) {
        Window* c = FindRecord(h);
        // Controls that already clip are not noted, or closing would strip a style they had
        // before.
        if (h != popup && c && !(c->style & WS_CLIPSIBLINGS) &&
            !IsEmpty(Intersect(c->frame, p->frame))) {
            c->style |= WS_CLIPSIBLINGS;
            state->clipped.push_back(h);
        }
    }
    // OpenPopupOf, painting and hit-testing all depend on this state, so it is attached before the
    // window is shown and captures the mouse.
    p->extension = std::move(state);
    SetWindowPos(popup, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    ShowWindow(popup, SW_SHOWNA);
    SetCapture(popup);
    SetOpenMenuBarItem(owner, index);
}

void ClosePopup(HWND owner) {
    HWND popup = OpenPopupOf(owner);
    if (popup) {
        // The window's WM_DESTROY handler restores the siblings and lets go of the mouse.
        DestroyWindow(popup);
    }
    // Also done when no pop-up was found, so the bar cannot keep a title marked as open.
    SetOpenMenuBarItem(owner, -1);
}

bool OpenPopupByLetter(HWND owner, char letter) {
    Menu* bar = FindMenu(GetMenu(owner));
    const int index = bar ? MnemonicItem(*bar, letter) : -1;
    if (index < 0 || !bar->items[index].popup || !bar->items[index].Enabled()) {
        return false;
    }
    OpenPopup(owner, index);
    // Asked for again because OpenPopup returns nothing and can give up, for instance when a
    // handler destroys the window.
    HWND popup = OpenPopupOf(owner);
    PopupState* s = StateOf(popup);
    if (Menu* menu = s ? FindMenu(s->menu) : nullptr) {
        // Opening by keyboard highlights the first enabled item, so that Enter can follow at once;
        // a mouse click on a title highlights nothing.
        SetHot(popup, NextEnabled(*menu, -1, 1));
    }
    return popup != nullptr;
}

// Returns true for any key while a pop-up is open, even one that does nothing, so false means only
// that there was no menu to take it.
bool PopupKey(HWND owner, WPARAM vk) {
    HWND popup = OpenPopupOf(owner);
    PopupState* s = StateOf(popup);
    Menu* menu = s ? FindMenu(s->menu) : nullptr;
    if (!menu) {
        return false;
    }
    switch (vk) {
        case VK_ESCAPE:
            ClosePopup(owner);
            break;
        case VK_UP:
        case VK_DOWN:
            SetHot(popup, NextEnabled(*menu, s->hot < 0 && vk == VK_DOWN ? -1 : s->hot,
                                      vk == VK_UP ? -1 : 1));
            break;
        case VK_RETURN:
            if (s->hot >= 0) {
                Choose(popup, s->hot);
            } else {
                ClosePopup(owner);
            }
            break;
        case VK_LEFT:
        case VK_RIGHT: {
            Menu* bar = FindMenu(GetMenu(owner));
            const int n = bar ? static_cast<int>(bar->items.size()) : 0;
            // Stops before `n`, so the current title is not tried: if no other pop-up is
            // available, this one stays open.
            for (int k = 1; k < n; ++k) {
                const int i = ((s->barIndex + (vk == VK_LEFT ? -k : k)) % n + n) % n;
                if (bar->items[i].popup && bar->items[i].Enabled()) {
                    OpenPopup(owner, i);
                    // Needed for more than speed: OpenPopup has destroyed the old window, and
                    // another round would read `barIndex` from its state.
                    break;
                }
            }
            break;
        }
        default:
            // The virtual key codes of letters and digits equal their capital characters, so they
            // can be compared with mnemonics directly.
            if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9')) {
                const int i = MnemonicItem(*menu, static_cast<char>(vk));
                if (i >= 0) {
                    Choose(popup, i);
                }
            }
            break;
    }
    return true;
}

}  // namespace hosted::user32
