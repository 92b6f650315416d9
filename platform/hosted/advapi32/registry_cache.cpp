// The last parsed hive of this process and when it may stand for the file.
#include "registry_cache.h"

#include <ctime>

#include "hosted_reset.h"

namespace advapi32 {
namespace {

// A file changed twice within one tick of its file system's clock may keep its stamp (same
// size, same times, and an inode freed and taken again). A stamp is therefore trusted only
// once its modification lies this far in the past, when any later change must show in it.
constexpr time_t kSettledSeconds = 2;

bool Settled(const timespec& time, const timespec& now) {
    return time.tv_sec + kSettledSeconds < now.tv_sec;
}

// A fresh host reads the file afresh.
void ForgetHive() {
    RegistryCache::Instance().Clear();
}

hosted::ResetRegistrar registrar(&ForgetHive);

}  // namespace

FileStamp FileStamp::Of(const struct stat& info) {
    return FileStamp{info.st_dev, info.st_ino, info.st_size, info.st_mtim, info.st_ctim};
}

bool FileStamp::operator==(const FileStamp& other) const {
    auto same = [](const timespec& a, const timespec& b) {
        return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
    };
    return device == other.device && inode == other.inode && size == other.size &&
           same(modified, other.modified) && same(changed, other.changed);
}

RegistryCache& RegistryCache::Instance() {
    static RegistryCache cache;
    return cache;
}

bool RegistryCache::Find(const std::string& path, const FileStamp& stamp,
                         RegistryDocument* document, bool* parsed) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!held_ || path != path_ || !(stamp == stamp_))
        return false;
    *document = document_;
    *parsed = parsed_;
    return true;
}

void RegistryCache::Keep(const std::string& path, const FileStamp& stamp,
                         const RegistryDocument& document, bool parsed) {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    std::lock_guard<std::mutex> lock(mutex_);
    held_ = Settled(stamp.modified, now);
    if (!held_) {
        document_ = RegistryDocument();
        return;
    }
    path_ = path;
    stamp_ = stamp;
    parsed_ = parsed;
    document_ = document;
}

void RegistryCache::Clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    held_ = false;
    document_ = RegistryDocument();
}

uint64_t RegistryCache::Parses() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return parses_;
}

void RegistryCache::CountParse() {
    std::lock_guard<std::mutex> lock(mutex_);
    ++parses_;
}

}  // namespace advapi32
