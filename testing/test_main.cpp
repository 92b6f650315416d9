// The main() of every test program: before each test it resets the hosted platform, installs
// a fresh headless backend with the default screen and an empty resource table, so that no
// test sees windows, memory, files, clock time or resources left by another.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "headless/headless.h"
#include "hosted_reset.h"
#include "kernel32/resources.h"

namespace {

// Every test gets a registry file of its own in a folder of this process, so no test reads
// what another wrote and none touches the user's real settings.
std::string g_registryFolder;
int g_registryCount = 0;

void FreshRegistry() {
    if (g_registryFolder.empty()) {
        char pattern[] = "/tmp/velmora-test-XXXXXX";
        if (mkdtemp(pattern)) {
            g_registryFolder = pattern;
        }
    }
    if (!g_registryFolder.empty()) {
        std::string file =
            g_registryFolder + "/registry-" + std::to_string(++g_registryCount) + ".reg";
        setenv("VELMORA_REGISTRY_FILE", file.c_str(), 1);
    }
}

void FreshHost() {
    FreshRegistry();
    headless::Install(host::ScreenInfo());
    hosted::SetTestResources(hosted::ResourceTable{nullptr, 0, nullptr, 0});
}

class FreshHostListener : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { FreshHost(); }
};

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    FreshHost();
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshHostListener);
    int result = RUN_ALL_TESTS();
    // What the last test left behind is released, so leak checkers see a clean exit.
    hosted::ResetAll();
    if (!g_registryFolder.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(g_registryFolder, ignored);
    }
    return result;
}
