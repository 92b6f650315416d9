// Registering the standard control classes.
#include "user32/controls/button_control.h"
#include "user32/controls/control_support.h"
#include "user32/controls/edit_control.h"
#include "user32/controls/scroll_bar_control.h"
#include "user32/controls/static_control.h"

namespace hosted::user32 {

// Calls each control's own registration function in turn, so a new standard control also needs its
// call added here.
void RegisterControlClasses() {
    RegisterStaticClass();
    RegisterButtonClass();
    RegisterEditClass();
    RegisterScrollBarClass();
}

}  // namespace hosted::user32
