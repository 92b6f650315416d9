// The headless backend's record: windows and presented pixels, message boxes, injected input,
// audio consumed with the clock, deterministic text, screenshots and the fresh host per test.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "headless/headless.h"
#include "testing/temp_dir.h"
#include "winmm/clock.h"

namespace {

// Reaches the recording and injection calls that host::Backend does not offer. Current gives null
// unless the host's installed backend is the headless one.
headless::HeadlessBackend& Backend() {
    headless::HeadlessBackend* backend = headless::Current();
    EXPECT_NE(backend, nullptr);
    return *backend;
}

// Creates the window through the host interface, as a program would, at position (0, 0).
host::NativeId MakeWindow(int width, int height, uint32_t flags = 0) {
    host::WindowDesc desc;
    desc.title = "test";
    desc.width = width;
    desc.height = height;
    desc.flags = flags;
    return host::Current().CreateNativeWindow(desc);
}

TEST(Headless, PresentCopiesOnlyTheRectangleClippedToTheWindow) {
    host::NativeId id = MakeWindow(4, 3);
    ASSERT_NE(id, 0u);
    std::vector<uint32_t> source(4 * 3);
    for (size_t i = 0; i < source.size(); ++i) {
        // Each pixel gets its own nonzero value, so a misplaced pixel or one left black shows up
        // in the comparison.
        source[i] = 0x00010101u * static_cast<uint32_t>(i + 1);
    }
    // The 10x10 request starts at (1, 1) in a 4x3 window, so the right edge is cut from 11 to 4
    // and the bottom from 11 to 3. That leaves 3x2 pixels.
    host::Current().Present(id, source.data(), 4, 1, 1, 10, 10);
    const headless::WindowRecord* window = Backend().Window(id);
    ASSERT_NE(window, nullptr);
    // Every copied pixel keeps its source index: the window's (1, 1) holds source[5], not
    // source[0].
    const std::vector<uint32_t> expected = {0, 0,         0,          0,          //
                                            0, source[5], source[6],  source[7],  //
                                            0, source[9], source[10], source[11]};
    EXPECT_EQ(window->pixels, expected);
    ASSERT_EQ(Backend().Presents().size(), 1u);
    const headless::PresentedRect& rect = Backend().Presents()[0];
    EXPECT_EQ(rect.window, id);
    EXPECT_EQ(rect.x, 1);
    EXPECT_EQ(rect.y, 1);
    EXPECT_EQ(rect.width, 3);
    EXPECT_EQ(rect.height, 2);
    // Here left is 5 and right is cut to 4, so Present returns before it records a rectangle.
    host::Current().Present(id, source.data(), 4, 5, 0, 2, 2);  // wholly outside: nothing
    EXPECT_EQ(Backend().Presents().size(), 1u);
}

TEST(Headless, LongRunsKeepOnlyTheMostRecentPresentsButCountThemAll) {
    host::NativeId id = MakeWindow(2, 2);
    const std::vector<uint32_t> white(4, 0xFFFFFF);
    // More than three times the limit, so the older half is dropped repeatedly and not just once.
    const int total = int(headless::kPresentRecordLimit) * 3 + 5;
    for (int i = 0; i < total; ++i) {
        host::Current().Present(id, white.data(), 2, 0, i % 2, 1, 1);  // y tells the order
    }
    // The backend-wide list and the window's own list are trimmed separately, so both are checked.
    for (const std::vector<headless::PresentedRect>* record :
         {&Backend().Presents(), &Backend().Window(id)->presents}) {
        ASSERT_GT(record->size(), headless::kPresentRecordLimit / 2);
        ASSERT_LE(record->size(), headless::kPresentRecordLimit);
        EXPECT_EQ(record->back().y, (total - 1) % 2);
        // The present before the last had i = total - 2, which has the same parity as total.
        EXPECT_EQ((*record)[record->size() - 2].y, total % 2);
    }
    EXPECT_EQ(Backend().PresentCount(), uint64_t(total));
}

TEST(Headless, WindowsResizeKeepTheirPixelsAndForeignWindowsMustExist) {
    host::NativeId id = MakeWindow(2, 2);
    std::vector<uint32_t> white(4, 0xFFFFFF);
    host::Current().Present(id, white.data(), 2, 0, 0, 2, 2);
    // One side grows while the other shrinks: the second row is lost, the first keeps its two
    // white pixels and gains a black one.
    host::Current().SetNativeWindowGeometry(id, 10, 20, 3, 1);
    int w = 0, h = 0;
    ASSERT_TRUE(host::Current().NativeWindowSize(id, &w, &h));
    EXPECT_EQ(w, 3);
    EXPECT_EQ(h, 1);
    EXPECT_EQ(Backend().Window(id)->pixels, (std::vector<uint32_t>{0xFFFFFF, 0xFFFFFF, 0}));

    host::WindowDesc foreign;
    foreign.flags = host::kWindowForeign;
    foreign.foreignHandle = 0x2a00007;
    // The handle is not registered yet, so creation fails; the same description succeeds after
    // AddForeignWindow.
    EXPECT_EQ(host::Current().CreateNativeWindow(foreign), 0u);
    Backend().AddForeignWindow(0x2a00007, 152, 112);
    host::NativeId wrapped = host::Current().CreateNativeWindow(foreign);
    ASSERT_NE(wrapped, 0u);
    ASSERT_TRUE(host::Current().NativeWindowSize(wrapped, &w, &h));
    // The description asks for no size, so 152x112 can only come from the registered foreign
    // window.
    EXPECT_EQ(w, 152);
    EXPECT_EQ(h, 112);

    host::NativeId full = MakeWindow(1, 1, host::kWindowFullscreen);
    ASSERT_TRUE(host::Current().NativeWindowSize(full, &w, &h));
    // The requested 1x1 is replaced by the screen size, here the ScreenInfo defaults.
    EXPECT_EQ(w, 1024);
    EXPECT_EQ(h, 768);
    host::Current().DestroyNativeWindow(id);
    EXPECT_EQ(Backend().Window(id), nullptr);
    EXPECT_FALSE(host::Current().NativeWindowSize(id, &w, &h));
}

TEST(Headless, MessageBoxesAreRecordedAndWrittenToStandardError) {
    // Capturing must begin before the box is shown, since the text is written during the call.
    testing::internal::CaptureStderr();
    host::Current().ShowMessageBox(0, "mFile", "File open error:a.flc", host::MessageIcon::Stop);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "mFile: File open error:a.flc\n");
    ASSERT_EQ(Backend().MessageBoxes().size(), 1u);
    EXPECT_EQ(Backend().MessageBoxes()[0].title, "mFile");
    EXPECT_EQ(Backend().MessageBoxes()[0].text, "File open error:a.flc");
    EXPECT_EQ(Backend().MessageBoxes()[0].icon, host::MessageIcon::Stop);
}

