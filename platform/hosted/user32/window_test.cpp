// Window creation and destruction, geometry, window data, focus, native windows and input.
#include <gtest/gtest.h>

#include "gdi32/device_context.h"
#include "gdi32/gdi_test_api.h"
#include "headless/headless.h"
#include "user32/hosted_user32.h"
#include "user32/user32_test_support.h"
#include "user32/window_manager.h"
#include "windows.h"

using namespace user32_test;

namespace {

// Drives the USER window functions against the headless backend and judges them by the message log
// that the registered window procedure fills. Tests register the class first, make windows from
// it, then read the log by window through Messages or by message through Only. The log is shared
// and also records creation, so tests clear it just before the step they measure. Posted messages
// and injected events are checked after Pump has delivered them.
std::vector<UINT> Messages(HWND hwnd) {
    std::vector<UINT> out;
    for (const Logged& l : Log()) {
        if (l.hwnd == hwnd) {
            out.push_back(l.message);
        }
    }
    return out;
}

}  // namespace

TEST(Window, CreationSendsItsMessagesInOrder) {
    RegisterLogging();
    HWND w = CreateWindowExA(0, "logging", "title", WS_OVERLAPPED | WS_VISIBLE, 5, 6, 70, 80,
                             nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(w);
    std::vector<UINT> got = Messages(w);
    // Stops the test before the indexing below can run past the end; further messages after these
    // five are allowed.
    ASSERT_GE(got.size(), 5u);
    EXPECT_EQ(got[0], static_cast<UINT>(WM_NCCREATE));
    EXPECT_EQ(got[1], static_cast<UINT>(WM_CREATE));
    EXPECT_EQ(got[2], static_cast<UINT>(WM_SIZE));
    EXPECT_EQ(got[3], static_cast<UINT>(WM_MOVE));
    EXPECT_EQ(got[4], static_cast<UINT>(WM_SHOWWINDOW));
    // The client size is the full 70 by 80 given at creation, so without insets nothing is taken
    // off for a frame.
    EXPECT_EQ(Only(WM_SIZE)[0].lParam, MAKELPARAM(70, 80));
    // Creating the window with WS_VISIBLE is enough to activate and focus it; nothing here calls
    // SetFocus.
    EXPECT_EQ(GetActiveWindow(), w);
    EXPECT_EQ(GetFocus(), w);
    char text[16];
    // The returned length leaves out the terminator: 5 for "title", which fills 6 bytes of the
    // buffer.
    EXPECT_EQ(GetWindowTextA(w, text, sizeof text), 5);
    EXPECT_STREQ(text, "title");
}

TEST(Window, CreateReturningMinusOneFailsAndDestroys) {
    // This procedure replaces the logging one, so it must log for itself or the counts below would
    // stay at zero.
    RegisterLogging([](HWND h, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
        Log().push_back(Logged{h, m, wp, lp});
        return m == WM_CREATE ? -1 : DefWindowProcA(h, m, wp, lp);
    });
    EXPECT_EQ(TopLevel(), nullptr);
    // The refused window has already passed WM_NCCREATE, so it still gets one full teardown.
    EXPECT_EQ(Only(WM_DESTROY).size(), 1u);
    EXPECT_EQ(Only(WM_NCDESTROY).size(), 1u);
    // A class cannot be unregistered while it has a window, so success here shows that nothing was
    // left behind.
    EXPECT_TRUE(UnregisterClassA("logging", nullptr));
}

TEST(Window, DestroyOrdersItsMessagesAndDiscardsWhatWasQueued) {
    RegisterLogging();
    HWND top = TopLevel(WS_VISIBLE);
    HWND child = Child(top, 1, 0, 0, 10, 10);
    HWND grandchild = Child(child, 2, 0, 0, 5, 5);
    HWND other = TopLevel();
    PostMessageA(top, WM_USER + 1, 0, 0);
    PostMessageA(grandchild, WM_USER + 2, 0, 0);
    // The control case: this message belongs to a window outside the destroyed tree and has to
    // survive.
    PostMessageA(other, WM_USER + 3, 0, 0);
    SetTimer(child, 7, 10, nullptr);
    Log().clear();
    ASSERT_TRUE(DestroyWindow(top));
    std::vector<HWND> destroyed;
    for (const Logged& l : Only(WM_DESTROY)) {
        destroyed.push_back(l.hwnd);
    }
    std::vector<HWND> ncDestroyed;
    for (const Logged& l : Only(WM_NCDESTROY)) {
        ncDestroyed.push_back(l.hwnd);
    }
    // WM_DESTROY runs from the parent down, while children still exist; WM_NCDESTROY runs from the
    // deepest window up. Comparing whole vectors also proves that each window got each message
    // once.
    EXPECT_EQ(destroyed, (std::vector<HWND>{top, child, grandchild}));
    EXPECT_EQ(ncDestroyed, (std::vector<HWND>{grandchild, child, top}));
    EXPECT_FALSE(IsWindow(top));
    EXPECT_FALSE(IsWindow(grandchild));
    // The remaining top-level window is not shown, so activation passes to no window.
    EXPECT_EQ(GetActiveWindow(), nullptr);
    // Only the other window's message is left; no timer fires for the destroyed child.
    Log().clear();
    // Simulated time moves when the queue is idle, so repeated pumps give a surviving 10 ms timer
    // many chances to show up in the log.
    for (int i = 0; i < 50; ++i) {
        Pump();
    }
    ASSERT_EQ(Log().size(), 1u);
    EXPECT_EQ(Log()[0].message, static_cast<UINT>(WM_USER + 3));
    // The handle is stale by now, and a second destroy reports failure.
    EXPECT_FALSE(DestroyWindow(top));
}

TEST(Window, CloseThroughDefWindowProcDestroys) {
    RegisterLogging();
    HWND w = TopLevel(WS_VISIBLE);
    // WM_CLOSE gets no special handling in the test; the default procedure answers it by
    // destroying the window.
    PostMessageA(w, WM_CLOSE, 0, 0);
    Pump();
    EXPECT_FALSE(IsWindow(w));
}

TEST(Window, DestroyFromInsideDestroyIsHarmless) {
    RegisterLogging([](HWND h, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
        Log().push_back(Logged{h, m, wp, lp});
        if (m == WM_DESTROY) {
            // Re-enters destruction for a window that is already being destroyed.
            DestroyWindow(h);
            // For the child this reaches the top window, whose own DestroyWindow call is still on
            // the stack.
            if (HWND parent = GetParent(h)) {
                DestroyWindow(parent);
            }
        }
        return DefWindowProcA(h, m, wp, lp);
    });
    HWND top = TopLevel();
    Child(top, 1, 0, 0, 5, 5);
    EXPECT_TRUE(DestroyWindow(top));
    // One per window: the nested calls neither repeat a teardown nor cut one short.
    EXPECT_EQ(Only(WM_NCDESTROY).size(), 2u);
}

TEST(Window, GeometryOfNestedWindows) {
    RegisterLogging();
    HWND top = TopLevel(WS_VISIBLE, 300, 200);  // at (10, 20)
    HWND child = Child(top, 5, 30, 40, 50, 60);
    RECT r;
    ASSERT_TRUE(GetClientRect(child, &r));
    EXPECT_EQ(r.right, 50);
    EXPECT_EQ(r.bottom, 60);
    ASSERT_TRUE(GetWindowRect(child, &r));
    // Screen position is the parent's origin plus the child's offset: 10 + 30 = 40 across and 20 +
    // 40 = 60 down.
    EXPECT_EQ(r.left, 40);
    EXPECT_EQ(r.top, 60);
    POINT p{45, 65};
    ScreenToClient(child, &p);
    // 45 - 40 and 65 - 60 both give 5; the reverse call below must restore 45.
    EXPECT_EQ(p.x, 5);
    EXPECT_EQ(p.y, 5);
    ClientToScreen(child, &p);
    EXPECT_EQ(p.x, 45);
    Log().clear();
    ASSERT_TRUE(MoveWindow(child, 0, 0, 20, 30, TRUE));
    // Position and size both change in one call, yet a single WM_SIZE carries the new size.
    ASSERT_EQ(Only(WM_SIZE).size(), 1u);
    EXPECT_EQ(Only(WM_SIZE)[0].lParam, MAKELPARAM(20, 30));
    ASSERT_TRUE(GetClientRect(GetDesktopWindow(), &r));
    EXPECT_EQ(r.right, GetSystemMetrics(SM_CXSCREEN));
    EXPECT_EQ(r.bottom, GetSystemMetrics(SM_CYSCREEN));
    EXPECT_EQ(GetDlgCtrlID(child), 5);
    EXPECT_EQ(GetParent(child), top);
}

TEST(Window, WindowLongsAndExtraBytes) {
    // Sixteen extra bytes per window hold the DWL_ slots used below.
    RegisterLogging(LoggingProc, 16);
    HWND w = TopLevel();
    // The setter returns the previous value, which is zero in a new window.
    EXPECT_EQ(SetWindowLongPtrA(w, GWL_USERDATA, 1234), 0);
    EXPECT_EQ(GetWindowLongPtrA(w, GWL_USERDATA), 1234);
    SetWindowLongPtrA(w, DWL_USER, -77);
    EXPECT_EQ(GetWindowLongPtrA(w, DWL_USER), -77);
    // Writing DWL_USER must not spill into the neighbouring result slot.
    EXPECT_EQ(GetWindowLongPtrA(w, DWL_MSGRESULT), 0);
    // Zero is also a legal stored value, so only the last error tells a bad index apart; clearing
    // it first rules out a leftover.
    SetLastError(0);
    // Index 16 is the first byte past the 16 extra bytes.
    EXPECT_EQ(GetWindowLongPtrA(w, 16), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_INDEX));
    EXPECT_EQ(GetWindowLongPtrA(w, GWL_WNDPROC), reinterpret_cast<LONG_PTR>(&LoggingProc));
    HWND child = Child(w, 9, 0, 0, 1, 1);
    EXPECT_TRUE(GetWindowLongPtrA(child, GWL_STYLE) & WS_CHILD);
    EXPECT_EQ(GetWindowLongPtrA(child, GWL_ID), 9);
}

