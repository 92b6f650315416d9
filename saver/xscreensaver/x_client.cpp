// The hack tests' X client, over Xlib.
#include "saver/xscreensaver/x_client.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace xhack {
namespace {

// Every call here works on the one Xlib connection opened by the constructor, turning the header's
// untyped pointer back into Xlib's Display. Window changes end with XSync, so the server has
// processed them before the caller goes on. Grab copies the pixels into a Picture, which stays
// valid after the window is gone. Calls other than Connected() need an open connection.
constexpr unsigned long kWhite = 0xFFFFFF;

::Display* Dpy(void* display) {
    return static_cast<::Display*>(display);
}

}  // namespace

XClient::XClient(const std::string& display) : display_(XOpenDisplay(display.c_str())) {}

XClient::~XClient() {
    if (display_ != nullptr)
        XCloseDisplay(Dpy(display_));
}

uint64_t XClient::Root() const {
    return DefaultRootWindow(Dpy(display_));
}

uint64_t XClient::CreateWindow(int width, int height) {
    ::Display* d = Dpy(display_);
    Window window = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, width, height, 0, 0, kWhite);
    XMapWindow(d, window);
    XSync(d, False);
    return window;
}

void XClient::Resize(uint64_t window, int width, int height) {
    XResizeWindow(Dpy(display_), window, width, height);
    XSync(Dpy(display_), False);
}

void XClient::Destroy(uint64_t window) {
    XDestroyWindow(Dpy(display_), window);
    XSync(Dpy(display_), False);
}

Picture XClient::Grab(uint64_t window) {
    ::Display* d = Dpy(display_);
    Picture picture;
    XWindowAttributes attributes;
    // The size is asked for at each grab, so a window resized since the last one is read at its
    // present size.
    if (!XGetWindowAttributes(d, window, &attributes))
        return picture;
    XImage* image =
        XGetImage(d, window, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
    if (image == nullptr)
        return picture;
    picture.width = attributes.width;
    picture.height = attributes.height;
    picture.pixels.resize(size_t(picture.width) * picture.height);
    // XGetPixel takes care of the image's byte order and row layout. The mask drops bits above the
    // 24 colour bits, so white compares equal to 0xFFFFFF in Picture::Coloured.
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            picture.pixels[size_t(y) * picture.width + x] = XGetPixel(image, x, y) & 0xFFFFFF;
    XDestroyImage(image);
    return picture;
}

}  // namespace xhack
