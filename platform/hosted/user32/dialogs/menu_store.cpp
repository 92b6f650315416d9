// The menu records, the menu resource text, LoadMenuA and DestroyMenu.
#include "user32/dialogs/menu_store.h"

#include <memory>
#include <unordered_map>

#include "hosted_reset.h"
#include "user32/dialogs/script_lexer.h"
#include "user32/dialogs/style_names.h"

namespace hosted::user32 {
namespace {

// Keeps menus as records in one table, keyed by the number that is handed out as the HMENU, and
// builds such records from resource text. LoadMenuA fetches the text and ParseMenu runs a
// recursive-descent parser over its tokens; each POPUP becomes a menu of its own, which its parent
// item names by handle. Handles are looked up on use and not given out again before a reset, so
// one whose menu was destroyed is simply not found.
constexpr uintptr_t kFirstMenuHandle = 0x30010;
constexpr size_t kMaxItems = 256;
constexpr int kMaxDepth = 8;

// Records are held by pointer, so a `Menu*` stays valid while other menus are added, until its own
// entry is erased.
struct MenuTable {
    std::unordered_map<uintptr_t, std::unique_ptr<Menu>> menus;
    uintptr_t next = kFirstMenuHandle;
};

MenuTable& TheMenus() {
    static auto* table = new MenuTable;  // never destroyed
    return *table;
}

void ResetMenus() {
    TheMenus() = MenuTable();
}

ResetRegistrar registrar(&ResetMenus);

void FreeMenu(HMENU handle, int depth) {
    Menu* menu = FindMenu(handle);
    if (!menu || depth > kMaxDepth) {
        return;
    }
    // The handles are gathered first because erasing the record destroys the items being read.
    // Erasing before the recursion also means a menu that is reached a second time is no longer
    // found, which ends the descent.
    std::vector<HMENU> popups;
    for (const MenuItem& item : menu->items) {
        if (item.popup) {
            popups.push_back(item.popup);
        }
    }
    TheMenus().menus.erase(reinterpret_cast<uintptr_t>(handle));
    for (HMENU popup : popups) {
        FreeMenu(popup, depth + 1);
    }
}

// An item with a pop-up is searched below and its own id is ignored. Separators are passed over,
// as their id of 0 would otherwise match a search for command 0.
bool HoldsCommand(HMENU handle, UINT id, int depth) {
    Menu* menu = FindMenu(handle);
    if (!menu || depth > kMaxDepth) {
        return false;
    }
    for (const MenuItem& item : menu->items) {
        if (item.popup ? HoldsCommand(item.popup, id, depth + 1)
                       : !(item.flags & MF_SEPARATOR) && item.id == id) {
            return true;
        }
    }
    return false;
}

// Each reading method returns false at the first error, and its callers pass that straight up to
// Parse, which discards what was built.
class MenuParser {
public:
    MenuParser(const char* text, size_t size) : lex_(text, size) {}
    HMENU Parse();
    const std::string& Error() const { return error_; }

private:
    // Keeps the first message only, and returns false so that a caller can write `return
    // Fail(...)`. The line named is that of the next unread token.
    bool Fail(const std::string& what) {
        if (error_.empty()) {
            error_ = "line " + std::to_string(lex_.Peek().line) + ": " + what;
        }
        return false;
    }
    bool Block(Menu* menu, int depth);
    bool Items(Menu* menu, int depth, bool untilEnd);
    bool Item(Menu* menu, int depth);
    bool Options(MenuItem* item);

