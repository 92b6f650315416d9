// The registry functions over the hive file: types, sizes, missing and damaged files, and
// writers in two processes.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "advapi32/registry_test_support.h"

namespace {

namespace fs = std::filesystem;

using registrytest::kKey;

// The bytes of a literal, embedded NULs included, without the final one.
template <size_t N>
std::string Bytes(const char (&text)[N]) {
    // N counts the NUL the language adds, so N - 1 drops just that one: for "a\0b\0\0" N is 6 and
    // the result has the five bytes a, 0, b, 0, 0. Building from a bare pointer would stop at the
    // first NUL.
    return std::string(text, N - 1);
}

class RegistryTest : public registrytest::HiveTest {};

// Writes all cases through one handle, looks at the raw file text, then opens the key again and
// reads every value back, so what is compared has been through the file's text form.
TEST_F(RegistryTest, ValuesKeepTheirTypeAndBytesAcrossTheFile) {
    struct Case {
        const char* name;
        DWORD type;
        std::string bytes;
    };
    // Each case needs its own form in the file. "raw text" has no final NUL and "short" is a
    // REG_DWORD of two bytes, so neither fits the plain string or dword form and both fall back to
    // hex; the 300-byte blob has to wrap over several lines; the empty name is the key's default
    // value.
    const Case cases[] = {
        {"speed", REG_DWORD, Bytes("\x3c\0\0\0")},
        {"text", REG_SZ, Bytes("say \"hi\" to c:\\temp\0")},
        {"raw text", REG_SZ, "no terminator"},
        {"multi", 7, Bytes("a\0b\0\0")},
        {"blob", REG_BINARY, std::string(300, '\xA5')},
        {"empty", REG_BINARY, ""},
        {"short", REG_DWORD, Bytes("\x01\x02")},
        {"", REG_SZ, Bytes("default\0")},
    };
    HKEY key = Create();
    for (const Case& c : cases) {
        ASSERT_EQ(
            RegSetValueExA(key, c.name, 0, c.type, reinterpret_cast<const BYTE*>(c.bytes.data()),
                           static_cast<DWORD>(c.bytes.size())),
            ERROR_SUCCESS);
    }
    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);

    std::string text = FileText();
    // With a start position of 0, rfind can match only at the very beginning, so this is a prefix
    // test.
    EXPECT_EQ(text.rfind("REGEDIT4\n", 0), 0u);
    EXPECT_NE(text.find("\n[HKEY_CURRENT_USER\\Software\\Brindlemoor\\Velmora_IV]\n"
                        "\"speed\"=dword:0000003c\n"
                        "\"text\"=\"say \\\"hi\\\" to c:\\\\temp\"\n"),
              std::string::npos)
        << text;

    // The path differs from the created one only in letter case and must still reach the same key.
    ASSERT_EQ(
        RegOpenKeyExA(HKEY_CURRENT_USER, "SOFTWARE\\brindlemoor\\VELMORA_iv", 0, KEY_READ, &key),
        ERROR_SUCCESS);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        char buffer[400];
        // 99 is none of the types in the table, so a query that leaves the type unset can't pass
        // by luck.
        DWORD type = 99;
        // Goes in as the room in the buffer and comes back as the length of the value; 400 leaves
        // space for the largest case, 300 bytes.
        DWORD size = sizeof buffer;
        ASSERT_EQ(
            RegQueryValueExA(key, c.name, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size),
            ERROR_SUCCESS);
        EXPECT_EQ(type, c.type);
        EXPECT_EQ(std::string(buffer, size), c.bytes);
    }
    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
}

