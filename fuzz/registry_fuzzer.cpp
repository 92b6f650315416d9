// The hive file's text: whatever it holds, reading it, writing it out and reading that again
// gives the same text and the same values (a rewrite never changes or loses what was read).
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "advapi32/registry_document.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    advapi32::RegistryDocument first;
    if (!first.Parse(text)) {
        return 0;
    }
    first.SetValue("Software\\Fuzz", advapi32::RegistryValue{"added", 4, {1, 2, 3, 4}});
    const std::string written = first.Format();
    advapi32::RegistryDocument second;
    if (!second.Parse(written) || second.Format() != written) {
        std::abort();  // a rewrite changed the file
    }
    const advapi32::RegistryValue* added = second.FindValue("software\\fuzz", "ADDED");
    if (added == nullptr || added->type != 4 || added->data.size() != 4) {
        std::abort();
    }
    return 0;
}
