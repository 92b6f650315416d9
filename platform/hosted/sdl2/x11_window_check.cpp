// X11 window validation and watching for wrapped foreign windows.
#include "x11_window_check.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <mutex>
#include <set>

namespace sdl2 {
namespace {

// Replaces Xlib's fatal error handling with handlers that take notes. A probe on a connection of
// its own sets this flag for the length of one question, while the lasting handler collects the
// ids of vanished windows in a set that TakeX11WindowGone empties one by one. Other errors go on
// to the handler that was there before.
bool g_failed = false;

int RecordError(Display*, XErrorEvent*) {
    g_failed = true;
    return 0;
}

// Windows whose requests failed with BadWindow or BadDrawable, until the backend takes them.
std::mutex g_goneLock;
std::set<uint64_t> g_gone;
XErrorHandler g_previousHandler = nullptr;

int RecordGoneWindow(Display* display, XErrorEvent* error) {
    if (error->error_code == BadWindow || error->error_code == BadDrawable) {
        std::lock_guard<std::mutex> hold(g_goneLock);
        g_gone.insert(error->resourceid);
        return 0;
    }
    return g_previousHandler ? g_previousHandler(display, error) : 0;
}

}  // namespace

bool X11WindowExists(uint64_t windowId) {
    if (windowId == 0) {
        return false;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        return false;
    }
    g_failed = false;
    XErrorHandler previous = XSetErrorHandler(RecordError);
    XWindowAttributes attributes;
    Status ok = XGetWindowAttributes(display, static_cast<Window>(windowId), &attributes);
    // Errors must arrive while RecordError is still in place, as the handler is shared by the
    // whole process.
    XSync(display, False);
    XSetErrorHandler(previous);
    XCloseDisplay(display);
    return ok != 0 && !g_failed;
}

uint64_t X11RootWindow() {
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        return 0;
    }
    uint64_t root = DefaultRootWindow(display);
    XCloseDisplay(display);
    return root;
}

void CatchGoneX11WindowErrors() {
    // Installing twice would save RecordGoneWindow as its own predecessor, and any other error
    // would then recurse without end.
    if (!g_previousHandler) {
        g_previousHandler = XSetErrorHandler(RecordGoneWindow);
    }
}

void WatchForeignX11Window(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) {
        return;
    }
    CatchGoneX11WindowErrors();
    XSelectInput(info.info.x11.display, info.info.x11.window, StructureNotifyMask | ExposureMask);
    // Xlib only buffers the request; without the flush it could wait there until some later call.
    XFlush(info.info.x11.display);
}

bool TakeX11WindowGone(uint64_t windowId) {
    std::lock_guard<std::mutex> hold(g_goneLock);
    // Erasing yields 1 for a recorded id and 0 otherwise, so each record is reported once.
    return g_gone.erase(windowId) != 0;
}

}  // namespace sdl2
