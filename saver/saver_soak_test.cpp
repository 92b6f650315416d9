// Long headless runs of each edition: after the first thousand frames the memory in use stays
// flat, however many frames follow (the records a headless run keeps are bounded).
#include <gtest/gtest.h>
#include <malloc.h>

#include "saver/saver_shell.h"
#include "saver/saver_test_support.h"
#include "scrnsave/saver_session.h"
#include "scrnsave/saver_window.h"

namespace {

using SoakTest = SaverTest;

size_t BytesInUse() {
    return mallinfo2().uordblks;
}

TEST_F(SoakTest, MemoryStaysFlatAfterTheFirstThousandFrames) {
    constexpr size_t kSlack = 1 << 20;
    for (const EditionTable* edition : {&kEditionIV, &kEditionV}) {
        SCOPED_TRACE(edition->name);
        Use(*edition);
        BeginSession(1000);
        OpenSaverWindow(true);
        scrnsave::RunMessageLoop();
        const size_t warm = BytesInUse();
        MSG left;
        while (PeekMessageA(&left, nullptr, 0, 0, PM_REMOVE)) {
            // the first run's quit message would end the second at once
        }
        ResetShell();
        BeginSession(12000);
        OpenSaverWindow(true);
        scrnsave::RunMessageLoop();
        ASSERT_EQ(scrnsave::SaverSession::Current().Frames(), 12000);
        EXPECT_LT(BytesInUse(), warm + kSlack);
    }
}

}  // namespace
