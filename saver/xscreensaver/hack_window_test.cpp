// The savers as a host program's hacks on a real X server (Xvfb): drawing into a window they
// are given, following its size, ending on SIGTERM and when the window goes. Skipped without
// Xvfb.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <thread>

#include "saver/xscreensaver/x_client.h"
#include "saver/xscreensaver/x_session.h"
#include "testing/temp_dir.h"

namespace xhack {
namespace {

constexpr uint32_t kWhite = 0xFFFFFF;
constexpr int kEndMs = 2000;  // a hack must be gone this soon after SIGTERM

std::string Hex(uint64_t window) {
    char text[32];
    std::snprintf(text, sizeof text, "0x%llx", static_cast<unsigned long long>(window));
    return text;
}

// Polls `test` on fresh pictures of `window` for up to `ms`; the last picture stays in `out`.
bool Eventually(XClient& x, uint64_t window, int ms, Picture* out,
                const std::function<bool(const Picture&)>& test) {
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    do {
        *out = x.Grab(window);
        if (!out->pixels.empty() && test(*out))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    } while (std::chrono::steady_clock::now() < until);
    return false;
}

class HackWindowTest : public testing::Test {
protected:
    static void SetUpTestSuite() { server = std::make_unique<XServer>(); }
    static void TearDownTestSuite() { server.reset(); }

    void SetUp() override {
        if (!server->Running())
            GTEST_SKIP() << "Xvfb is not installed (scripts/setup.sh installs it)";
        x = std::make_unique<XClient>(server->Display());
        ASSERT_TRUE(x->Connected());
    }

    void TearDown() override {
        if (hack > 0)
            Kill(hack);
    }

    void Start(const char* program, const std::vector<std::string>& args) {
        std::vector<std::string> argv = {program};
        argv.insert(argv.end(), args.begin(), args.end());
        hack = Spawn(argv, {"DISPLAY=" + server->Display(), "SDL_VIDEODRIVER=x11",
                            "VELMORA_REGISTRY_FILE=" + folder.File("registry.reg")});
        ASSERT_GT(hack, 0);
    }

    // Waits for the hack to end; its exit code, or -1 when it did not end in time or died.
    int Ended(int ms) {
        int status = 0;
        if (!WaitFor(hack, ms, &status))
            return -1;
        hack = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    static std::unique_ptr<XServer> server;
    std::unique_ptr<XClient> x;
    fixtures::TempDir folder;
    pid_t hack = -1;
};

std::unique_ptr<XServer> HackWindowTest::server;

TEST_F(HackWindowTest, DrawsIntoItsWindowFollowsItsSizeAndEndsOnSigterm) {
    uint64_t window = x->CreateWindow(320, 240);
    Start(VELMORA_PROGRAM_V, {"--window-id", Hex(window)});
    Picture shown;
    // The whole window painted (no white left), with sprites on black.
    EXPECT_TRUE(Eventually(*x, window, 4000, &shown,
                           [](const Picture& p) {
                               return p.Count(0, 0, p.width, p.height, kWhite) == 0 &&
                                      p.Coloured(0, 0, 320, 240) > 500;
                           }))
        << "white " << shown.Count(0, 0, 320, 240, kWhite) << ", coloured "
        << shown.Coloured(0, 0, 320, 240);

    // The host enlarges its window: the new area is the saver's too, sprites fly into it.
    x->Resize(window, 640, 480);
    EXPECT_TRUE(Eventually(*x, window, 4000, &shown,
                           [](const Picture& p) {
                               return p.width == 640 && p.Count(0, 0, 640, 480, kWhite) == 0 &&
                                      p.Coloured(320, 0, 320, 480) + p.Coloured(0, 240, 320, 240) >
                                          500;
                           }))
        << "white " << shown.Count(0, 0, 640, 480, kWhite) << ", coloured outside "
        << shown.Coloured(320, 0, 320, 480) + shown.Coloured(0, 240, 320, 240);

    kill(hack, SIGTERM);
    EXPECT_EQ(Ended(kEndMs), 0);
    EXPECT_FALSE(x->Grab(window).pixels.empty()) << "the host's window stays";
}

TEST_F(HackWindowTest, EndsCleanlyWhenItsWindowIsDestroyed) {
    for (const char* program : {VELMORA_PROGRAM_IV, VELMORA_PROGRAM_V}) {
        SCOPED_TRACE(program);
        uint64_t window = x->CreateWindow(400, 300);
        Start(program, {"--root", "--window-id", Hex(window)});
        Picture shown;
        ASSERT_TRUE(Eventually(*x, window, 4000, &shown, [](const Picture& p) {
            return p.Coloured(0, 0, p.width, p.height) > 500;
        }));
        x->Destroy(window);
        EXPECT_EQ(Ended(kEndMs), 0);
    }
}

TEST_F(HackWindowTest, TheDaemonsWindowServesForRootAndOtherSignalsDoNoHarm) {
    uint64_t window = x->CreateWindow(300, 200);
    std::vector<std::string> argv = {VELMORA_PROGRAM_IV, "--root"};
    hack = Spawn(argv, {"DISPLAY=" + server->Display(), "SDL_VIDEODRIVER=x11",
                        "XSCREENSAVER_WINDOW=" + Hex(window),
                        "VELMORA_REGISTRY_FILE=" + folder.File("registry.reg")});
    ASSERT_GT(hack, 0);
    Picture shown;
    EXPECT_TRUE(Eventually(*x, window, 4000, &shown, [](const Picture& p) {
        return p.Count(0, 0, p.width, p.height, kWhite) == 0 &&
               p.Coloured(0, 0, p.width, p.height) > 500;
    }));
    kill(hack, SIGUSR1);
    EXPECT_EQ(Ended(300), -1) << "still running";
    kill(hack, SIGINT);
    EXPECT_EQ(Ended(kEndMs), 0);
}

}  // namespace
}  // namespace xhack