    ScriptLexer lex_;
    std::string error_;
    std::vector<HMENU> made_;  // freed again when the text turns out malformed
};

HMENU MenuParser::Parse() {
    HMENU root = NewMenu();
    made_.push_back(root);
    lex_.TakeKeyword("MENU");
    bool ok = (lex_.Peek().kind == TokenKind::Open ||
               (lex_.Peek().kind == TokenKind::Name && SameName(lex_.Peek().text, "BEGIN")))
                  ? Block(FindMenu(root), 0)
                  : Items(FindMenu(root), 0, false);
    // Anything left after the menu is an error, for example a second END after the outer block.
    if (ok && lex_.Peek().kind != TokenKind::End) {
        ok = Fail("unexpected '" + lex_.Peek().text + "'");
    }
    if (!ok) {
        // The list names each menu made by this parse, pop-ups included, so no walk through a
        // half-built tree is needed.
        for (HMENU m : made_) {
            TheMenus().menus.erase(reinterpret_cast<uintptr_t>(m));
        }
        return nullptr;
    }
    return root;
}

// BEGIN items END, or { items }.
bool MenuParser::Block(Menu* menu, int depth) {
    // The top menu has depth 0 and each POPUP adds one: eight nested pop-ups are read, a ninth is
    // refused.
    if (depth > kMaxDepth) {
        return Fail("menus nested too deeply");
    }
    const bool braces = lex_.Take(TokenKind::Open);
    if (!braces && !lex_.TakeKeyword("BEGIN")) {
        return Fail("expected BEGIN");
    }
    if (!Items(menu, depth, true)) {
        return false;
    }
    // The opening token decides the closing one, so a block begun with { cannot finish with END.
    if (braces ? lex_.Take(TokenKind::Close) : lex_.TakeKeyword("END")) {
        return true;
    }
    return Fail(braces ? "expected MENUITEM, POPUP or '}'" : "expected MENUITEM, POPUP or END");
}

bool MenuParser::Items(Menu* menu, int depth, bool untilEnd) {
    for (;;) {
        const Token& t = lex_.Peek();
        if (t.kind == TokenKind::Name &&
            (SameName(t.text, "MENUITEM") || SameName(t.text, "POPUP"))) {
            if (!Item(menu, depth)) {
                return false;
            }
            continue;
        }
        // Inside a block any other token just ends the list, and Block judges whether it is the
        // right closer. Without a block only the end of the text will do.
        if (!untilEnd && t.kind != TokenKind::End) {
            return Fail("expected MENUITEM or POPUP");
        }
        return true;
    }
}

bool MenuParser::Options(MenuItem* item) {
    while (lex_.Take(TokenKind::Comma)) {
        Token t = lex_.Next();
        if (t.kind != TokenKind::Name) {
            return Fail("expected a menu item option");
        }
        if (SameName(t.text, "GRAYED")) {
            item->flags |= MF_GRAYED;
        } else if (SameName(t.text, "INACTIVE")) {
            item->flags |= MF_DISABLED;
        } else if (!SameName(t.text, "CHECKED") && !SameName(t.text, "HELP") &&
                   !SameName(t.text, "MENUBREAK") && !SameName(t.text, "MENUBARBREAK")) {
            return Fail("unknown menu item option '" + t.text + "'");
        }
    }
    return true;
}

bool MenuParser::Item(Menu* menu, int depth) {
    // The limit holds for each menu separately, not for the whole tree.
    if (menu->items.size() >= kMaxItems) {
        return Fail("too many menu items");
    }
    // Items has already peeked at this token, so it is either MENUITEM or POPUP.
    const bool popup = SameName(lex_.Next().text, "POPUP");
    MenuItem item;
    if (!popup && lex_.TakeKeyword("SEPARATOR")) {
        item.flags = MF_SEPARATOR;
        menu->items.push_back(item);
        return true;
    }
    Token text = lex_.Next();
    if (text.kind != TokenKind::String) {
        return Fail("a menu item's text is a \"string\"");
    }
    item.text = text.text;
    if (popup) {
        if (!Options(&item)) {
            return false;
        }
        item.flags |= MF_POPUP;
        item.popup = NewMenu();
        made_.push_back(item.popup);
        HMENU sub = item.popup;
        menu->items.push_back(item);
        // `menu` stays valid: records live in the table, not in the items vector.
        return Block(FindMenu(sub), depth + 1);
    }
    if (!lex_.Take(TokenKind::Comma)) {
        return Fail("expected ',' and the item's command id");
    }
    Token id = lex_.Next();
    // A number token brings its value along; a name must be known to LookupStyleName, which then
    // fills in `value`. The range fits the low word of WM_COMMAND's wParam: 65535 passes, 70000
    // does not.
    int64_t value = id.number;
    if (!(id.kind == TokenKind::Number ||
          (id.kind == TokenKind::Name && LookupStyleName(id.text, &value))) ||
        value < 0 || value > 0xFFFF) {
        return Fail("a menu item's id is a number from 0 to 65535");
    }
    item.id = static_cast<UINT>(value);
    if (!Options(&item)) {
        return false;
    }
    menu->items.push_back(item);
    return true;
}

}  // namespace

Menu* FindMenu(HMENU handle) {
    auto& menus = TheMenus().menus;
    auto it = menus.find(reinterpret_cast<uintptr_t>(handle));
    return it == menus.end() ? nullptr : it->second.get();
}

HMENU NewMenu() {
    MenuTable& table = TheMenus();
    uintptr_t key = table.next;
    // Handles run 0x30010, 0x30012, 0x30014 and so on; destroying a menu does not give its number
    // back.
    table.next += 2;
    table.menus.emplace(key, std::make_unique<Menu>());
    return reinterpret_cast<HMENU>(key);
}

HMENU ParseMenu(const char* text, size_t size, std::string* error) {
    MenuParser parser(text, size);
    HMENU menu = parser.Parse();
    if (!menu && error) {
        *error = parser.Error();
    }
    return menu;
}

// Looks only inside pop-ups, so a plain command that sits on the bar itself gives -1. With several
// matches the leftmost wins.
int PopupIndexOf(HMENU handle, UINT id) {
    Menu* menu = FindMenu(handle);
    if (!menu) {
        return -1;
    }
    for (size_t i = 0; i < menu->items.size(); ++i) {
        if (menu->items[i].popup && HoldsCommand(menu->items[i].popup, id, 0)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

}  // namespace hosted::user32

using namespace hosted::user32;

HMENU WINAPI LoadMenuA(HINSTANCE instance, LPCSTR name) {
    HRSRC res = FindResourceA(instance, name, RT_MENU);
    HGLOBAL loaded = res ? LoadResource(instance, res) : nullptr;
    const char* text = static_cast<const char*>(LockResource(loaded));
    if (!text) {
        return nullptr;  // FindResourceA set the error
    }
    // The resource size bounds the text, so it needs no terminating zero. Each call makes new
    // records, which the caller frees with DestroyMenu.
    HMENU menu = ParseMenu(text, SizeofResource(instance, res));
    if (!menu) {
        SetLastError(ERROR_INVALID_PARAMETER);
    }
    return menu;
}

BOOL WINAPI DestroyMenu(HMENU menu) {
    if (!FindMenu(menu)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    FreeMenu(menu, 0);
    return TRUE;
}
