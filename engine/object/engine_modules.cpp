// The engine's module-handle settings.
#include "engine/object/engine_modules.h"

namespace {
// Each getter returns the handle last given to its setter; nothing is loaded or freed here, so the
// module's lifetime stays the caller's concern.
HINSTANCE resourceModule = nullptr;
HINSTANCE windowModule = nullptr;
}  // namespace

HINSTANCE EngineResourceModule() {
    return resourceModule;
}
void SetEngineResourceModule(HINSTANCE module) {
    resourceModule = module;
}

HINSTANCE EngineWindowModule() {
    return windowModule;
}
void SetEngineWindowModule(HINSTANCE module) {
    windowModule = module;
}
