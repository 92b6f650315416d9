// Installing a fresh headless host, and screenshots of its windows.
#include "headless/headless.h"
#include "hosted_reset.h"
#include "png_writer.h"

namespace headless {
namespace {

// Never destroyed at exit: module state torn down during exit may still talk to the host.
HeadlessBackend* installed = nullptr;

}  // namespace

HeadlessBackend& Install(const host::ScreenInfo& screen) {
    // The modules are reset while the previous backend is still there to hear about it.
    hosted::ResetAll();
    HeadlessBackend* previous = installed;
    installed = new HeadlessBackend(screen);
    host::Install(installed);
    delete previous;
    return *installed;
}

HeadlessBackend* Current() {
    if (!installed || !host::Installed() || &host::Current() != installed) {
        return nullptr;
    }
    return installed;
}

bool SavePng(host::NativeId id, const std::string& path) {
    HeadlessBackend* backend = Current();
    const WindowRecord* window = backend ? backend->Window(id) : nullptr;
    if (!window) {
        return false;
    }
    return hosted::SavePng(path, window->pixels.data(), window->width, window->height,
                           window->width);
}

}  // namespace headless
