// The reset registry of the hosted modules.
#include "hosted_reset.h"

#include <mutex>
#include <vector>

namespace hosted {
namespace {

struct Registry {
    std::mutex lock;
    std::vector<ResetFunction> functions;
};

// Constructed on first use: registrars run during static initialisation in any order.
Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

}  // namespace

void RegisterReset(ResetFunction reset) {
    if (!reset) {
        return;
    }
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> guard(registry.lock);
    for (ResetFunction f : registry.functions) {
        if (f == reset) {
            return;
        }
    }
    registry.functions.push_back(reset);
}

void ResetAll() {
    std::vector<ResetFunction> functions;
    {
        Registry& registry = TheRegistry();
        std::lock_guard<std::mutex> guard(registry.lock);
        functions = registry.functions;
    }
    // Called without the lock: a reset may itself use other modules.
    for (ResetFunction f : functions) {
        f();
    }
}

}  // namespace hosted
