// The hive this process parsed last, kept with the identity of the file it came from so that
// the registry calls of a program start (about ten of them) read and parse the file once, and
// again only after it changes.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <mutex>
#include <string>

#include "registry_document.h"

namespace advapi32 {

// What stat tells of a file's contents: a file replaced by a rename has another inode, one
// changed in place another size or change time.
struct FileStamp {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    timespec changed{};

    static FileStamp Of(const struct stat& info);
    bool operator==(const FileStamp& other) const;
};

class RegistryCache {
public:
    static RegistryCache& Instance();

    // The document parsed from the file at `path` with that stamp; false when it is not held.
    bool Find(const std::string& path, const FileStamp& stamp, RegistryDocument* document,
              bool* parsed);
    // Keeps what the file parsed to (`parsed` false for a file that is not a registry file).
    void Keep(const std::string& path, const FileStamp& stamp, const RegistryDocument& document,
              bool parsed);
    void Clear();

    // How many times a hive file has been parsed in this process.
    uint64_t Parses() const;
    void CountParse();

private:
    mutable std::mutex mutex_;
    bool held_ = false;
    std::string path_;
    FileStamp stamp_;
    bool parsed_ = false;
    RegistryDocument document_;
    uint64_t parses_ = 0;
};

}  // namespace advapi32
