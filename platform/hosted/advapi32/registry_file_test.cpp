// The hive file under stress: values of the largest size, reading a file that has not changed,
// and writers killed while they write.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "advapi32/registry_cache.h"
#include "advapi32/registry_document.h"
#include "advapi32/registry_test_support.h"

namespace {

namespace fs = std::filesystem;

using registrytest::kKey;

class RegistryFileTest : public registrytest::HiveTest {
protected:
    // The names in the hive's folder, sorted.
    std::vector<std::string> FolderNames() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder_)) {
            names.push_back(entry.path().filename());
        }
        std::sort(names.begin(), names.end());
        return names;
    }
    static DWORD Dword(HKEY key, const char* name) {
        DWORD value = 0;
        GetDword(key, name, &value);
        return value;
    }
};

TEST_F(RegistryFileTest, TheLargestValueGoesInAndComesBack) {
    std::vector<BYTE> blob(1 << 20);
    for (size_t i = 0; i < blob.size(); ++i) {
        blob[i] = BYTE(i * 7 + (i >> 9));
    }
    HKEY key = Create();
    ASSERT_EQ(RegSetValueExA(key, "blob", 0, REG_BINARY, blob.data(), DWORD(blob.size())),
              ERROR_SUCCESS);
    EXPECT_EQ(RegSetValueExA(key, "more", 0, REG_BINARY, blob.data(), DWORD(blob.size() + 1)),
              ERROR_INVALID_PARAMETER);
    ASSERT_EQ(SetDword(key, "after", 5), ERROR_SUCCESS);  // a change parses the file again
    std::vector<BYTE> back(blob.size() + 1, 0xEE);
    DWORD size = DWORD(back.size());
    ASSERT_EQ(RegQueryValueExA(key, "blob", nullptr, nullptr, back.data(), &size), ERROR_SUCCESS);
    EXPECT_EQ(size, blob.size());
    EXPECT_TRUE(std::equal(blob.begin(), blob.end(), back.begin()));
    EXPECT_EQ(back.back(), 0xEE);
    EXPECT_EQ(Dword(key, "after"), 5u);
    RegCloseKey(key);
}

TEST_F(RegistryFileTest, AnUnchangedFileIsParsedOnceAndAChangedOneAgain) {
    const std::string text =
        std::string("REGEDIT4\n\n[HKEY_CURRENT_USER\\") + kKey + "]\n\"speed\"=dword:0000003c\n\n";
    WriteFile(text);
    const auto old = fs::last_write_time(file_) - std::chrono::hours(1);
    fs::last_write_time(file_, old);
    // (A file written within the last seconds is parsed on every read: it may change again
    // within one tick of its clock without a new stamp.)
    const uint64_t before = advapi32::RegistryCache::Instance().Parses();
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, kKey, 0, KEY_READ, &key), ERROR_SUCCESS);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(Dword(key, "speed"), 60u);
    }
    EXPECT_EQ(advapi32::RegistryCache::Instance().Parses() - before, 1u);
    // Same size, other contents and time.
    std::string changed = text;
    changed.replace(changed.find("3c"), 2, "3d");
    WriteFile(changed);
    fs::last_write_time(file_, old + std::chrono::seconds(1));
    EXPECT_EQ(Dword(key, "speed"), 61u);
    EXPECT_EQ(advapi32::RegistryCache::Instance().Parses() - before, 2u);
    RegCloseKey(key);
}

// Writer `index` in a child process: stores ever larger counts under its own name, telling the
// parent through `ready` once the first is stored, until it is killed.
[[noreturn]] void CountForever(int index, int ready) {
    HKEY key = nullptr;
    RegCreateKeyExA(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr);
    const std::string name = "writer " + std::to_string(index);
    DWORD count = 0, size = 4;
    RegQueryValueExA(key, name.c_str(), nullptr, nullptr, reinterpret_cast<BYTE*>(&count), &size);
    for (bool first = true;; first = false) {
        ++count;
        RegSetValueExA(key, name.c_str(), 0, REG_DWORD, reinterpret_cast<BYTE*>(&count), 4);
        if (first && write(ready, "+", 1) != 1) {
            _exit(1);
        }
        usleep(50);  // a lock freed and taken back at once would starve the other writer
    }
}

TEST_F(RegistryFileTest, WritersKilledWhileWritingLeaveOldOrNewValuesAndNoTemporaries) {
    constexpr int kRounds = 500;  // two kills each
    HKEY key = Create();
    const std::vector<BYTE> bulk(16 << 10, 0x5A);  // makes each write take a while
    ASSERT_EQ(RegSetValueExA(key, "bulk", 0, REG_BINARY, bulk.data(), DWORD(bulk.size())),
              ERROR_SUCCESS);
    std::mt19937 random(19);
    DWORD seen[2] = {0, 0};
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int pipeEnds[2];
        ASSERT_EQ(pipe(pipeEnds), 0);
        pid_t writers[2];
        for (int w = 0; w < 2; ++w) {
            writers[w] = fork();
            ASSERT_GE(writers[w], 0);
            if (writers[w] == 0) {
                close(pipeEnds[0]);
                CountForever(w, pipeEnds[1]);
            }
        }
        close(pipeEnds[1]);
        char started[2];
        EXPECT_EQ(read(pipeEnds[0], started, 1) + read(pipeEnds[0], started + 1, 1), 2);
        close(pipeEnds[0]);
        usleep(std::uniform_int_distribution<useconds_t>(0, 2000)(random));
        for (pid_t writer : writers) {
            kill(writer, SIGKILL);
            waitpid(writer, nullptr, 0);
        }

        advapi32::RegistryDocument document;
        ASSERT_TRUE(document.Parse(FileText()));
        for (int w = 0; w < 2; ++w) {
            const advapi32::RegistryValue* count =
                document.FindValue(kKey, "writer " + std::to_string(w));
            ASSERT_NE(count, nullptr);
            ASSERT_EQ(count->data.size(), 4u);
            DWORD value = 0;
            std::memcpy(&value, count->data.data(), 4);
            EXPECT_GE(value, seen[w]);  // the count before the kill or a later one
            seen[w] = value;
        }
        const advapi32::RegistryValue* kept = document.FindValue(kKey, "bulk");
        ASSERT_NE(kept, nullptr);
        EXPECT_EQ(kept->data, bulk);
    }
    // The next write leaves nothing behind but the file and its lock.
    ASSERT_EQ(SetDword(key, "after", 1), ERROR_SUCCESS);
    EXPECT_EQ(FolderNames(), (std::vector<std::string>{"registry.reg", "registry.reg.lock"}));
    RegCloseKey(key);
}

}  // namespace