TEST_F(RegistryTest, ShortBuffersGetMoreDataWithTheNeededSize) {
    HKEY key = Create();
    const char text[] = "Velmora";
    ASSERT_EQ(RegSetValueExA(key, "Name", 0, REG_SZ, reinterpret_cast<const BYTE*>(text), 8),
              ERROR_SUCCESS);

    DWORD type = 0;
    DWORD size = 0;
    // Without a data buffer the call is a size query: it succeeds and reports 8, the seven letters
    // and the NUL.
    EXPECT_EQ(RegQueryValueExA(key, "name", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(size, 8u);
    EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));

    // The marks show whether a failing read touches the buffer. With room for 4 of 8 bytes, the
    // call must report the full size and copy nothing, not even the first half.
    char buffer[8] = {'#', '#', '#', '#', '#', '#', '#', '#'};
    size = 4;
    EXPECT_EQ(
        RegQueryValueExA(key, "NAME", nullptr, nullptr, reinterpret_cast<BYTE*>(buffer), &size),
        ERROR_MORE_DATA);
    EXPECT_EQ(size, 8u);
    EXPECT_EQ(std::string(buffer, 8), "########");

    // A buffer without a size gives the call no way to know how much room there is, so it is
    // refused.
    EXPECT_EQ(
        RegQueryValueExA(key, "Name", nullptr, nullptr, reinterpret_cast<BYTE*>(buffer), nullptr),
        ERROR_INVALID_PARAMETER);
    DWORD value = 0;
    EXPECT_EQ(GetDword(key, "missing", &value), ERROR_FILE_NOT_FOUND);
    RegCloseKey(key);
}

TEST_F(RegistryTest, MissingFileReadsEmptyAndTheFirstCreateMakesIt) {
    HKEY key = nullptr;
    EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, kKey, 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
    // Opening a key for reading must not create the file as a side effect.
    EXPECT_FALSE(fs::exists(file_));

    // The folder is made as well, from the usual configuration location.
    unsetenv("VELMORA_REGISTRY_FILE");
    setenv("XDG_CONFIG_HOME", (folder_ / "config").c_str(), 1);
    DWORD disposition = 0;
    key = Create(kKey, &disposition);
    EXPECT_EQ(disposition, static_cast<DWORD>(REG_CREATED_NEW_KEY));
    RegCloseKey(key);
    // This key was never created by itself; it exists because it is a parent of kKey, so the call
    // reports an existing key, in spite of the different case.
    key = Create("software\\Brindlemoor", &disposition);
    EXPECT_EQ(disposition, static_cast<DWORD>(REG_OPENED_EXISTING_KEY));
    RegCloseKey(key);
    // The environment belongs to the whole process, so the variable must not stay set for the
    // tests that run after this one.
    unsetenv("XDG_CONFIG_HOME");

    file_ = folder_ / "config/velmora/registry.reg";
    // Only one section is written: opening the parent key above added none of its own.
    EXPECT_EQ(FileText(), "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Brindlemoor\\Velmora_IV]\n\n");
    // Nothing is left behind but the file and its lock.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(file_.parent_path())) {
        names.push_back(entry.path().filename());
    }
    // A directory is listed in no particular order, so the names are sorted before the comparison.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"registry.reg", "registry.reg.lock"}));
}

TEST_F(RegistryTest, FileThatIsNotARegistryReadsEmptyAndIsNeverOverwritten) {
    const std::string garbage = Bytes("\x89PNG\r\n\x1a\n\0\0 not a hive");
    WriteFile(garbage);
    HKEY key = nullptr;
    EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, kKey, 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
    EXPECT_NE(RegCreateKeyExA(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                              nullptr),
              ERROR_SUCCESS);
    // The hive's root opens even when the file can't be read, which gives a handle with write
    // access and lets the next line prove that the write itself is refused.
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, nullptr, 0, KEY_ALL_ACCESS, &key), ERROR_SUCCESS);
    EXPECT_NE(SetDword(key, "speed", 60), ERROR_SUCCESS);
    RegCloseKey(key);
    EXPECT_EQ(FileText(), garbage);
}

