// The mmio functions: handles of open files and their dispatch to MmioFile.
#include <memory>
#include <mutex>
#include <unordered_map>

#include "hosted_reset.h"
#include "mmsystem.h"
#include "winmm/mmio_file.h"

namespace {

// Maps handles to open MmioFile objects in one mutex-guarded table and passes each mmio call on to
// its object. mmioOpenA adds an entry, WithFile finds it for the calls in between, and mmioClose
// takes it out. Those calls run under the table lock, so they wait for each other even on
// different files, and an operation must not call back into these functions because the mutex is
// not recursive.
struct Files {
    std::mutex lock;
    std::unordered_map<uintptr_t, std::unique_ptr<hosted::MmioFile>> open;
    uintptr_t next = 1;
};

Files& TheFiles() {
    static Files files;
    return files;
}

void ResetFiles() {
    Files& files = TheFiles();
    std::lock_guard<std::mutex> guard(files.lock);
    for (auto& entry : files.open) {
        // Close writes out pending buffered data, which destroying the object would not do.
        entry.second->Close();
    }
    files.open.clear();
    files.next = 1;
}

hosted::ResetRegistrar registrar(&ResetFiles);

// Runs `operation` on the file behind `mmio` under the table lock; `failure` when the handle
// is not an open file.
template <typename Result, typename Operation>
Result WithFile(HMMIO mmio, Result failure, Operation operation) {
    Files& files = TheFiles();
    std::lock_guard<std::mutex> guard(files.lock);
    auto it = files.open.find(reinterpret_cast<uintptr_t>(mmio));
    if (it == files.open.end()) {
        return failure;
    }
    return operation(*it->second);
}

}  // namespace

HMMIO WINAPI mmioOpenA(LPSTR name, LPMMIOINFO info, DWORD flags) {
    UINT error = 0;
    std::unique_ptr<hosted::MmioFile> file = hosted::MmioFile::Open(name, flags, &error);
    if (file && info) {
        // A caller's buffer wins over MMIO_ALLOCBUF. Otherwise the flag allocates cchBuffer bytes,
        // or 8192 when no size is given.
        if (info->pchBuffer && info->cchBuffer > 0) {
            file->SetBuffer(info->pchBuffer, info->cchBuffer);
        } else if (flags & MMIO_ALLOCBUF) {
            file->SetBuffer(nullptr, info->cchBuffer > 0 ? info->cchBuffer : 8192);
        }
    } else if (file && (flags & MMIO_ALLOCBUF)) {
        file->SetBuffer(nullptr, 8192);
    }
    if (!file) {
        // On failure the caller's structure is left alone except for the error code.
        if (info) {
            info->wErrorRet = error;
        }
        return nullptr;
    }
    Files& files = TheFiles();
    std::lock_guard<std::mutex> guard(files.lock);
    // Starting the count at 1 keeps the first handles non-null: 0x14, then 0x24.
    uintptr_t value = (files.next++ << 4) | 4;
    HMMIO handle = reinterpret_cast<HMMIO>(value);
    file->SetHandle(handle);
    if (info) {
        // Hands back the buffer pointers, which the caller needs to work in the buffer directly.
        file->GetInfo(info);
    }
    files.open[value] = std::move(file);
    return handle;
}

MMRESULT WINAPI mmioClose(HMMIO mmio, UINT) {
    std::unique_ptr<hosted::MmioFile> file;
    {
        Files& files = TheFiles();
        std::lock_guard<std::mutex> guard(files.lock);
        auto it = files.open.find(reinterpret_cast<uintptr_t>(mmio));
        if (it == files.open.end()) {
            return MMSYSERR_INVALHANDLE;
        }
        // Leaves the table first and closes after the lock is released, so a slow final write does
        // not hold up other files and a second close finds no entry.
        file = std::move(it->second);
        files.open.erase(it);
    }
    return file->Close();
}

LONG WINAPI mmioRead(HMMIO mmio, HPSTR buffer, LONG count) {
    // The typed -1 also fixes the template's result type as LONG.
    return WithFile(mmio, LONG{-1}, [&](hosted::MmioFile& f) { return f.Read(buffer, count); });
}

LONG WINAPI mmioWrite(HMMIO mmio, const char* buffer, LONG count) {
    return WithFile(mmio, LONG{-1}, [&](hosted::MmioFile& f) { return f.Write(buffer, count); });
}

LONG WINAPI mmioSeek(HMMIO mmio, LONG offset, int origin) {
    return WithFile(mmio, LONG{-1}, [&](hosted::MmioFile& f) { return f.Seek(offset, origin); });
}

MMRESULT WINAPI mmioSetBuffer(HMMIO mmio, LPSTR buffer, LONG size, UINT) {
    return WithFile(mmio, MMRESULT{MMSYSERR_INVALHANDLE},
                    [&](hosted::MmioFile& f) { return f.SetBuffer(buffer, size); });
}

MMRESULT WINAPI mmioGetInfo(HMMIO mmio, LPMMIOINFO info, UINT) {
    // Tested before the lookup, so a null structure gives this error even with a bad handle.
    if (!info) {
        return MMSYSERR_INVALPARAM;
    }
    return WithFile(mmio, MMRESULT{MMSYSERR_INVALHANDLE}, [&](hosted::MmioFile& f) {
        f.GetInfo(info);
        return MMRESULT{MMSYSERR_NOERROR};
    });
}

MMRESULT WINAPI mmioSetInfo(HMMIO mmio, const MMIOINFO* info, UINT) {
    if (!info) {
        return MMSYSERR_INVALPARAM;
    }
    return WithFile(mmio, MMRESULT{MMSYSERR_INVALHANDLE},
                    [&](hosted::MmioFile& f) { return f.SetInfo(*info); });
}

MMRESULT WINAPI mmioAdvance(HMMIO mmio, LPMMIOINFO info, UINT flags) {
    // A null info is passed on, since Advance accepts it.
    return WithFile(mmio, MMRESULT{MMSYSERR_INVALHANDLE},
                    [&](hosted::MmioFile& f) { return f.Advance(info, flags); });
}
