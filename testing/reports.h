// The reports (message boxes) a test has caused, as "title: text" lines.
#pragma once

#include <string>
#include <vector>

#include "headless/headless.h"

namespace fixtures {

// The message boxes shown so far as "title: text", then forgotten.
inline std::vector<std::string> TakeReports() {
    std::vector<std::string> out;
    for (const auto& box : headless::Current()->MessageBoxes()) {
        out.push_back(box.title + ": " + box.text);
    }
    headless::Current()->ClearMessageBoxes();
    return out;
}

}  // namespace fixtures
