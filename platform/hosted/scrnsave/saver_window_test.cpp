// The framework's windows and entry, with a fake saver: closing on input, the stand-in and
// wrapped previews, frame counts with a screenshot, and the password and settings requests.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "headless/headless.h"
#include "kernel32/resources.h"
#include "scrnsave.h"
#include "scrnsave/run_screen_saver.h"
#include "scrnsave/saver_session.h"
#include "scrnsave/saver_window.h"
#include "testing/temp_dir.h"
#include "user32/hosted_user32.h"

namespace {

// What the fake saver saw; it draws nothing. With `frameTimer` it reports a frame on each
// tick of a 50 ms timer, as a saver's frame loop would.
struct FakeSaver {
    // Messages in order of arrival. The list is cleared by SetUp alone, so in a test that loops
    // over cases it holds those of the earlier cases too.
    std::vector<UINT> messages;
    bool frameTimer = false;
    bool dialogClassesRegistered = false;
    // The comparison yields 0 or 1, so the sum is how often the message reached the saver.
    int Count(UINT msg) const {
        int n = 0;
        for (UINT m : messages)
            n += m == msg;
        return n;
    }
};
// Global because ScreenSaverProc is a free function that gets no pointer to a test's own state.
FakeSaver fake;

}  // namespace

// Stands in for the saver that SaverWindowProc calls after its own handling. Each message is
// recorded first and then handed to DefScreenSaverProc, which the tests depend on: that is where
// WM_CLOSE destroys the window and WM_DESTROY posts the quit message.
LRESULT WINAPI ScreenSaverProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    fake.messages.push_back(msg);
    // The flag is read at creation, so a test must set it before the window exists.
    if (msg == WM_CREATE && fake.frameTimer)
        SetTimer(hwnd, 1, 50, nullptr);
    // Each tick counts as one finished frame, which is how a run with --frames gets to its end.
    if (msg == WM_TIMER)
        ScreenSaverFrameDone(hwnd);
    return DefScreenSaverProc(hwnd, msg, wParam, lParam);
}

// FALSE means that no dialog message was handled here.
BOOL WINAPI ScreenSaverConfigureDialog(HWND, UINT, WPARAM, LPARAM) {
    return FALSE;
}

// Leaves a mark, so that a test can tell that the settings path came through here even though no
// dialog opens.
BOOL WINAPI RegisterDialogClasses(HANDLE) {
    fake.dialogClassesRegistered = true;
    return TRUE;
}

namespace scrnsave {
namespace {

class SaverWindowTest : public testing::Test {
protected:
    // A fresh fake drops messages and flags of the test before. The string resource is what
    // SaverName finds first, so window titles are "Halvane" and not the name of the test program.
    void SetUp() override {
        fake = FakeSaver();
        hosted::TestResources().AddString(IDS_DESCRIPTION, "Halvane").Install();
    }

    // Starts a session as the entry would and registers the class.
    void Begin(const CommandLine& line) {
        // hMainInstance has to be set before the class is registered, because the class and its
        // windows are created for that instance. Calling this again within one test is fine:
        // RegisterSaverClass takes an already existing class as success. A failed ASSERT leaves
        // only this helper, not the test that called it.
        SaverSession::Current().Begin(line);
        hMainInstance = GetModuleHandleA(nullptr);
        ASSERT_TRUE(RegisterSaverClass());
    }

    // Empties the queue of one window without waiting, so that what is found there afterwards
    // comes from the test's own input.
    static void DispatchWaiting(HWND hwnd) {
        MSG msg;
        while (PeekMessageA(&msg, hwnd, 0, 0, PM_REMOVE)) {
            DispatchMessageA(&msg);
        }
    }

    // Looks for WM_CLOSE alone and leaves it in the queue, so a later RunMessageLoop still
    // dispatches it. This works because SaverWindowProc posts the close request instead of sending
    // it; a sent one would have destroyed the window already.
    static bool CloseQueued(HWND hwnd) {
        MSG msg;
        return PeekMessageA(&msg, hwnd, WM_CLOSE, WM_CLOSE, PM_NOREMOVE) != 0;
    }

