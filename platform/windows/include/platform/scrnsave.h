// A build against the real Windows headers: the system's screen-saver declarations, and the
// hooks that the project's own Windows framework (platform/windows/scrnsave) adds to them.
#pragma once

#include <windows.h>
#include <scrnsave.h>

#include "platform/scrnsave_hooks.h"
