// The layout of a program's settings dialog as the dialog manager builds it from template 2003:
// one line per control, "id CLASS left top width height", sorted, in dialog units of the
// dialog's client area (the pixels mapped back through the dialog's own base units, so that
// dialog managers whose fonts differ in size can be compared). The same source runs against
// the real dialog manager (under Wine) and the hosted one.
#pragma once

#include "platform/windows.h"

// Builds the dialog of `module` (hidden), prints its controls to standard output, destroys it;
// returns 0, or 1 when the dialog cannot be made.
int PrintDialogLayout(HINSTANCE module);
