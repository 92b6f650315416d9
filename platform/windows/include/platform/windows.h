// A build against the real Windows headers: the system's kernel, USER and GDI declarations
// stand in for the project's own (platform/windows.h), so the engine and savers compile as is.
#pragma once

#include <windows.h>