TEST(Window, TextGoesThroughMessages) {
    RegisterLogging();
    HWND w = TopLevel();
    ASSERT_TRUE(SetWindowTextA(w, "hello world"));
    EXPECT_EQ(Only(WM_SETTEXT).size(), 1u);
    EXPECT_EQ(GetWindowTextLengthA(w), 11);
    char small[6];
    // Six bytes hold five characters and the terminator, so the text is cut to "hello" and the
    // count is that of the copied characters.
    EXPECT_EQ(GetWindowTextA(w, small, sizeof small), 5);
    EXPECT_STREQ(small, "hello");
}

TEST(Window, FocusMovesWithKillAndSetFocus) {
    RegisterLogging();
    HWND top = TopLevel(WS_VISIBLE);
    HWND a = Child(top, 1, 0, 0, 10, 10);
    HWND b = Child(top, 2, 10, 0, 10, 10);
    // Gives the focus a holder first, so that the next call has a window to take it from.
    SetFocus(a);
    Log().clear();
    EXPECT_EQ(SetFocus(b), a);
    // Exactly two messages: the loser is told first and gets the new holder in wParam, then the
    // winner gets the old one.
    ASSERT_EQ(Log().size(), 2u);
    EXPECT_EQ(Log()[0].hwnd, a);
    EXPECT_EQ(Log()[0].message, static_cast<UINT>(WM_KILLFOCUS));
    EXPECT_EQ(Log()[0].wParam, reinterpret_cast<WPARAM>(b));
    EXPECT_EQ(Log()[1].hwnd, b);
    EXPECT_EQ(Log()[1].message, static_cast<UINT>(WM_SETFOCUS));
    EXPECT_EQ(Log()[1].wParam, reinterpret_cast<WPARAM>(a));
    // EnableWindow returns whether the window was disabled before, not whether the call worked.
    EXPECT_TRUE(EnableWindow(b, FALSE) == FALSE);  // it was enabled
    // Disabling the focused window drops the focus altogether instead of passing it to the parent.
    EXPECT_EQ(GetFocus(), nullptr);
    EXPECT_FALSE(IsWindowEnabled(b));
    EXPECT_NE(EnableWindow(b, TRUE), FALSE);  // it was disabled
}

