// The file that holds the current user's hive, and safe changes to it.
//
// Reads take the file as it is: a missing file, one that cannot be read and one that is not a
// registry file all read as an empty hive. Changes are serialised between processes by an
// exclusive lock on "<file>.lock" beside it; under the lock the file is read again (so that no
// process overwrites what another has just stored), changed, written to a temporary file in
// the same folder ("<file>.new", reused by the next writer when one dies meanwhile), flushed
// to disk and renamed over the old one. Lines that cannot be read are kept as they are. A
// file that is not a registry file at all (no "REGEDIT4" first line) is never overwritten:
// changes to it fail until the user repairs or removes it. A file read again unchanged is not
// parsed again (see registry_cache.h).
#pragma once

#include <functional>
#include <string>

#include "registry_document.h"
#include "windows.h"

namespace advapi32 {

class RegistryFile {
public:
    enum class State {
        Ok,       // read and parsed
        Missing,  // no file yet (or an empty one): an empty hive that may be written
        Damaged,  // not a registry file: reads as empty, never overwritten
        Failed,   // the file exists but cannot be read
    };

    // $VELMORA_REGISTRY_FILE when set, else $XDG_CONFIG_HOME/velmora/registry.reg, else
    // ~/.config/velmora/registry.reg; empty when there is no home folder to use.
    static std::string DefaultPath();

    explicit RegistryFile(std::string path) : path_(std::move(path)) {}

    // Reads the hive into `document` (empty unless the state is Ok).
    State Read(RegistryDocument* document) const;

    // Applies `change` to the hive under the lock; when it returns true the file is replaced.
    // Returns ERROR_SUCCESS, or the failure (the file is then unchanged).
    LONG Update(const std::function<bool(RegistryDocument&)>& change) const;

private:
    static State ReadPath(const std::string& path, RegistryDocument* document);
    static LONG WriteAtomically(const std::string& path, const std::string& text);

    std::string path_;
};

}  // namespace advapi32
