// A build against the real Windows headers: the system's Video for Windows declarations
// stand in for the project's own (platform/vfw.h), so the engine and savers compile as is.
#pragma once

#include <windows.h>
#include <vfw.h>