    // Goes from the window handle to the host's id and from there to the headless host's record,
    // which shows what the host was really asked to create.
    static const headless::WindowRecord* NativeRecord(HWND hwnd) {
        return headless::Current()->Window(hosted::user32::NativeWindowOf(hwnd));
    }
};

// Sets only the mode and --window; the other options keep their defaults, so --size, for instance,
// counts as not given.
CommandLine Line(SaverMode mode, bool window = false) {
    CommandLine line;
    line.mode = mode;
    line.window = window;
    return line;
}

// Feeds each case's input straight to the window procedure and then checks whether a close request
// was posted.
TEST_F(SaverWindowTest, InputClosesTheSaverByTheRules) {
    struct Input {
        UINT msg;
        int x = 0;
        int y = 0;
    };
    struct Case {
        const char* name;
        bool window;  // --window: an ordinary window
        std::vector<Input> inputs;
        bool closes;
    };
    // The motion cases pin down both the threshold and its reference point. From 500,500 a move to
    // 504,496 is 4 away on each axis and keeps the saver open, while 505 is 5 away and closes it.
    // The step from 504,496 to 497,503 is 7 on each axis but only 3 from the first position, so
    // distance is measured from the first motion and not from the previous one. With --window only
    // the key closes; buttons and large moves do not.
    const Case cases[] = {
        {"key", false, {{WM_KEYDOWN}}, true},
        {"system key", false, {{WM_SYSKEYDOWN}}, true},
        {"key released only", false, {{WM_KEYUP}}, false},
        {"left button", false, {{WM_LBUTTONDOWN}}, true},
        {"right button", false, {{WM_RBUTTONDOWN}}, true},
        {"middle button", false, {{WM_MBUTTONDOWN}}, true},
        {"first motion only sets the reference", false, {{WM_MOUSEMOVE, 900, 10}}, false},
        {"small moves",
         false,
         {{WM_MOUSEMOVE, 500, 500}, {WM_MOUSEMOVE, 504, 496}, {WM_MOUSEMOVE, 497, 503}},
         false},
        {"move beyond the threshold",
         false,
         {{WM_MOUSEMOVE, 500, 500}, {WM_MOUSEMOVE, 505, 500}},
         true},
        {"vertical move beyond the threshold",
         false,
         {{WM_MOUSEMOVE, 100, 100}, {WM_MOUSEMOVE, 100, 94}},
         true},
        {"window: key", true, {{WM_KEYDOWN}}, true},
        {"window: button", true, {{WM_LBUTTONDOWN}}, false},
        {"window: large move", true, {{WM_MOUSEMOVE, 0, 0}, {WM_MOUSEMOVE, 300, 300}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        headless::Install();
        // Every case needs a new session: the input watch remembers a pointer position, and a
        // session acts on closing input only once.
        Begin(Line(SaverMode::Run, c.window));
        HWND hwnd = CreateScreenWindow(Line(SaverMode::Run, c.window));
        ASSERT_NE(hwnd, nullptr);
        DispatchWaiting(hwnd);  // creation's own messages (painting)
        for (const Input& input : c.inputs) {
            // SendMessageA returns after the procedure has run, so a close request is already
            // queued when the check below looks. Key cases carry the position 0,0, which has no
            // meaning for them.
            SendMessageA(hwnd, input.msg, 0, MAKELPARAM(input.x, input.y));
        }
        EXPECT_EQ(CloseQueued(hwnd), c.closes);
        // Destroying the window resets hMainWindow in WM_NCDESTROY. The next case needs that, as
        // SaverWindowProc adopts a new window only while hMainWindow is null.
        DestroyWindow(hwnd);
    }
}

TEST_F(SaverWindowTest, AWindowedRunPlaysTheScreen) {
    // The display is deliberately larger than the default window of 1024 x 768, so a desktop still
    // reporting 1920 x 1080 would fail the checks.
    headless::Install(host::ScreenInfo{1920, 1080, host::DisplayProfile::TrueColor});
    Begin(Line(SaverMode::Run, true));
    HWND hwnd = CreateScreenWindow(Line(SaverMode::Run, true));
    ASSERT_NE(hwnd, nullptr);
    RECT client{};
    RECT desktop{};
    GetClientRect(hwnd, &client);
    GetClientRect(GetDesktopWindow(), &desktop);
    // The saver compares its window with the desktop to tell the screen from a preview.
    EXPECT_EQ(client.right, 1024);
    EXPECT_EQ(client.bottom, 768);
    EXPECT_EQ(desktop.right, client.right);
    EXPECT_EQ(desktop.bottom, client.bottom);
    // The metric has to follow the size set for the window too, since a saver may ask for it
    // instead of the desktop's rectangle.
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1024);
    DestroyWindow(hwnd);
}

TEST_F(SaverWindowTest, FullScreenRunEndsOnRealInputAndPassesEveryMessageOn) {
    // No options are given, so the window takes the branch that covers the whole display.
    Begin(Line(SaverMode::Run));
    HWND hwnd = CreateScreenWindow(Line(SaverMode::Run));
    ASSERT_NE(hwnd, nullptr);
    EXPECT_EQ(hMainWindow, hwnd);
    EXPECT_FALSE(fChildPreview);
    char className[64] = {};
    GetClassNameA(hwnd, className, sizeof className);
    EXPECT_STREQ(className, kSaverClass);
    RECT rect{};
    GetWindowRect(hwnd, &rect);
    EXPECT_EQ(rect.left, 0);
    EXPECT_EQ(rect.top, 0);
    EXPECT_EQ(rect.right, GetSystemMetrics(SM_CXSCREEN));
    EXPECT_EQ(rect.bottom, GetSystemMetrics(SM_CYSCREEN));
    EXPECT_NE(GetWindowLongA(hwnd, GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
    // DefScreenSaverProc answers the request to start a saver with 0 itself, and the window stays
    // as it was.
    EXPECT_EQ(SendMessageA(hwnd, WM_SYSCOMMAND, SC_SCREENSAVE, 0), 0);
    EXPECT_TRUE(IsWindow(hwnd));

    // These events take the whole way through the host and the message queue. The first motion at
    // 200,200 only sets the reference; the second is 60 to the right and asks for the close.
    headless::HeadlessBackend* screen = headless::Current();
    host::Event move;
    move.type = host::EventType::MouseMove;
    move.window = hosted::user32::NativeWindowOf(hwnd);
    move.x = 200;
    move.y = 200;
    screen->InjectEvent(move);
    move.x = 260;
    screen->InjectEvent(move);
    // Dispatching WM_CLOSE destroys the window and so clears hMainWindow. The loop ends on that
    // condition, with the code still at its initial 0.
    EXPECT_EQ(RunMessageLoop(), 0);
    EXPECT_EQ(hMainWindow, nullptr);
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_EQ(fake.Count(WM_CREATE), 1);
    // Two, because the motion that ends the run is passed on to the saver like any other.
    EXPECT_EQ(fake.Count(WM_MOUSEMOVE), 2);
    EXPECT_EQ(fake.Count(WM_CLOSE), 1);
    EXPECT_EQ(fake.Count(WM_DESTROY), 1);
}

TEST_F(SaverWindowTest, OnSeveralMonitorsARunCoversOneOfThemOrSpansThemAll) {
    host::ScreenInfo screen{3200, 1200, host::DisplayProfile::TrueColor};
    // The monitors differ in size and the second starts 120 lower, so a mixed-up origin or size
    // shows. Monitor 1 must give the right edge 1920 + 1280 = 3200 and the bottom edge 120 + 1024
    // = 1144.
    screen.monitors = {{0, 0, 1920, 1200}, {1920, 120, 1280, 1024}};
    headless::Current()->SetScreen(screen);
    struct Case {
        int monitor;
        bool span;
        RECT window;
        int desktopWidth, desktopHeight;  // what the saver compares its window with
    };
    const Case cases[] = {
        {1, false, {1920, 120, 3200, 1144}, 1280, 1024},
        {0, false, {0, 0, 1920, 1200}, 1920, 1200},
        {1, true, {0, 0, 3200, 1200}, 3200, 1200},   // --span wins
        {5, false, {0, 0, 3200, 1200}, 3200, 1200},  // no such monitor: all of them
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.monitor << (c.span ? " span" : ""));
        CommandLine line = Line(SaverMode::Run);
        line.monitor = c.monitor;
        line.span = c.span;
        Begin(line);
        // Undoes the desktop size that the case before has set. A window across all monitors takes
        // its size from GetSystemMetrics and sets none itself, so without this the third case
        // would get the 1920 x 1200 of the second.
        hosted::user32::SetDesktopSize(0, 0);
        HWND hwnd = CreateScreenWindow(line);
        ASSERT_NE(hwnd, nullptr);
        RECT rect{};
        GetWindowRect(hwnd, &rect);
        EXPECT_EQ(rect.left, c.window.left);
        EXPECT_EQ(rect.top, c.window.top);
        EXPECT_EQ(rect.right, c.window.right);
        EXPECT_EQ(rect.bottom, c.window.bottom);
        RECT desktop{};
        GetClientRect(GetDesktopWindow(), &desktop);
        EXPECT_EQ(desktop.right, c.desktopWidth);
        EXPECT_EQ(desktop.bottom, c.desktopHeight);
        // Covering one monitor counts as covering the screen: input ends the saver and the pointer
        // is hidden.
        EXPECT_TRUE(SaverSession::Current().CoversScreen());
        DestroyWindow(hwnd);
    }
}

TEST_F(SaverWindowTest, WindowedRunIsAnOrdinaryWindow) {
    CommandLine line = Line(SaverMode::Run, true);
    Begin(line);
    HWND hwnd = CreateScreenWindow(line);
    ASSERT_NE(hwnd, nullptr);
    RECT client{};
    GetClientRect(hwnd, &client);
    EXPECT_EQ(client.right, 1024);
    EXPECT_EQ(client.bottom, 768);
    // The opposite of the full-screen run: not topmost, and since the session does not cover the
    // screen, DefScreenSaverProc leaves the pointer visible.
    EXPECT_EQ(GetWindowLongA(hwnd, GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
    EXPECT_FALSE(SaverSession::Current().CoversScreen());
    DestroyWindow(hwnd);
}

TEST_F(SaverWindowTest, PreviewWithoutAParentOpensTheStandIn) {
    Begin(Line(SaverMode::Preview));
    HWND hwnd = CreatePreviewWindow(0);
    ASSERT_NE(hwnd, nullptr);
    EXPECT_TRUE(fChildPreview);
    // The saver window is itself the top-level window here, with no wrapper around it.
    EXPECT_EQ(GetParent(hwnd), nullptr);
    RECT client{};
    GetClientRect(hwnd, &client);
    EXPECT_EQ(client.right, kStandInWidth);
    EXPECT_EQ(client.bottom, kStandInHeight);
    const headless::WindowRecord* native = NativeRecord(hwnd);
    ASSERT_NE(native, nullptr);
    EXPECT_EQ(native->title, "Halvane");
    EXPECT_EQ(native->width, 152);
    EXPECT_EQ(native->height, 112);
    // A preview is not closed by input.
    SendMessageA(hwnd, WM_KEYDOWN, VK_SPACE, 0);
    // SaverWindowProc checks fChildPreview first, so the key never gets to the session's input
    // watch.
    EXPECT_FALSE(CloseQueued(hwnd));
    DestroyWindow(hwnd);
}

TEST_F(SaverWindowTest, AWindowThatIsNotThereEndsTheRunWithAMessage) {
    struct Case {
        std::vector<const char*> args;
        int code;
        const char* message;
    };
    // Code 1 stands for a well-formed handle that cannot be used, code 2 for an argument that is
    // no handle at all. 57005 is 0xdead in decimal, so both spellings must lead to the same
    // message with the handle in hexadecimal.
    const Case cases[] = {
        {{"p", "0xdead"}, 1, "cannot draw into window 0xdead"},
        {{"/p:57005"}, 1, "cannot draw into window 0xdead"},
        {{"--window-id", "0xdead"}, 1, "cannot draw into window 0xdead"},
        {{"--root"}, 1, "cannot draw on the root window"},  // the headless host has none
        {{"p", "zzz"}, 2, "not a window handle: \"zzz\""},
        {{"/p:zz"}, 2, "not a window handle: \"zz\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0]);
        // The frame count is there so that the run is not turned down for lacking one before it
        // gets to the window.
        std::vector<const char*> argv = {"Velmora_IV", "--headless", "--frames", "5"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        testing::internal::CaptureStderr();
        EXPECT_EQ(RunScreenSaver(static_cast<int>(argv.size()), argv.data()), c.code);
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find(c.message), std::string::npos) << err;
        // The first line break must be the last character, which allows exactly one line.
        EXPECT_EQ(err.find('\n'), err.size() - 1) << "one line";
        EXPECT_TRUE(headless::Current()->Windows().empty()) << "no stand-in window";
    }
}

TEST_F(SaverWindowTest, HeadlessRunsNeedAFrameCount) {
    // Both modes that show a saver are refused with the usage code when nothing would limit the
    // run.
    for (const char* mode : {"s", "p"}) {
        SCOPED_TRACE(mode);
        const char* argv[] = {"Velmora_IV", "--headless", mode};
        testing::internal::CaptureStderr();
        EXPECT_EQ(RunScreenSaver(3, argv), 2);
        EXPECT_NE(testing::internal::GetCapturedStderr().find("--headless needs --frames"),
                  std::string::npos);
    }
}

TEST_F(SaverWindowTest, PreviewDrawsIntoAForeignWindowAndFollowsItsSize) {
    headless::HeadlessBackend* screen = headless::Current();
    // The foreign window must be known to the host before the preview is created, otherwise
    // creation fails.
    screen->AddForeignWindow(0x2a00005, 320, 240);
    Begin(Line(SaverMode::Preview));
    HWND hwnd = CreatePreviewWindow(0x2a00005);
    ASSERT_NE(hwnd, nullptr);
    EXPECT_TRUE(fChildPreview);
    HWND parent = GetParent(hwnd);
    ASSERT_NE(parent, nullptr);
    const headless::WindowRecord* native = NativeRecord(parent);
    ASSERT_NE(native, nullptr);
    // The wrapper, not the saver window, is tied to the foreign handle; the saver window is its
    // child and fills it.
    EXPECT_EQ(native->foreignHandle, 0x2a00005u);
    RECT client{};
    GetClientRect(hwnd, &client);
    EXPECT_EQ(client.right, 320);
    EXPECT_EQ(client.bottom, 240);

    screen->SetForeignWindowSize(0x2a00005, 400, 300);
    MSG msg;
    // Asking only for the saver window's messages, as a saver's frame loop does, must be enough
    // for the new size to get through to the child.
    while (PeekMessageA(&msg, hwnd, 0, 0, PM_REMOVE))
        DispatchMessageA(&msg);
    GetClientRect(hwnd, &client);
    EXPECT_EQ(client.right, 400);
    EXPECT_EQ(client.bottom, 300);

    // The run ends with the saver window; the wrapper goes, the foreign window stays.
    PostMessageA(hwnd, WM_CLOSE, 0, 0);
    // The loop also releases the wrapper after the saver window is gone, which the next two checks
    // rely on.
    EXPECT_EQ(RunMessageLoop(), 0);
    EXPECT_FALSE(IsWindow(parent));
    EXPECT_TRUE(screen->Windows().empty());
}

TEST_F(SaverWindowTest, APreviewEndsWhenItsForeignWindowGoes) {
    headless::HeadlessBackend* screen = headless::Current();
    screen->AddForeignWindow(0x2a00007, 320, 240);
    Begin(Line(SaverMode::Preview));
    HWND hwnd = CreatePreviewWindow(0x2a00007);
    ASSERT_NE(hwnd, nullptr);
    HWND parent = GetParent(hwnd);
    ASSERT_NE(parent, nullptr);
    // The host reports the other program's window as gone.
    host::Event gone;
    gone.type = host::EventType::Close;
    // The event names the wrapper, as that is the window the host knows; the saver window has to
    // go along with it as its child.
    gone.window = hosted::user32::NativeWindowOf(parent);
    screen->InjectEvent(gone);
    MSG msg;
    PeekMessageA(&msg, hwnd, 0, 0, PM_NOREMOVE);  // takes the host's events
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_FALSE(IsWindow(parent));
    // hMainWindow is already null, so the loop takes no message at all and returns its initial 0.
    EXPECT_EQ(RunMessageLoop(), 0);  // the quit message of the destroyed saver window
}

// A daemon's SIGTERM reaches the program as the session's quit request: the saver window in
// the daemon's window is asked to close (its frame loop takes only its own messages), and the
// daemon's window stays.
TEST_F(SaverWindowTest, TheSessionsQuitClosesTheSaverInAForeignWindow) {
    headless::HeadlessBackend* screen = headless::Current();
    screen->AddForeignWindow(0x2a00009, 320, 240);
    Begin(Line(SaverMode::Embedded));
    HWND hwnd = CreateEmbeddedWindow(0x2a00009);
    ASSERT_NE(hwnd, nullptr);
    host::Event quit;
    quit.type = host::EventType::Quit;
    // The quit event names no window, so the request has to find its own way to the saver window.
    screen->InjectEvent(quit);
    MSG msg;
    PeekMessageA(&msg, hwnd, 0, 0, PM_NOREMOVE);  // takes the host's events
    EXPECT_TRUE(CloseQueued(hwnd));
    EXPECT_EQ(RunMessageLoop(), 0);
    EXPECT_FALSE(IsWindow(hwnd));
    // One, although the request was looked at before: CloseQueued did not remove it, and the loop
    // dispatched that same message.
    EXPECT_EQ(fake.Count(WM_CLOSE), 1);
    EXPECT_TRUE(screen->Windows().empty());
}

TEST_F(SaverWindowTest, HeadlessRunStopsAfterItsFramesWithAScreenshot) {
    fixtures::TempDir temp;
    std::string shot = temp.File("shot.png");
    // Without the timer no frame would be reported, and the run would not reach its count of 3.
    fake.frameTimer = true;
    const char* argv[] = {"Velmora_IV",   "--headless", "--frames", "3",
                          "--screenshot", shot.c_str(), "--size",   "320x200",
                          "--seed",       "1234",       "s"};
    testing::internal::CaptureStdout();
    EXPECT_EQ(RunScreenSaver(static_cast<int>(std::size(argv)), argv), 0);
    std::string out = testing::internal::GetCapturedStdout();
    ASSERT_NE(out.find(shot), std::string::npos);
    // The second search starts one character after the first match. The screenshot is requested
    // after the last frame and again in WM_DESTROY, so this also checks that it is taken only once
    // per run.
    EXPECT_EQ(out.find(shot, out.find(shot) + 1), std::string::npos) << "named once: " << out;
    // The third frame asks for the close, and no further tick may reach the saver after it.
    EXPECT_EQ(fake.Count(WM_TIMER), 3);
    EXPECT_EQ(SaverSession::Current().Frames(), 3);
    unsigned seed = 0;
    // The session's values can still be read after the run has returned.
    EXPECT_TRUE(ScreenSaverSeed(&seed));
    EXPECT_EQ(seed, 1234u);
    std::vector<uint8_t> png = fixtures::ReadFileBytes(shot);
    ASSERT_GT(png.size(), 24u);
    // A PNG file has these letters at bytes 1 to 3, after one leading byte.
    EXPECT_EQ(std::string(png.begin() + 1, png.begin() + 4), "PNG");
    // The picture has the headless screen's size (width and height at bytes 16..23).
    EXPECT_EQ(png[18] << 8 | png[19], 320);
    // The numbers are stored high byte first, and the low two bytes are enough here: 320 is 1 *
    // 256 + 64, and 200 fits into the last byte.
    EXPECT_EQ(png[22] << 8 | png[23], 200);
}

TEST_F(SaverWindowTest, PasswordRequestExplainsAndSucceeds) {
    const char* argv[] = {"Velmora_IV", "/a", "1234"};
    testing::internal::CaptureStdout();
    // An old-style password request is no error: it gets one line of explanation and code 0, and
    // no window is opened.
    EXPECT_EQ(RunScreenSaver(3, argv), 0);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("no password"), std::string::npos) << out;
    EXPECT_EQ(out.find('\n'), out.size() - 1) << "one line";
    EXPECT_TRUE(headless::Current()->Windows().empty());
}

TEST_F(SaverWindowTest, SettingsRegisterTheDialogClassesFirst) {
    // The test program has no dialog template 2003, so the dialog cannot open.
    const char* argv[] = {"Velmora_IV", "--headless", "c"};
    testing::internal::CaptureStderr();
    // The failure to open the dialog is expected and gives code 1. What counts is that the classes
    // were registered before the attempt, since a template may use them.
    EXPECT_EQ(RunScreenSaver(3, argv), 1);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(fake.dialogClassesRegistered);
    EXPECT_NE(err.find("settings dialog"), std::string::npos) << err;
}

TEST_F(SaverWindowTest, CommandLineErrorsExitWithUsageCode) {
    const char* argv[] = {"Velmora_IV", "/x"};
    testing::internal::CaptureStderr();
    // Code 2 is the same as for a malformed window handle or a missing frame count.
    EXPECT_EQ(RunScreenSaver(2, argv), 2);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("unknown argument"), std::string::npos);
}

}  // namespace
}  // namespace scrnsave
