// Locating, reading and atomically replacing the hive's file.
#include "registry_file.h"

#include "registry_cache.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "kernel32/error_text.h"

namespace advapi32 {
namespace {

// That is 16777216 bytes: a file of exactly this size is still read, one byte more makes ReadPath
// answer Damaged, and Update then refuses to replace it.
constexpr off_t kMaxFileBytes = 16 << 20;  // larger files are not taken for a settings hive
constexpr const char* kPathVariable = "VELMORA_REGISTRY_FILE";
constexpr const char* kRelativePath = "velmora/registry.reg";
constexpr const char* kTemporarySuffix = ".new";

#ifndef ERROR_REGISTRY_CORRUPT
constexpr LONG kErrorRegistryCorrupt = 1015;
#else
constexpr LONG kErrorRegistryCorrupt = ERROR_REGISTRY_CORRUPT;
#endif

// "/a/b" gives "/a", "/b" gives "/", and a bare "b" gives ".", so the result is never empty and
// can be passed to open or stat as it is.
std::string Folder(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Creates the folder and its missing parents (private to the user, like ~/.config itself).
bool MakeFolders(const std::string& folder) {
    struct stat info;
    if (stat(folder.c_str(), &info) == 0) {
        // stat succeeded and so set no errno; the caller builds its error text from errno.
        if (!S_ISDIR(info.st_mode))
            errno = ENOTDIR;
        return S_ISDIR(info.st_mode);
    }
    // The recursion climbs until it meets an existing folder, then creates the missing ones from
    // the top down on the way back.
    if (folder != "/" && folder != "." && !MakeFolders(Folder(folder)))
        return false;
    // EEXIST counts as success because another process may create the folder between the stat
    // above and this call.
    return mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST;
}

// The file a change must replace: the target of a symbolic link rather than the link.
std::string ResolveLink(const std::string& path) {
    // Renaming over a link would replace the link and leave its target with the old contents.
    // Resolving first also makes processes that reach one file through different links take the
    // same lock.
    struct stat info;
    if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
        return path;
    char resolved[PATH_MAX];
    if (realpath(path.c_str(), resolved) == nullptr)
        return path;
    return resolved;
}

// A change that failed: the file and the reason become part of the error's text
// (FormatMessageA), and the code is returned.
LONG Failure(LONG code, const std::string& path, const std::string& reason) {
    hosted::SetErrorDetail(static_cast<DWORD>(code), "(" + path + ": " + reason + ")");
    return code;
}

// Takes the reason from errno, so call it before anything else can overwrite errno. The code is
// ERROR_ACCESS_DENIED whatever the reason; only the text differs.
LONG SystemFailure(const std::string& path) {
    return Failure(ERROR_ACCESS_DENIED, path, std::strerror(errno));
}

bool WriteAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        // write may take only part of the text: if 4096 of 10000 bytes went out, the next round
        // starts at offset 4096 with 5904 left.
        ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// Holds an exclusive lock on "<path>.lock" for its lifetime.
class FileLock {
public:
    explicit FileLock(const std::string& path) {
        // The lock needs a file of its own: the hive is replaced by rename, so a lock on the hive
        // would stay with the old inode and not stop a writer that opens the new one.
        fd_ = open((path + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd_ < 0)
            return;
        while (flock(fd_, LOCK_EX) != 0) {
            if (errno != EINTR) {
                close(fd_);
                fd_ = -1;
                return;
            }
        }
    }
    ~FileLock() {
        if (fd_ >= 0)
            close(fd_);  // closing releases the lock
    }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    bool Held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

}  // namespace

std::string RegistryFile::DefaultPath() {
    const char* explicitPath = std::getenv(kPathVariable);
    if (explicitPath != nullptr && explicitPath[0] != '\0')
        return explicitPath;
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config != nullptr && config[0] == '/') {  // relative values are to be ignored
        return std::string(config) + "/" + kRelativePath;
    }
    const char* home = std::getenv("HOME");
    if (home == nullptr || home[0] == '\0') {
        // The passwd entry lies in storage that a later lookup may reuse; the path is copied into
        // a string before returning.
        const passwd* entry = getpwuid(getuid());
        home = entry != nullptr ? entry->pw_dir : nullptr;
    }
    if (home == nullptr || home[0] == '\0')
        return {};
    return std::string(home) + "/.config/" + kRelativePath;
}

RegistryFile::State RegistryFile::Read(RegistryDocument* document) const {
    State state = ReadPath(path_, document);
    // A file that fails to parse may still have touched the document, so it is reset here for
    // every state but Ok.
    if (state != State::Ok)
        *document = RegistryDocument();
    return state;
}

RegistryFile::State RegistryFile::ReadPath(const std::string& path, RegistryDocument* document) {
    if (path.empty())
        return State::Missing;
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    // Only a path that does not exist counts as Missing, which Update may create; any other error
    // must stop the write, since a file may be there.
    if (fd < 0)
        return errno == ENOENT || errno == ENOTDIR ? State::Missing : State::Failed;
    struct stat info;
    // Asking the open descriptor rather than the path ties the stamp to the file being read, even
    // if a writer renames a new one into place meanwhile.
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > kMaxFileBytes) {
        close(fd);
        return State::Damaged;
    }
    const FileStamp stamp = FileStamp::Of(info);
    RegistryCache& cache = RegistryCache::Instance();
    bool parsed = false;
    // A file that did not parse can be held too; the hit then answers Damaged without reading it
    // again.
    if (cache.Find(path, stamp, document, &parsed)) {
        close(fd);
        return parsed ? State::Ok : State::Damaged;
    }
    std::string text(static_cast<size_t>(info.st_size), '\0');
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = read(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            close(fd);
            return State::Failed;
        }
        if (n == 0)
            break;  // the file shrank meanwhile
        done += static_cast<size_t>(n);
    }
    close(fd);
    text.resize(done);
    if (text.empty())
        return State::Missing;
    cache.CountParse();
    parsed = document->Parse(text);
    // After a short read, say 60 of 100 bytes, the text does not match the size in the stamp, so
    // the result is not kept.
    if (done == static_cast<size_t>(info.st_size))
        cache.Keep(path, stamp, *document, parsed);
    return parsed ? State::Ok : State::Damaged;
}

LONG RegistryFile::Update(const std::function<bool(RegistryDocument&)>& change) const {
    if (path_.empty())
        return Failure(ERROR_ACCESS_DENIED, "registry file", "no home folder to keep it in");
    std::string target = ResolveLink(path_);
    if (!MakeFolders(Folder(target)))
        return SystemFailure(Folder(target));
    // Taken before the read and held until return, so no other Update can store a change between
    // this read and the rename.
    FileLock lock(target);
    if (!lock.Held())
        return SystemFailure(target + ".lock");

    RegistryDocument document;
    switch (ReadPath(target, &document)) {
        case State::Ok:
            break;
        case State::Missing:
            document = RegistryDocument();
            break;
        case State::Damaged:
            return Failure(kErrorRegistryCorrupt, target,
                           "not a registry file; it is left as it is");
        case State::Failed:
            return SystemFailure(target);
    }
    // Runs with the lock held: calling Update on the same file from inside `change` would wait for
    // ever. False means nothing to store, and the file is not touched.
    if (!change(document))
        return ERROR_SUCCESS;
    return WriteAtomically(target, document.Format());
}

LONG RegistryFile::WriteAtomically(const std::string& path, const std::string& text) {
    // A new hive is readable by its user only; a replaced one passes its permission bits on, so
    // 0644 stays 0644.
    mode_t mode = 0600;
    struct stat info;
    if (stat(path.c_str(), &info) == 0)
        mode = info.st_mode & 07777;

    // One fixed name, used only under the lock: what a writer killed while writing left
    // there is removed by the next one.
    std::string temporary = path + kTemporarySuffix;
    unlink(temporary.c_str());
    // O_EXCL would fail on a leftover file, hence the unlink before it. The file starts as 0600
    // and gets its final mode from fchmod, which the umask does not alter.
    int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return SystemFailure(Folder(path));
    // The data must be on disk before the rename, or a crash could leave the hive's name on an
    // incomplete file.
    bool written = fchmod(fd, mode) == 0 && WriteAll(fd, text) && fsync(fd) == 0;
    // Saved at once, since the close and unlink below may overwrite errno; the first failure is
    // the one reported.
    int error = written ? 0 : errno;
    if (close(fd) != 0 && written) {
        written = false;
        error = errno;
    }
    if (written && rename(temporary.c_str(), path.c_str()) != 0) {
        written = false;
        error = errno;
    }
    if (!written) {
        unlink(temporary.c_str());
        errno = error != 0 ? error : EIO;
        return SystemFailure(path);
    }
    // Make the rename itself durable.
    int folder = open(Folder(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The new contents are already in place here, so failing to open or flush the folder does not
    // turn the result into an error.
    if (folder >= 0) {
        fsync(folder);
        close(folder);
    }
    return ERROR_SUCCESS;
}

}  // namespace advapi32
