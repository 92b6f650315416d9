// A small X client for the hack tests: makes, resizes and destroys windows on the test's X
// server and reads what they show. The X headers stay in x_client.cpp.
#pragma once

#include <cstdint>
#include <string>

#include "saver/xscreensaver/x_session.h"

namespace xhack {

class XClient {
public:
    explicit XClient(const std::string& display);
    ~XClient();
    XClient(const XClient&) = delete;
    XClient& operator=(const XClient&) = delete;

    bool Connected() const { return display_ != nullptr; }
    uint64_t Root() const;
    // A mapped top-level window with a white background, as a host program's window.
    uint64_t CreateWindow(int width, int height);
    void Resize(uint64_t window, int width, int height);
    void Destroy(uint64_t window);
    // What the window shows now (empty when it cannot be read).
    Picture Grab(uint64_t window);

private:
    void* display_ = nullptr;  // Display*
};

}  // namespace xhack
