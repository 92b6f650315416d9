// The resources of the hosted program: which table the resource functions read, the program's
// module instance, and a way for tests to install resources of their own.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "kernel32/resource_table.h"
#include "windows.h"

namespace hosted {

// The instance handle of the program's own module (GetModuleHandleA(nullptr)). The resource
// functions accept it and a null module.
HINSTANCE ProgramInstance();

// Makes the resource functions read a copy of `table` (entries, names and bytes are copied)
// until the next reset or the next call; handles and locked addresses of earlier test tables
// stay valid until the next reset.
void SetTestResources(const ResourceTable& table);
// Goes back to the table linked into the program (the state after a reset).
void UseProgramResources();

// Builds a table in a test: types and names are strings or MAKEINTRESOURCE numbers.
class TestResources {
public:
    TestResources& Add(LPCSTR type, LPCSTR name, const void* data, size_t size);
    TestResources& Add(LPCSTR type, LPCSTR name, const std::vector<uint8_t>& data) {
        return Add(type, name, data.data(), data.size());
    }
    TestResources& AddString(UINT id, const std::string& text);
    // Installs the table with SetTestResources.
    void Install() const;

private:
    struct Item {
        bool typeIsId;
        uint16_t typeId;
        std::string typeName;
        bool nameIsId;
        uint16_t id;
        std::string name;
        std::vector<uint8_t> data;
    };
    std::vector<Item> items_;
    std::vector<std::pair<uint16_t, std::string>> strings_;
};

}  // namespace hosted