TEST_F(RegistryTest, DamagedLinesSurviveAWriteAndTheRestStillReads) {
    const std::string damaged =
        "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Brindlemoor\\Velmora_IV]\n"
        "\"sprite 1 count\"=dword:00000002\n"
        "\"speed\"=dword:zz\n"
        "\xff\xfe garbage \x01\n";
    WriteFile(damaged);
    HKEY key = Create();
    DWORD value = 0;
    EXPECT_EQ(GetDword(key, "sprite 1 count", &value), ERROR_SUCCESS);
    EXPECT_EQ(value, 2u);
    // A value whose line can't be parsed reads as missing, not as zero.
    EXPECT_EQ(GetDword(key, "speed", &value), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(SetDword(key, "sprite 2 count", 7), ERROR_SUCCESS);
    RegCloseKey(key);
    // The new line goes after the last line of its section, behind the garbage, and every earlier
    // byte stays as it was.
    EXPECT_EQ(FileText(), damaged + "\"sprite 2 count\"=dword:00000007\n\n");
}

TEST_F(RegistryTest, HandlesKeepTheirAccessAndUnknownOnesFail) {
    HKEY key = Create();
    RegCloseKey(key);
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, kKey, 0, KEY_READ, &key), ERROR_SUCCESS);
    // The access given at opening stays with the handle: KEY_READ refuses a write although the key
    // exists.
    EXPECT_EQ(SetDword(key, "speed", 1), ERROR_ACCESS_DENIED);
    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(key), ERROR_INVALID_HANDLE);
    // Once closed, the handle is unknown, so the error changes from denied access to an invalid
    // handle.
    EXPECT_EQ(SetDword(key, "speed", 1), ERROR_INVALID_HANDLE);

    // A subkey opened from an open key; names the file cannot hold are refused.
    key = Create("Software");
    HKEY sub = nullptr;
    EXPECT_EQ(RegOpenKeyExA(key, "Brindlemoor\\Velmora_IV", 0, KEY_ALL_ACCESS, &sub),
              ERROR_SUCCESS);
    EXPECT_EQ(SetDword(sub, "speed", 42), ERROR_SUCCESS);
    // A leading or doubled backslash leaves an empty key name in the path, and a line break would
    // split the section's heading in the file.
    for (const char* bad : {"\\Lead", "Double\\\\Slash", "Line\nBreak"}) {
        SCOPED_TRACE(bad);
        HKEY none = nullptr;
        EXPECT_EQ(RegCreateKeyExA(key, bad, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &none, nullptr),
                  ERROR_INVALID_PARAMETER);
    }
    EXPECT_EQ(SetDword(sub, "bad\nname", 1), ERROR_INVALID_PARAMETER);
    RegCloseKey(sub);
    RegCloseKey(key);
    // 42 is 2a in hexadecimal.
    EXPECT_NE(FileText().find("\"speed\"=dword:0000002a"), std::string::npos);
}

// Both children add their values to the same file at once. A save that didn't take in what the
// other process had just written would drop some of its values, and the final loop would find them
// missing.
TEST_F(RegistryTest, WritersInTwoProcessesKeepEachOthersValues) {
    constexpr int kValuesEach = 40;
    pid_t children[2];
    for (int child = 0; child < 2; ++child) {
        children[child] = fork();
        ASSERT_GE(children[child], 0);
        if (children[child] == 0) {
            int failures = 0;
            for (int i = 0; i < kValuesEach; ++i) {
                HKEY key = nullptr;
                failures += RegCreateKeyExA(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_ALL_ACCESS,
                                            nullptr, &key, nullptr) != 0;
                std::string name = "p" + std::to_string(child) + "-" + std::to_string(i);
                // The number tells both writer and turn: child 1 stores 1005 under "p1-5", so a
                // value that lands under the wrong name shows up.
                DWORD value = static_cast<DWORD>(child * 1000 + i);
                // Failures are counted, not asserted, because a failed expectation in the child
                // would be recorded only in the child's memory; the exit status carries the result
                // to the parent.
                failures += SetDword(key, name.c_str(), value) != ERROR_SUCCESS;
                RegCloseKey(key);
            }
            // _exit leaves without returning into the test runner and without running TearDown or
            // the fixture's destructors, which are the parent's to run.
            _exit(failures == 0 ? 0 : 1);
        }
    }
    for (pid_t child : children) {
        int status = 0;
        // Both children must have ended before the values are read, or a late write would look
        // like a lost one.
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    HKEY key = Create();
    for (int child = 0; child < 2; ++child) {
        for (int i = 0; i < kValuesEach; ++i) {
            std::string name = "p" + std::to_string(child) + "-" + std::to_string(i);
            SCOPED_TRACE(name);
            DWORD value = 0;
            EXPECT_EQ(GetDword(key, name.c_str(), &value), ERROR_SUCCESS);
            EXPECT_EQ(value, static_cast<DWORD>(child * 1000 + i));
        }
    }
    RegCloseKey(key);
}

}  // namespace
