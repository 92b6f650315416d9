// A saver under the XScreenSaver daemon on Xvfb: the install script lists both editions in
// ~/.xscreensaver; the daemon, run as an unprivileged user (it runs no hacks as root), is told
// to blank the screen with one edition, which must draw its sprites; told to unblank, it stops
// the hack, which must be gone within 2 s. Skipped without Xvfb or XScreenSaver.
#include <gtest/gtest.h>

#include <dirent.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <thread>

#include "saver/xscreensaver/x_client.h"
#include "saver/xscreensaver/x_session.h"
#include "testing/temp_dir.h"

namespace xhack {
namespace {

constexpr const char* kTestUser = "velmora-saver-test";
constexpr int kWaitMs = 8000;
// A hack must be gone within 2 s of the daemon's SIGTERM. Built with the sanitizers, the
// program's exit also runs the leak check over the whole process, which takes longer on a
// busy machine: the bound is then doubled.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kEndMs = 4000;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr int kEndMs = 4000;
#else
constexpr int kEndMs = 2000;
#endif
#else
constexpr int kEndMs = 2000;
#endif

// The parent of process `pid`, 0 when it is gone.
pid_t ParentOf(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    size_t close = text.rfind(')');
    if (close == std::string::npos)
        return 0;
    std::istringstream rest(text.substr(close + 2));
    char state = 0;
    pid_t parent = 0;
    rest >> state >> parent;
    return parent;
}

// The processes below `root` whose program file is named `name`.
std::set<pid_t> DescendantsNamed(pid_t root, const std::string& name) {
    std::set<pid_t> found;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        pid_t pid = std::atoi(entry.path().filename().c_str());
        if (pid <= 0)
            continue;
        std::error_code error;
        auto exe = std::filesystem::read_symlink(entry.path() / "exe", error);
        if (error || exe.filename() != name)
            continue;
        for (pid_t up = ParentOf(pid); up > 1; up = ParentOf(up)) {
            if (up == root) {
                found.insert(pid);
                break;
            }
        }
    }
    return found;
}

bool Alive(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    size_t close = text.rfind(')');
    return close != std::string::npos && text.size() > close + 2 && text[close + 2] != 'Z';
}

// The account the daemon runs as: this one when it is not root; as root, a system account
// made for the purpose (null when it cannot be had).
const passwd* DaemonUser() {
    if (geteuid() != 0)
        return getpwuid(geteuid());
    if (getpwnam(kTestUser) == nullptr) {
        std::string command = std::string("useradd --system --no-create-home --shell ") +
                              "/usr/sbin/nologin " + kTestUser + " >/dev/null 2>&1";
        if (std::system(command.c_str()) != 0)
            return nullptr;
    }
    return getpwnam(kTestUser);
}

class DaemonTest : public testing::Test {
protected:
    void SetUp() override {
        if (!OnPath("xscreensaver") || !OnPath("xscreensaver-command"))
            GTEST_SKIP() << "XScreenSaver is not installed (scripts/setup.sh installs it)";
        user = DaemonUser();
        if (user == nullptr)
            GTEST_SKIP() << "no unprivileged account to run the daemon as";
        server = std::make_unique<XServer>("640x480x24");
        if (!server->Running())
            GTEST_SKIP() << "Xvfb is not installed (scripts/setup.sh installs it)";
        x = std::make_unique<XClient>(server->Display());
        ASSERT_TRUE(x->Connected());
        home = folder.path() + "/home";
        std::filesystem::create_directory(home);
        chmod(folder.path().c_str(), 0755);
    }

    void TearDown() override {
        if (daemon > 0)
            Kill(daemon);
    }

    // The daemon's settings (no fading, no locking, one hack: the second of the list) with
    // another hack listed; the install script adds both editions to the list, first.
    void WriteSettings() {
        std::ofstream settings(home + "/.xscreensaver");
        settings << "timeout: 1:00:00\nlock: False\nfade: False\nunfade: False\n"
                    "splash: False\ndpmsEnabled: False\nmode: one\nselected: 1\n"
                    "programs:\t\\\n  \"Other\" other-hack --root \\n\n";
    }