TEST(Window, TopLevelWindowsGetNativeWindowsWhileShown) {
    RegisterLogging();
    host::ScreenInfo screen = host::Current().Screen();
    // Topmost, popup and as large as the screen: the combination checked against the three native
    // flags below.
    HWND saver = CreateWindowExA(WS_EX_TOPMOST, "logging", "saver", WS_POPUP | WS_VISIBLE, 0, 0,
                                 screen.width, screen.height, nullptr, nullptr, nullptr, nullptr);
    uint32_t native = hosted::user32::NativeWindowOf(saver);
    ASSERT_NE(native, 0u);
    const headless::WindowRecord* record = headless::Current()->Window(native);
    ASSERT_TRUE(record);
    EXPECT_TRUE(record->flags & host::kWindowFullscreen);
    EXPECT_TRUE(record->flags & host::kWindowTopmost);
    EXPECT_TRUE(record->flags & host::kWindowBorderless);
    HWND hidden = TopLevel();
    EXPECT_EQ(hosted::user32::NativeWindowOf(hidden), 0u);
    // The native window comes with showing and goes with hiding, while the HWND itself stays valid
    // throughout.
    ShowWindow(hidden, SW_SHOW);
    EXPECT_NE(hosted::user32::NativeWindowOf(hidden), 0u);
    ShowWindow(hidden, SW_HIDE);
    EXPECT_EQ(hosted::user32::NativeWindowOf(hidden), 0u);
    DestroyWindow(saver);
    // The id was saved before destruction, so this looks up the old record and must find nothing.
    EXPECT_EQ(headless::Current()->Window(native), nullptr);
}

