// Window-class registration rules.
#include <gtest/gtest.h>

#include "user32/user32_test_support.h"
#include "windows.h"

using namespace user32_test;

// Checks registration through the public calls alone: duplicates, removal, name copying and
// refusal of bad input. Most cases start from the "logging" class of the test support, whose known
// procedure and seven-letter name the expectations rely on.
TEST(WindowClass, SecondRegistrationSucceedsAndKeepsTheFirst) {
    RegisterLogging();
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.lpszClassName = "LOGGING";  // names are compared without case
    ATOM again = RegisterClassA(&wc);
    EXPECT_NE(again, 0);
    WNDCLASSA info{};
    ASSERT_TRUE(GetClassInfoA(nullptr, "logging", &info));
    EXPECT_EQ(info.lpfnWndProc, &LoggingProc);
    EXPECT_EQ(again, RegisterClassA(&wc));
}

TEST(WindowClass, UnregisterFailsWhileAWindowOfTheClassExists) {
    RegisterLogging();
    HWND w = TopLevel();
    ASSERT_TRUE(w);
    // Cleared so that the code checked below must come from UnregisterClassA.
    SetLastError(0);
    EXPECT_FALSE(UnregisterClassA("logging", nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_HAS_WINDOWS));
    DestroyWindow(w);
    // Destroying the window brought the class's count back to 0, which lifts the refusal.
    EXPECT_TRUE(UnregisterClassA("logging", nullptr));
    EXPECT_FALSE(UnregisterClassA("logging", nullptr));
    EXPECT_EQ(CreateWindowExA(0, "logging", "", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr),
              nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CANNOT_FIND_WND_CLASS));
}

TEST(WindowClass, ClassNameIsCopiedAndTruncated) {
    RegisterLogging();
    HWND w = TopLevel();
    char name[40];
    // The result counts characters without the terminator.
    EXPECT_EQ(GetClassNameA(w, name, sizeof name), 7);
    EXPECT_STREQ(name, "logging");
    char small[4];
    // Four bytes hold three characters and the terminator.
    EXPECT_EQ(GetClassNameA(w, small, sizeof small), 3);
    EXPECT_STREQ(small, "log");
    EXPECT_EQ(GetClassNameA(nullptr, name, sizeof name), 0);
}

TEST(WindowClass, MalformedClassesAreRefused) {
    WNDCLASSA wc{};
    wc.lpszClassName = "noproc";
    // The name is good here, so the null procedure alone causes the refusal. The next case has a
    // procedure but an empty name.
    EXPECT_EQ(RegisterClassA(&wc), 0);
    wc.lpfnWndProc = DefWindowProcA;
    wc.lpszClassName = "";
    EXPECT_EQ(RegisterClassA(&wc), 0);
    EXPECT_EQ(RegisterClassA(nullptr), 0);
}
