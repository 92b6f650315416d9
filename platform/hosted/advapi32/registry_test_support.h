// The fixture of the registry tests: a hive file of its own in a temporary folder for each
// test, and short forms of the calls the tests make.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "testing/temp_dir.h"
#include "windows.h"

namespace registrytest {

namespace fs = std::filesystem;

// Points the registry functions at a private file through VELMORA_REGISTRY_FILE for the length of
// a test, so tests share no stored values. The file doesn't exist until a test writes it, either
// through the registry calls or directly with WriteFile, and FileText shows the bytes that a call
// left behind. Handles from Create are the test's own to close.
constexpr const char* kKey = "Software\\Brindlemoor\\Velmora_IV";

class HiveTest : public testing::Test {
protected:
    void SetUp() override { setenv("VELMORA_REGISTRY_FILE", file_.c_str(), 1); }
    void TearDown() override { unsetenv("VELMORA_REGISTRY_FILE"); }

    std::string FileText() const {
        // Binary mode keeps carriage returns and NULs as they are; a file that doesn't exist gives
        // an empty text.
        std::ifstream in(file_, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    void WriteFile(const std::string& text) const {
        std::ofstream(file_, std::ios::binary) << text;
    }

    HKEY Create(const char* path = kKey, DWORD* disposition = nullptr) {
        HKEY key = nullptr;
        // A failure here is recorded but doesn't stop the test, which then goes on with a null
        // handle.
        EXPECT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, path, 0, nullptr, REG_OPTION_NON_VOLATILE,
                                  KEY_ALL_ACCESS, nullptr, &key, disposition),
                  ERROR_SUCCESS);
        return key;
    }
    static LONG SetDword(HKEY key, const char* name, DWORD value) {
        return RegSetValueExA(key, name, 0, REG_DWORD, reinterpret_cast<BYTE*>(&value), 4);
    }
    static LONG GetDword(HKEY key, const char* name, DWORD* value) {
        DWORD size = 4;
        return RegQueryValueExA(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(value), &size);
    }

    // These three are initialised in the order they are declared, each from the one before, so the
    // order must stay.
    fixtures::TempDir temp_;
    fs::path folder_ = temp_.path();
    fs::path file_ = folder_ / "registry.reg";
};

}  // namespace registrytest