TEST(Headless, InjectedEventsComeBackInOrder) {
    host::Event key;
    key.type = host::EventType::KeyDown;
    key.key = 0x1B;
    host::Event move;
    move.type = host::EventType::MouseMove;
    move.x = 5;
    Backend().InjectEvent(key);
    Backend().InjectEvent(move);
    host::Event out;
    ASSERT_TRUE(host::Current().PollEvent(&out));
    EXPECT_EQ(out.type, host::EventType::KeyDown);
    EXPECT_EQ(out.key, 0x1B);
    ASSERT_TRUE(host::Current().PollEvent(&out));
    EXPECT_EQ(out.x, 5);
    // Two events were injected, so the third poll finds the queue empty.
    EXPECT_FALSE(host::Current().PollEvent(&out));
}

TEST(Headless, AudioIsConsumedAtTheSampleRateOfTheClock) {
    // AudioPull is a plain function pointer, so the lambda cannot capture locals and counts in
    // statics instead. They are set to zero below because statics keep their values if the test
    // runs again in the same process.
    static int pulls;
    static uint8_t next;
    pulls = 0;
    next = 0;
    host::AudioPull pull = [](void*, uint8_t* out, int bytes) {
        ++pulls;
        for (int i = 0; i < bytes; ++i) {
            // The bytes count up and wrap from 255 to 0, which lets the loop at the end spot a
            // lost, repeated or reordered byte.
            out[i] = next++;
        }
        return bytes;
    };
    host::AudioFormat format;
    format.samplesPerSec = 22050;
    format.channels = 2;
    format.bitsPerSample = 16;
    host::AudioStreamId stream = host::Current().AudioOpen(format, pull, nullptr);
    ASSERT_NE(stream, 0u);
    hosted::clock::Advance(1000);
    // One second is 22050 frames of 4 bytes: two channels of two bytes each.
    EXPECT_EQ(Backend().AudioPlayed().size(), 22050u * 4);
    EXPECT_GE(pulls, 10);  // in pieces of ordinary size
    host::Current().AudioPause(stream, true);
    hosted::clock::Advance(500);
    // Half a second passes while the stream is paused, and nothing is pulled into the record.
    EXPECT_EQ(Backend().AudioPlayed().size(), 22050u * 4);
    host::Current().AudioPause(stream, false);
    // This is the largest 32-bit value, so the next Advance steps past it.
    hosted::clock::Set(0xFFFFFFFFu);  // setting the clock is no elapsed time
    for (int i = 0; i < 3; ++i) {
        hosted::clock::Advance(1);  // 22.05 frames each: fractions are carried
    }
    // Three steps of 22.05 frames make 66.15, of which 66 whole frames have been played.
    EXPECT_EQ(Backend().AudioPlayed().size(), (22050u + 66) * 4);
    const std::vector<uint8_t> played = Backend().AudioPlayed();
    for (size_t i = 0; i < played.size(); ++i) {
        // The sequence must run on unbroken across the pause and the clock change.
        ASSERT_EQ(played[i], static_cast<uint8_t>(i));
    }
    host::Current().AudioClose(stream);
    hosted::clock::Advance(1000);
    // A closed stream receives nothing more, though another second passes.
    EXPECT_EQ(Backend().AudioPlayed().size(), (22050u + 66) * 4);
}

