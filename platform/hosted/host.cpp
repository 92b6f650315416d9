// The installed host backend.
#include "host.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace host {
namespace {

std::atomic<Backend*> installed{nullptr};

}  // namespace

Backend& Current() {
    Backend* backend = installed.load(std::memory_order_acquire);
    if (!backend) {
        // A program must install a backend before it calls any Windows function.
        std::fputs("velmora: no host backend installed\n", stderr);
        std::abort();
    }
    return *backend;
}

bool Installed() {
    return installed.load(std::memory_order_acquire) != nullptr;
}

void Install(Backend* backend) {
    installed.store(backend, std::memory_order_release);
}

}  // namespace host
