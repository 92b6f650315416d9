// The dialog layout of a hosted saver's resources (linked into this program), on the headless
// host.
#include "headless/headless.h"
#include "platform/windows/tests/dialog_layout.h"

int main() {
    headless::Install();
    return PrintDialogLayout(GetModuleHandleA(nullptr));
}
