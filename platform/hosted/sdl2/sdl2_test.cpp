// The SDL2 backend on whatever video driver SDL picks (dummy under CTest, X11 under Xvfb):
// windows and presented pixels, key codes, text through SDL_ttf, audio pulled by the device.
#include <gtest/gtest.h>
#include <algorithm>

#include <stdlib.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include <string>

#include "sdl2/sdl2.h"
#include "sdl2/sdl2_backend.h"
#include "testing/temp_dir.h"

// The X window id of an SDL window (in its own file: the X headers define common words).
uint64_t X11WindowOf(SDL_Window* window);

namespace {

// Each test starts its own backend in SetUp and stops it in TearDown, so windows, streams and
// fonts do not carry over from one test to the next. Tests work through host::Current() and turn
// to Backend() only for what the host interface lacks.
class Sdl2 : public ::testing::Test {
protected:
    void SetUp() override {
        // Without a sound card the dummy driver still pulls the stream (a choice made in the
        // environment wins).
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        if (!sdl2::Install()) {
            GTEST_SKIP() << "no SDL video driver";
        }
    }
    // Runs after a skipped SetUp too; Shutdown returns at once when no backend was installed.
    void TearDown() override { sdl2::Shutdown(); }

    // The cast holds because Install made an Sdl2Backend the current host. It is needed for
    // ReadWindow, which host::Backend does not declare.
    static sdl2::Sdl2Backend& Backend() { return static_cast<sdl2::Sdl2Backend&>(host::Current()); }
};

TEST_F(Sdl2, PresentedRectangleReachesTheWindow) {
    host::WindowDesc desc;
    desc.title = "present";
    desc.width = 64;
    desc.height = 48;
    desc.flags = host::kWindowBorderless;
    std::vector<uint32_t> icon(16 * 16, 0xFF336699);
    desc.iconPixels = icon.data();
    desc.iconSize = 16;
    host::NativeId id = host::Current().CreateNativeWindow(desc);
    ASSERT_NE(id, 0u);
    int w = 0, h = 0;
    ASSERT_TRUE(host::Current().NativeWindowSize(id, &w, &h));
    EXPECT_EQ(w, 64);
    EXPECT_EQ(h, 48);

    // Painting the whole window black first gives the pixels outside the later rectangle a known
    // value.
    std::vector<uint32_t> black(64 * 48, 0);
    host::Current().Present(id, black.data(), 64, 0, 0, 64, 48);
    std::vector<uint32_t> frame(64 * 48, 0x00123456);
    // Covers columns 10 to 29 and rows 5 to 12: 20 wide from x = 10, 8 high from y = 5. The checks
    // below take its first and last pixel, then the nearest ones below and to the right.
    host::Current().Present(id, frame.data(), 64, 10, 5, 20, 8);
    std::vector<uint32_t> shown;
    ASSERT_TRUE(Backend().ReadWindow(id, &shown, &w, &h));
    ASSERT_EQ(shown.size(), 64u * 48);
    EXPECT_EQ(shown[5 * 64 + 10] & 0xFFFFFF, 0x123456u);
    EXPECT_EQ(shown[12 * 64 + 29] & 0xFFFFFF, 0x123456u);
    EXPECT_EQ(shown[13 * 64 + 29] & 0xFFFFFF, 0u);  // outside the rectangle
    EXPECT_EQ(shown[5 * 64 + 30] & 0xFFFFFF, 0u);

    fixtures::TempDir dir;
    EXPECT_TRUE(sdl2::SavePng(id, dir.File("shot.png")));
    host::Event event;
    // Passes the window's own events through the backend's translation while the window still
    // exists.
    while (host::Current().PollEvent(&event)) {
    }
    host::Current().DestroyNativeWindow(id);
    // A destroyed id must be unknown from then on, not answer with its last size.
    EXPECT_FALSE(host::Current().NativeWindowSize(id, &w, &h));
}

TEST_F(Sdl2, WindowLendsItsSurfaceOnlyInTheShapeAsked) {
    host::WindowDesc desc;
    desc.title = "lend";
    desc.width = 64;
    desc.height = 48;
    desc.flags = host::kWindowBorderless;
    host::NativeId id = host::Current().CreateNativeWindow(desc);
    ASSERT_NE(id, 0u);
    // One dimension is wrong in each of these two calls, so a check of only the width or only the
    // height would fail the test.
    EXPECT_EQ(host::Current().WindowPixels(id, 32, 48), nullptr);
    EXPECT_EQ(host::Current().WindowPixels(id, 64, 47), nullptr);
    uint32_t* lent = host::Current().WindowPixels(id, 64, 48);
    // A surface in another pixel format cannot be lent, which is a valid answer and no failure.
    if (lent == nullptr) {
        host::Current().DestroyNativeWindow(id);
        GTEST_SKIP() << "the window surface is not 32-bit XRGB";
    }
    std::fill_n(lent, 64 * 48, 0u);
    lent[5 * 64 + 10] = 0x00123456;
    // The source here is the window's own surface memory, so Present must cope with source and
    // target being the same pixels.
    host::Current().Present(id, lent, 64, 10, 5, 1, 1);
    // Only 4 columns (60 to 63) and 8 rows (40 to 47) of this 100 by 100 rectangle lie in the 64
    // by 48 window. Copying or updating the rest would run past the surface.
    host::Current().Present(id, lent, 64, 60, 40, 100, 100);  // clipped to the window
    std::vector<uint32_t> shown;
    int w = 0, h = 0;
    ASSERT_TRUE(Backend().ReadWindow(id, &shown, &w, &h));
    ASSERT_EQ(shown.size(), 64u * 48);
    EXPECT_EQ(shown[5 * 64 + 10] & 0xFFFFFF, 0x123456u);
    host::Event event;
    while (host::Current().PollEvent(&event)) {
    }
    host::Current().DestroyNativeWindow(id);
}

TEST_F(Sdl2, ForeignX11WindowIsWrappedAndShowsWhatIsPresented) {
    if (std::string(SDL_GetCurrentVideoDriver()) != "x11") {
        GTEST_SKIP() << "needs an X server";
    }
    host::WindowDesc parentDesc;
    parentDesc.title = "parent";
    parentDesc.width = 152;
    parentDesc.height = 112;
    host::NativeId parent = host::Current().CreateNativeWindow(parentDesc);
    ASSERT_NE(parent, 0u);
    host::WindowDesc desc;
    desc.flags = host::kWindowForeign;
    // SDL numbers its windows from 1 after it starts, so id 1 is the parent made above, the first
    // window of this test.
    desc.foreignHandle = X11WindowOf(SDL_GetWindowFromID(1));
    ASSERT_NE(desc.foreignHandle, 0u);
    host::NativeId wrapped = host::Current().CreateNativeWindow(desc);
    ASSERT_NE(wrapped, 0u);
    int w = 0, h = 0;
    ASSERT_TRUE(host::Current().NativeWindowSize(wrapped, &w, &h));
    // The description of the wrapped window gave no size, so 152 by 112 can only come from the X
    // window itself.
    EXPECT_EQ(w, 152);
    EXPECT_EQ(h, 112);
    std::vector<uint32_t> frame(152 * 112, 0x00ABCDEF);
    host::Current().Present(wrapped, frame.data(), 152, 0, 0, 152, 112);
    std::vector<uint32_t> shown;
    ASSERT_TRUE(Backend().ReadWindow(wrapped, &shown, &w, &h));
    // Column 70 of row 60, near the middle of the window.
    EXPECT_EQ(shown[60 * 152 + 70] & 0xFFFFFF, 0xABCDEFu);
    // Only the wrapper goes here; the parent stays until TearDown.
    host::Current().DestroyNativeWindow(wrapped);
}

TEST_F(Sdl2, KeysBecomeWindowsVirtualKeys) {
    struct Case {
        SDL_Keycode sdl;
        int vk;
    };
    // Letters map to their capitals, whose ASCII codes are the virtual keys. Left and right
    // modifiers fall together on the general code (left Shift gives 0x10), and keypad digits count
    // up from 0x60, so 7 gives 0x67.
    const Case cases[] = {{SDLK_a, 'A'},       {SDLK_z, 'Z'},       {SDLK_5, '5'},
                          {SDLK_ESCAPE, 0x1B}, {SDLK_RETURN, 0x0D}, {SDLK_TAB, 0x09},
                          {SDLK_SPACE, 0x20},  {SDLK_LEFT, 0x25},   {SDLK_DOWN, 0x28},
                          {SDLK_HOME, 0x24},   {SDLK_END, 0x23},    {SDLK_F1, 0x70},
                          {SDLK_F12, 0x7B},    {SDLK_LSHIFT, 0x10}, {SDLK_RCTRL, 0x11},
                          {SDLK_KP_7, 0x67},   {SDLK_DELETE, 0x2E}, {SDLK_PAGEDOWN, 0x22}};
    for (const Case& c : cases) {
        SCOPED_TRACE(SDL_GetKeyName(c.sdl));
        EXPECT_EQ(sdl2::VirtualKey(c.sdl), c.vk);
    }
}

TEST_F(Sdl2, TextIsRenderedWithTheDejaVuFont) {
    int w = 0, h = 0;
    // A null mask asks for the measurements only, which is how a caller learns how large a mask to
    // allocate.
    ASSERT_TRUE(host::Current().RenderText("Speed", 8, false, nullptr, 0, &w, &h));
    EXPECT_GT(w, 10);
    EXPECT_GT(h, 8);
    int boldWidth = 0;
    ASSERT_TRUE(host::Current().RenderText("Speed", 8, true, nullptr, 0, &boldWidth, &h));
    EXPECT_GE(boldWidth, w);
    std::vector<uint8_t> mask(static_cast<size_t>(w) * h, 0);
    ASSERT_TRUE(host::Current().RenderText("Speed", 8, false, mask.data(), w, &w, &h));
    int covered = 0;
    for (uint8_t v : mask) {
        // Counts the pixels more than half covered, so that faint smoothing at the edges alone
        // does not pass for text.
        covered += v > 128;
    }
    EXPECT_GT(covered, 10);
    // Empty text succeeds with width 0, and RenderText returns before it touches the mask.
    ASSERT_TRUE(host::Current().RenderText("", 8, false, mask.data(), w, &w, &h));
    EXPECT_EQ(w, 0);
}

TEST_F(Sdl2, AudioDevicePullsTheStream) {
    // The pull is a plain function pointer, so its lambda can capture nothing and needs a static
    // to count in. It is atomic because SDL calls the pull from its audio thread.
    static std::atomic<int> pulled;
    // A static keeps its value when the test is repeated in one process.
    pulled = 0;
    host::AudioFormat format;
    host::AudioPull pull = [](void*, uint8_t* out, int bytes) {
        std::fill(out, out + bytes, uint8_t{128});
        pulled += bytes;
        return bytes;
    };
    host::AudioStreamId stream = host::Current().AudioOpen(format, pull, nullptr);
    if (!stream) {
        // A refused stream is accepted only if the backend also reports that there is no sound
        // output.
        EXPECT_FALSE(host::Current().AudioDevice().present);
        GTEST_SKIP() << "no audio device";
    }
    // Gives the device at least a second (200 rounds with a 5 ms sleep each) and stops at the
    // first pull.
    for (int i = 0; i < 200 && pulled == 0; ++i) {
        host::Current().WaitEvent(10);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    host::Current().AudioClose(stream);
    EXPECT_GT(pulled.load(), 0);
    EXPECT_FALSE(host::Current().SimulatedClock());
}

}  // namespace