    // Runs the install script's list step on the daemon's file for hacks under `prefix`.
    bool ListHacks(const std::string& prefix) {
        std::string command = std::string("'") + VELMORA_SOURCE_DIR +
                              "/scripts/install-xscreensaver.sh' --list-only --prefix '" + prefix +
                              "' --file '" + home + "/.xscreensaver' >/dev/null";
        return std::system(command.c_str()) == 0;
    }

    static std::string Read(const std::string& path) {
        std::ifstream in(path);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    // Runs a program as the daemon's user, in its home, on the test's display.
    std::vector<std::string> AsUser(std::vector<std::string> argv) const {
        std::vector<std::string> line;
        if (geteuid() == 0)
            line = {"runuser", "-u", user->pw_name, "--"};
        line.push_back("env");
        line.push_back("HOME=" + home);
        line.push_back("DISPLAY=" + server->Display());
        line.push_back("XDG_CONFIG_HOME=" + home + "/.config");
        line.insert(line.end(), argv.begin(), argv.end());
        return line;
    }

    bool Command(const std::string& what) {
        pid_t pid = Spawn(AsUser({"xscreensaver-command", what}));
        int status = 0;
        return pid > 0 && WaitFor(pid, kWaitMs, &status) && status == 0;
    }

    const passwd* user = nullptr;
    std::unique_ptr<XServer> server;
    std::unique_ptr<XClient> x;
    fixtures::TempDir folder;
    std::string home;
    pid_t daemon = -1;
};

TEST_F(DaemonTest, BlanksWithTheSaverAndStopsItPromptly) {
    // The program is installed into the daemon user's home (the art is compiled in).
    std::string prefix = home + "/prefix";
    std::filesystem::create_directories(prefix + "/libexec/xscreensaver");
    std::filesystem::copy_file(VELMORA_PROGRAM_V, prefix + "/libexec/xscreensaver/velmora_v");
    WriteSettings();
    ASSERT_TRUE(ListHacks(prefix));
    std::string listed = Read(home + "/.xscreensaver");
    EXPECT_NE(listed.find("other-hack --root"), std::string::npos) << listed;
    EXPECT_NE(Read(home + "/.xscreensaver.before-velmora").find("other-hack"), std::string::npos);
    ASSERT_TRUE(ListHacks(prefix));
    EXPECT_EQ(Read(home + "/.xscreensaver"), listed) << "a second run changes nothing";
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.path()))
        chown(entry.path().c_str(), user->pw_uid, user->pw_gid);
    chown(home.c_str(), user->pw_uid, user->pw_gid);

    daemon = Spawn(AsUser({"xscreensaver", "--no-splash"}), {"SDL_VIDEODRIVER=x11"});
    ASSERT_GT(daemon, 0);
    // The daemon answers commands once it is up.
    bool up = false;
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitMs);
    while (!up && std::chrono::steady_clock::now() < until) {
        up = Command("-version");
        if (!up)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ASSERT_TRUE(up) << "the daemon did not start";
    ASSERT_TRUE(Command("-activate"));

    Picture shown;
    int coloured = 0;
    until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitMs);
    while (coloured < 2000 && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        shown = x->Grab(x->Root());
        coloured = shown.Coloured(0, 0, shown.width, shown.height);
    }
    EXPECT_GE(coloured, 2000) << "the saver's sprites are not on the screen";
    std::set<pid_t> hacks = DescendantsNamed(daemon, "velmora_v");
    ASSERT_EQ(hacks.size(), 1u);

    ASSERT_TRUE(Command("-deactivate"));
    auto asked = std::chrono::steady_clock::now();
    pid_t pid = *hacks.begin();
    while (Alive(pid) && std::chrono::steady_clock::now() - asked < std::chrono::seconds(3))
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    auto took = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - asked);
    EXPECT_FALSE(Alive(pid));
    EXPECT_LE(took.count(), kEndMs);
}

}  // namespace
}  // namespace xhack
