// Machine: the emulated PC's video card, keyboard buffer, disk and memory.
#include "wheelview/host/machine.h"

#include <sys/stat.h>

#include <cstdlib>
#include <cstring>

#include "wheelview/host/dos_keys.h"
#include "wheelview/host/presenter.h"

namespace {

// Keeps the state of one emulated PC and carries out the program's service calls on it. The
// constructor stores the object in this pointer and the destructor clears it, so services work
// only in between. Keyboard calls first give the presenter a chance to push bytes through
// PressKey, then look at the queue. Open files and memory blocks are tracked in maps, from which
// the destructor releases whatever the program left behind.
Machine* current = nullptr;

// What a VGA BIOS leaves in BX for read colour page state: paging mode 0, current page 0.
constexpr uint16_t kVgaColorPageState = 0x0000;

// The 16 colours of the text modes and a grey scale, as mode 13h loads them (6-bit levels);
// the registers after them keep black here.
constexpr uint8_t kDefaultDac[32][3] = {
    {0, 0, 0},    {0, 0, 42},   {0, 42, 0},   {0, 42, 42},  {42, 0, 0},   {42, 0, 42},
    {42, 21, 0},  {42, 42, 42}, {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63},
    {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63}, {0, 0, 0},    {5, 5, 5},
    {8, 8, 8},    {11, 11, 11}, {14, 14, 14}, {17, 17, 17}, {20, 20, 20}, {24, 24, 24},
    {28, 28, 28}, {32, 32, 32}, {36, 36, 36}, {40, 40, 40}, {45, 45, 45}, {50, 50, 50},
    {56, 56, 56}, {63, 63, 63},
};

}  // namespace

Machine::Machine() {
    if (current) {
        std::fprintf(stderr, "wheelview: a second emulated machine was started\n");
        std::abort();
    }
    current = this;
}

Machine::~Machine() {
    for (auto& [handle, file] : files_) {
        if (file.host) {
            std::fclose(file.host);
        }
    }
    for (auto& [block, size] : blocks_) {
        std::free(block);
    }
    current = nullptr;
}

Machine& Machine::Current() {
    if (!current) {
        std::fprintf(stderr, "wheelview: DOS service called without an emulated machine\n");
        std::abort();
    }
    return *current;
}

void Machine::AddFile(const std::string& name, std::vector<uint8_t> bytes) {
    disk_[name] = std::move(bytes);
}

void Machine::LoadDefaultDac() {
    dac_.fill(0);
    std::memcpy(dac_.data(), kDefaultDac, sizeof(kDefaultDac));
}

void Machine::SetMode(uint8_t mode) {
    // The frame and DAC are saved on leaving mode 13h, before a later entry can clear them.
    // Setting mode 13h while already in it clears the screen without saving.
    if (mode_ == kVideoMode13h && mode != kVideoMode13h) {
        lastFrame_.assign(frame_.begin(), frame_.end());
        lastDac_.assign(dac_.begin(), dac_.end());
    }
    mode_ = mode;
    if (mode == kVideoMode13h) {
        frame_.fill(0);
        LoadDefaultDac();
    }
    if (presenter_) {
        presenter_->ModeChanged(*this);
    }
}

uint16_t Machine::ReadColorPageState(uint16_t bx) const {
    // Older cards' BIOSes do not know the function and return with BX untouched.
    return card_ == VideoCard::kVga ? kVgaColorPageState : bx;
}

void Machine::SetDacBlock(uint16_t first, uint16_t count, const uint8_t* table) {
    // The sum is computed in 32 bits and cannot wrap. Triples past register 255 are dropped: first
    // 255 with count 2 stores one.
    for (uint32_t i = 0; i < count && first + i < 256; ++i) {
        for (int component = 0; component < 3; ++component) {
            dac_[(first + i) * 3 + component] = table[i * 3 + component] & 0x3F;
        }
    }
}

bool Machine::KeyAvailable() {
    ++keyboardPolls_;
    if (presenter_) {
        // The presenter runs before the queue is tested, so a key it presses is reported by this
        // same poll.
        presenter_->KeyboardPolled(*this);
    }
    return !keys_.empty();
}

uint8_t Machine::ReadKey() {
    if (keys_.empty() && presenter_) {
        presenter_->WaitForKey(*this);
    }
    if (keys_.empty()) {
        // With no presenter, or one that pressed nothing, the read yields Escape instead of
        // blocking.
        return kAsciiEscape;
    }
    uint8_t byte = keys_.front();
    keys_.pop_front();
    return byte;
}

void Machine::WriteStdout(const char* text, uint16_t length) {
    output_.append(text, length);
    if (echoOutput_) {
        std::fwrite(text, 1, length, stdout);
        std::fflush(stdout);
    }
}

int Machine::OpenFile(const char* name) {
    OpenedFile file;
    auto held = disk_.find(name);
    if (held != disk_.end()) {
        // This points into disk_, where adding other names does not move the bytes. The same name
        // must not be replaced while it is open, since the cursor would then belong to the old
        // contents.
        file.bytes = &held->second;
    } else {
        // Only regular files open, as on DOS, where a directory is not a file.
        struct stat status;
        if (!hostDirectory_ || std::strchr(name, '/') || stat(name, &status) != 0 ||
            !S_ISREG(status.st_mode)) {
            return -1;
        }
        file.host = std::fopen(name, "rb");
        if (!file.host) {
            return -1;
        }
    }
    // Handles count up and are not reused, so a closed one stays unknown to ReadFile.
    int handle = nextHandle_++;
    files_[handle] = file;
    return handle;
}

int Machine::ReadFile(int handle, void* buffer, uint16_t count) {
    auto found = files_.find(handle);
    if (found == files_.end()) {
        return -1;
    }
    OpenedFile& file = found->second;
    if (file.host) {
        size_t got = std::fread(buffer, 1, count, file.host);
        // An error counts only when no byte arrived; a partial read returns its bytes, and 0 means
        // the end of the file.
        return got == 0 && std::ferror(file.host) ? -1 : int(got);
    }
    // The position never passes the size, so this cannot wrap. A 3-byte file read with count 8
    // gives 3, then 0.
    size_t left = file.bytes->size() - file.position;
    size_t got = left < count ? left : count;
    if (got > 0) {
        std::memcpy(buffer, file.bytes->data() + file.position, got);
    }
    file.position += got;
    return int(got);
}

void Machine::CloseFile(int handle) {
    auto found = files_.find(handle);
    if (found == files_.end()) {
        return;
    }
    if (found->second.host) {
        std::fclose(found->second.host);
    }
    files_.erase(found);
}

void* Machine::Allocate(uint32_t bytes) {
    // Comparing with the remainder avoids a sum that could overflow, provided the limit is not set
    // below the memory in use.
    if (bytes > memoryLimit_ - memoryInUse_) {
        return nullptr;
    }
    // malloc(0) may return null, which the caller would take for a lack of memory. An empty
    // request still adds 0 to the memory in use.
    void* block = std::malloc(bytes ? bytes : 1);
    if (!block) {
        return nullptr;
    }
    blocks_[block] = bytes;
    memoryInUse_ += bytes;
    return block;
}

void Machine::Free(void* block) {
    auto found = blocks_.find(block);
    // Null or a pointer that Allocate did not hand out is not in the map and is ignored.
    if (found == blocks_.end()) {
        return;
    }
    memoryInUse_ -= found->second;
    std::free(block);
    blocks_.erase(found);
}
