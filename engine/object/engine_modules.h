// The engine's two module-handle settings: the module whose resources the engine loads
// (string overrides of reports, the default palette) and the module that owns the windows
// the engine creates. The application sets both whenever it creates a stage; both start null.
#pragma once

#include <windows.h>

HINSTANCE EngineResourceModule();
void SetEngineResourceModule(HINSTANCE module);

HINSTANCE EngineWindowModule();
void SetEngineWindowModule(HINSTANCE module);
