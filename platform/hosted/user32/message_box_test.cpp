// Message boxes: the host's record and the result.
#include <gtest/gtest.h>

#include "headless/headless.h"
#include "user32/hosted_user32.h"
#include "user32/user32_test_support.h"
#include "windows.h"

using namespace user32_test;

// Shows two boxes through the headless host, one owned by a child window and one by nothing, then
// checks the records that they left and the result of each call.
TEST(MessageBox, RecordsTitleTextIconAndOwner) {
    RegisterLogging();
    HWND w = TopLevel(WS_VISIBLE);
    ASSERT_EQ(GetActiveWindow(), w);
    HWND child = Child(w, 1, 0, 0, 5, 5);
    // MessageBoxA climbs from the child to its top-level window, so the record must name w.
    EXPECT_EQ(MessageBoxA(child, "File seek error:name", "mFile", MB_OK | MB_ICONHAND), IDOK);
    EXPECT_EQ(MessageBoxA(nullptr, "Still in use", nullptr, MB_ICONEXCLAMATION), IDOK);
    const auto& boxes = headless::Current()->MessageBoxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].title, "mFile");
    EXPECT_EQ(boxes[0].text, "File seek error:name");
    EXPECT_EQ(boxes[0].icon, host::MessageIcon::Stop);
    EXPECT_EQ(boxes[0].owner, hosted::user32::NativeWindowOf(w));
    EXPECT_EQ(boxes[1].title, "Error");
    EXPECT_EQ(boxes[1].icon, host::MessageIcon::Exclamation);
    EXPECT_EQ(boxes[1].owner, 0u);
    EXPECT_TRUE(IsWindowEnabled(w));
    // MessageBoxA leaves the owner enabled throughout on the simulated clock.
    EXPECT_TRUE(Only(WM_ENABLE).empty()) << "nothing waits for a headless box";
}