TEST(Window, ForeignWindowTakesAndFollowsTheNativeSize) {
    RegisterLogging();
    headless::Current()->AddForeignWindow(0x2a00005, 152, 112);
    // An id the backend does not know gives no window; the id registered above does.
    EXPECT_EQ(hosted::user32::CreateForeignWindow(0x1234), nullptr);
    HWND parent = hosted::user32::CreateForeignWindow(0x2a00005);
    ASSERT_TRUE(parent);
    RECT r;
    GetClientRect(parent, &r);
    EXPECT_EQ(r.right, 152);
    EXPECT_EQ(r.bottom, 112);
    HWND preview = Child(parent, 0, 0, 0, r.right, r.bottom);
    ASSERT_TRUE(preview);
    headless::Current()->SetForeignWindowSize(0x2a00005, 300, 200);
    // The test pumps before reading the size, since the HWND takes up the new native size during
    // message processing.
    Pump();
    GetClientRect(parent, &r);
    EXPECT_EQ(r.right, 300);
    EXPECT_EQ(r.bottom, 200);
}

TEST(Window, InputReachesTheWindowUnderThePointerAndTheFocus) {
    RegisterLogging();
    HWND top = TopLevel(WS_VISIBLE, 200, 100);
    HWND child = Child(top, 1, 50, 20, 40, 40);
    host::NativeId native = hosted::user32::NativeWindowOf(top);
    host::Event move;
    move.type = host::EventType::MouseMove;
    move.window = native;
    // Event coordinates are relative to the native window. (60, 30) falls in the child at (50,
    // 20), which sees it as (10, 10).
    move.x = 60;
    move.y = 30;
    headless::Current()->InjectEvent(move);
    // The same y with x = 5 lies left of the child, so the top window gets (5, 30).
    move.x = 5;
    headless::Current()->InjectEvent(move);
    Log().clear();
    Pump();
    auto moves = Only(WM_MOUSEMOVE);
    // Both moves arrive separately although they were queued together.
    ASSERT_EQ(moves.size(), 2u);
    EXPECT_EQ(moves[0].hwnd, child);
    EXPECT_EQ(moves[0].lParam, MAKELPARAM(10, 10));
    EXPECT_EQ(moves[1].hwnd, top);
    EXPECT_EQ(moves[1].lParam, MAKELPARAM(5, 30));

    // Key events name just the native window; the focus decides which HWND inside it receives
    // them.
    SetFocus(child);
    host::Event key;
    key.window = native;
    key.type = host::EventType::KeyDown;
    key.key = VK_SHIFT;
    headless::Current()->InjectEvent(key);
    key.key = 'A';
    headless::Current()->InjectEvent(key);
    // Shift is released between the two letters, so 'A' arrives as a capital and 'B' as "b".
    key.type = host::EventType::KeyUp;
    key.key = VK_SHIFT;
    headless::Current()->InjectEvent(key);
    key.type = host::EventType::KeyDown;
    key.key = 'B';
    headless::Current()->InjectEvent(key);
    Log().clear();
    Pump();
    auto chars = Only(WM_CHAR);
    ASSERT_EQ(chars.size(), 2u);
    EXPECT_EQ(chars[0].hwnd, child);
    EXPECT_EQ(chars[0].wParam, static_cast<WPARAM>('A'));
    EXPECT_EQ(chars[1].wParam, static_cast<WPARAM>('b'));
    // Shift, A and B each give a WM_KEYDOWN, but Shift gives no WM_CHAR, hence three against two.
    EXPECT_EQ(Only(WM_KEYDOWN).size(), 3u);

    host::Event close;
    close.type = host::EventType::Close;
    close.window = native;
    headless::Current()->InjectEvent(close);
    Pump();
    EXPECT_FALSE(IsWindow(top));
}

