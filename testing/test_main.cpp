// The main() of every test program: before each test it resets the hosted platform, installs
// a fresh headless backend with the default screen and an empty resource table, so that no
// test sees windows, memory, files, clock time or resources left by another.
#include <gtest/gtest.h>

#include "headless/headless.h"
#include "hosted_reset.h"
#include "kernel32/resources.h"

namespace {

void FreshHost() {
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
    return result;
}
