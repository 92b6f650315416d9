// A build against the real Windows headers: the system's common controls declarations
// stand in for the project's own (platform/commctrl.h), so the engine and savers compile as is.
#pragma once

#include <windows.h>
#include <commctrl.h>