TEST(Window, NonClientInsetsShrinkTheClientAreaAndTakeTheirOwnInput) {
    RegisterLogging();
    HWND top = TopLevel(WS_VISIBLE, 100, 80);  // at (10, 20)
    Log().clear();
    // An 18-pixel strip at the top leaves 80 - 18 = 62 rows of client area, announced by WM_SIZE.
    hosted::user32::SetNonClientInsets(top, RECT{0, 18, 0, 0});
    ASSERT_EQ(Only(WM_SIZE).size(), 1u);
    EXPECT_EQ(Only(WM_SIZE)[0].lParam, MAKELPARAM(100, 62));
    RECT r;
    GetClientRect(top, &r);
    EXPECT_EQ(r.bottom, 62);
    GetWindowRect(top, &r);
    // The outer rectangle still runs from 20 to 100; the inset is taken from the inside.
    EXPECT_EQ(r.top, 20);
    EXPECT_EQ(r.bottom, 100);
    POINT p{0, 0};
    ClientToScreen(top, &p);
    // Client row 0 now lies at 20 + 18 = 38 on the screen.
    EXPECT_EQ(p.y, 38);
    Log().clear();
    Pump();
    ASSERT_EQ(Only(WM_NCPAINT).size(), 1u);
    // Client drawing starts below the inset; the frame DC reaches the inset.
    HDC frame = hosted::gdi32::GetFrameDC(top);
    RECT bar{0, 0, 100, 18};
    FillRect(frame, &bar, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    ReleaseDC(top, frame);
    HDC client = GetDC(top);
    // Client (0, 0) is frame row 18, the first row under the white bar, so it must still be black.
    EXPECT_EQ(GetPixel(client, 0, 0), RGB(0, 0, 0)) << "the client area kept its background";
    ReleaseDC(top, client);
    std::vector<uint32_t> pixels;
    int w, h;
    hosted::gdi32::WindowPixels(top, &pixels, &w, &h);
    // WindowPixels covers the client area alone, without the 18 inset rows.
    EXPECT_EQ(h, 62);
    host::NativeId native = hosted::user32::NativeWindowOf(top);
    // The native image includes the inset: row 5, column 5 at 100 pixels per row is inside the
    // white bar.
    EXPECT_EQ(headless::Current()->Window(native)->pixels[5 * 100 + 5], 0xFFFFFFu);
    // A click on the inset is a non-client click; below it, a client click.
    for (int y : {5, 25}) {
        host::Event down;
        down.type = host::EventType::MouseDown;
        down.window = native;
        down.button = 1;
        down.x = 5;
        down.y = y;
        headless::Current()->InjectEvent(down);
    }
    Log().clear();
    Pump();
    auto nc = Only(WM_NCLBUTTONDOWN);
    ASSERT_EQ(nc.size(), 1u);
    EXPECT_EQ(nc[0].wParam, static_cast<WPARAM>(HTCAPTION));
    // Non-client clicks carry screen coordinates: 10 + 5 = 15 and 20 + 5 = 25.
    EXPECT_EQ(nc[0].lParam, MAKELPARAM(15, 25));
    auto clicks = Only(WM_LBUTTONDOWN);
    ASSERT_EQ(clicks.size(), 1u);
    // Client clicks count from below the inset: 25 - 18 = 7.
    EXPECT_EQ(clicks[0].lParam, MAKELPARAM(5, 7));
}
