// A build against the real Windows headers: the system's multimedia declarations
// stand in for the project's own (platform/mmsystem.h), so the engine and savers compile as is.
#pragma once

#include <windows.h>
#include <mmsystem.h>
