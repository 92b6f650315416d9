// The layout of a program's resource table. Each program links one, generated at build time by
// velmora_add_resources (cmake/Resources.cmake); the kernel's resource functions read it.
// This header stands alone (no Windows declarations) so that generated sources can include it.
#pragma once

#include <cstddef>
#include <cstdint>

namespace hosted {

// One resource. Its type and its name are each either a number (the string pointer null) or a
// string compared without regard to letter case ("flic", "PALETTE", "default").
struct ResourceEntry {
    const char* typeName;
    uint16_t typeId;
    const char* name;
    uint16_t id;
    const unsigned char* data;
    uint32_t size;
};

// One string resource (LoadStringA); text is NUL-terminated.
struct StringEntry {
    uint16_t id;
    const char* text;
};

struct ResourceTable {
    const ResourceEntry* entries;
    size_t entryCount;
    const StringEntry* strings;
    size_t stringCount;
};

// The table linked into the program. A generated resource source defines it; programs without
// one get an empty table from a weak default in the kernel.
const ResourceTable& LinkedResources();

}  // namespace hosted