TEST(Headless, AudioStreamsPlayTogetherAndRecordOnlyTheirSound) {
    // Each stream gives half of every request as sound and leaves the rest silent.
    host::AudioPull pull = [](void* user, uint8_t* out, int bytes) {
        // The whole buffer is filled but only half is reported as sound, so a record that ignored
        // the return value would be twice as long.
        std::fill(out, out + bytes, *static_cast<uint8_t*>(user));
        return bytes / 2;
    };
    uint8_t first = 1, second = 2;
    host::AudioFormat mono8;
    // Channels and sample size keep their defaults of one and 8 bits, so 100 ms is 800 bytes, of
    // which 400 count as sound.
    mono8.samplesPerSec = 8000;
    host::AudioStreamId a = host::Current().AudioOpen(mono8, pull, &first);
    host::AudioStreamId b = host::Current().AudioOpen(mono8, pull, &second);
    ASSERT_NE(a, 0u);
    ASSERT_NE(b, a);
    hosted::clock::Advance(100);
    host::Current().AudioClose(a);
    hosted::clock::Advance(100);
    std::vector<headless::AudioStreamRecord> streams = Backend().AudioStreams();
    ASSERT_EQ(streams.size(), 2u);
    // The first stream played for 100 ms before it was closed, the second for 200 ms, hence 400
    // and 800 bytes.
    EXPECT_EQ(streams[0].played, std::vector<uint8_t>(400, 1));
    EXPECT_FALSE(streams[0].open);
    EXPECT_EQ(streams[1].played, std::vector<uint8_t>(800, 2));
    EXPECT_TRUE(Backend().AudioIsOpen());

    // One way for AudioOpen to fail. The first two cases use a good format and change the device
    // settings; the other three keep the device working, so the format alone is the reason.
    struct Case {
        const char* what;
        host::AudioFormat format;
        bool present;
        bool fails;
    };
    host::AudioFormat stereo16{44100, 2, 16};
    const Case cases[] = {
        {"no sound device", mono8, false, false},
        {"device held elsewhere", mono8, true, true},
        {"no channels", host::AudioFormat{8000, 0, 8}, true, false},
        {"24-bit samples", host::AudioFormat{8000, 1, 24}, true, false},
        {"no rate", host::AudioFormat{0, 2, 16}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host::AudioDeviceInfo device;
        device.present = c.present;
        Backend().SetAudioDevice(device);
        Backend().SetAudioOpenFails(c.fails);
        EXPECT_EQ(host::Current().AudioOpen(c.format, pull, &first), 0u);
        // The device is reported as it was set, whether or not opening fails: a device held
        // elsewhere is still present.
        EXPECT_EQ(host::Current().AudioDevice().present, c.present);
    }
    // With the defaults back, a valid format opens again, which shows that the earlier refusals do
    // not stick.
    Backend().SetAudioDevice(host::AudioDeviceInfo());
    Backend().SetAudioOpenFails(false);
    EXPECT_NE(host::Current().AudioOpen(stereo16, pull, &first), 0u);
}

TEST(Headless, TextIsOneFixedBoxPerCharacter) {
    int w = 0, h = 0;
    // A null mask asks for the size only. At 8 points the cells are not scaled.
    ASSERT_TRUE(host::Current().RenderText("Speed", 8, false, nullptr, 0, &w, &h));
    EXPECT_EQ(w, 5 * headless::kCellWidth);
    EXPECT_EQ(h, headless::kCellHeight);
    // Each accented letter takes two bytes, so the five bytes form three characters. Bytes that
    // continue a character take no cell.
    ASSERT_TRUE(host::Current().RenderText("\xC3\xA9t\xC3\xA9", 16, true, nullptr, 0, &w, &h));
    EXPECT_EQ(w, 3 * 12);  // UTF-8 characters, cells scaled with the point size
    EXPECT_EQ(h, 26);
    // Room for two cells of 6x13. The fill value 7 is neither 0 nor 255, so a byte the renderer
    // failed to clear or draw is caught below.
    std::vector<uint8_t> mask(2 * 6 * 13, 7);
    ASSERT_TRUE(host::Current().RenderText("a ", 8, false, mask.data(), 12, &w, &h));
    int inked = 0;
    for (int y = 0; y < 13; ++y) {
        for (int x = 0; x < 12; ++x) {
            uint8_t v = mask[y * 12 + x];
            ASSERT_TRUE(v == 0 || v == 255);
            if (v) {
                ++inked;
                EXPECT_LT(x, 6);  // the space stays blank
            }
        }
    }
    // Without this check an entirely blank mask would pass the loop.
    EXPECT_GT(inked, 0);
}

TEST(Headless, SavesAWindowAsPng) {
    host::NativeId id = MakeWindow(3, 2);
    std::vector<uint32_t> pixels = {0xFF0000, 0x00FF00, 0x0000FF, 0, 0x808080, 0xFFFFFF};
    host::Current().Present(id, pixels.data(), 3, 0, 0, 3, 2);
    fixtures::TempDir dir;
    std::string path = dir.File("shot.png");
    ASSERT_TRUE(headless::SavePng(id, path));
    std::vector<uint8_t> bytes = fixtures::ReadFileBytes(path);
    ASSERT_GT(bytes.size(), 8u);
    // A PNG file starts with an 8-byte signature whose second to fourth bytes spell the format's
    // name.
    EXPECT_EQ(bytes[1], 'P');
    EXPECT_EQ(bytes[2], 'N');
    EXPECT_EQ(bytes[3], 'G');
    // No window has this id, so SavePng returns false before it tries to write.
    EXPECT_FALSE(headless::SavePng(id + 100, dir.File("none.png")));
}

TEST(Headless, EveryTestStartsFromAFreshHost) {
    // Earlier tests made windows, boxes and moved the clock: none of it is left.
    EXPECT_TRUE(Backend().Windows().empty());
    EXPECT_TRUE(Backend().MessageBoxes().empty());
    EXPECT_TRUE(Backend().Presents().empty());
    // Install resets the modules as well as replacing the backend, so the clock is back at its
    // starting value.
    EXPECT_EQ(hosted::clock::Now(), hosted::clock::kSimulatedStart);
    EXPECT_FALSE(Backend().AudioIsOpen());
    // This window is left open, so a repeated run of the test on the same host would fail the
    // first check.
    MakeWindow(1, 1);
}

}  // namespace
