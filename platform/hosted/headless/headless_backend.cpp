// The headless backend: windows, presents, input, message boxes and settings.
#include <algorithm>
#include <cstdio>

#include "headless/headless.h"
#include "winmm/clock.h"

namespace headless {

HeadlessBackend::HeadlessBackend(const host::ScreenInfo& screen) : screen_(screen) {}

// Closing must leave the entries of audioStreams_ in place, since the loop is still walking the
// list while AudioClose runs. A closed stream stays listed with its open flag cleared.
HeadlessBackend::~HeadlessBackend() {
    for (const AudioStream& stream : audioStreams_) {
        AudioClose(stream.record.id);
    }
}

host::ScreenInfo HeadlessBackend::Screen() {
    return screen_;
}

void HeadlessBackend::SetScreen(const host::ScreenInfo& screen) {
    screen_ = screen;
}

void HeadlessBackend::SetSimulatedClock(bool simulated) {
    simulated_ = simulated;
}

// MonotonicMs hands back exactly the value stored here instead of reading a machine clock.
void HeadlessBackend::SetMonotonicMs(uint64_t ms) {
    monotonic_ = ms;
}

uint64_t HeadlessBackend::MonotonicMs() {
    return monotonic_;
}

bool HeadlessBackend::SimulatedClock() {
    return simulated_;
}

namespace {

// The largest window side the record keeps (larger requests are cut to it).
constexpr int kMaxSide = 16384;

// Resizes a window's pixel store, keeping what overlaps; new pixels are black.
void ResizeStore(WindowRecord& window, int width, int height) {
    // Negative sides become 0 before the cast to size_t, which would otherwise turn them into a
    // huge allocation.
    width = std::clamp(width, 0, kMaxSide);
    height = std::clamp(height, 0, kMaxSide);
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * height, 0);
    // The overlap is measured against the old size, so window.width and window.height may only
    // change after the copy. Going from 2x2 to 3x1 keeps 2 pixels of 1 row, and the third pixel
    // stays black.
    int keepWidth = std::min(width, window.width);
    int keepHeight = std::min(height, window.height);
    for (int y = 0; y < keepHeight; ++y) {
        // Rows are copied one by one because the old and new stores have different row lengths.
        std::copy_n(window.pixels.begin() + static_cast<ptrdiff_t>(y) * window.width, keepWidth,
                    pixels.begin() + static_cast<ptrdiff_t>(y) * width);
    }
    window.pixels.swap(pixels);
    window.width = width;
    window.height = height;
}

// Appends to a record of presents, dropping its older half when it is full.
void KeepPresent(std::vector<PresentedRect>* record, const PresentedRect& rect) {
    // Half the record goes at once, so the cost of shifting the remaining entries is not paid on
    // every present. The newest entries keep their order.
    if (record->size() >= kPresentRecordLimit) {
        record->erase(record->begin(), record->begin() + kPresentRecordLimit / 2);
    }
    record->push_back(rect);
}

}  // namespace

// Gives 0 when a foreign handle has not been registered with AddForeignWindow; no id is used up in
// that case.
host::NativeId HeadlessBackend::CreateNativeWindow(const host::WindowDesc& desc) {
    WindowRecord window;
    window.title = desc.title;
    window.x = desc.x;
    window.y = desc.y;
    window.flags = desc.flags;
    window.foreignHandle = desc.foreignHandle;
    int width = desc.width;
    int height = desc.height;
    // Tested before fullscreen, so a window with both flags takes the size of the foreign window
    // and not that of the screen.
    if (desc.flags & host::kWindowForeign) {
        auto it = foreign_.find(desc.foreignHandle);
        if (it == foreign_.end()) {
            return 0;
        }
        width = it->second.first;
        height = it->second.second;
        window.x = 0;
        window.y = 0;
    } else if (desc.flags & host::kWindowFullscreen) {
        window.x = 0;
        window.y = 0;
        width = screen_.width;
        height = screen_.height;
    }
    // The icon is copied into the record as iconSize squared pixels, so a side of 32 reads 1024
    // values from the caller's buffer.
    if (desc.iconPixels && desc.iconSize > 0) {
        window.iconSize = desc.iconSize;
        window.icon.assign(desc.iconPixels,
                           desc.iconPixels + static_cast<size_t>(desc.iconSize) * desc.iconSize);
    }
    ResizeStore(window, width, height);
    window.id = nextId_++;
    // Kept apart so that the return value does not read the record after it has been moved into
    // the map.
    host::NativeId id = window.id;
    windows_.emplace(id, std::move(window));
    return id;
}

// An unknown id changes no window. The backend-wide presents_ list keeps the rectangles already
// shown in the window; only the window's own list disappears with it.
void HeadlessBackend::DestroyNativeWindow(host::NativeId id) {
    windows_.erase(id);
    // Input still queued for the window goes with it.
    events_.erase(std::remove_if(events_.begin(), events_.end(),
                                 [id](const host::Event& e) { return e.window == id; }),
                  events_.end());
}

void HeadlessBackend::SetNativeWindowGeometry(host::NativeId id, int x, int y, int width,
                                              int height) {
    auto it = windows_.find(id);
    // A foreign window gets its size through SetForeignWindowSize instead, so requests to move or
    // resize it are ignored.
    if (it == windows_.end() || (it->second.flags & host::kWindowForeign)) {
        return;
    }
    it->second.x = x;
    it->second.y = y;
    ResizeStore(it->second, width, height);
}

bool HeadlessBackend::NativeWindowSize(host::NativeId id, int* width, int* height) {
    auto it = windows_.find(id);
    if (it == windows_.end()) {
        return false;
    }
    // Either pointer may be null when the caller wants just one side.
    if (width) {
        *width = it->second.width;
    }
    if (height) {
        *height = it->second.height;
    }
    return true;
}

// Windows that already wrap the handle keep their size; SetForeignWindowSize is the call that
// updates them too.
void HeadlessBackend::AddForeignWindow(uint64_t handle, int width, int height) {
    foreign_[handle] = {width, height};
}

void HeadlessBackend::SetForeignWindowSize(uint64_t handle, int width, int height) {
    foreign_[handle] = {width, height};
    // Several windows may wrap the same handle, and each one is resized and gets its own Resized
    // event.
    for (auto& entry : windows_) {
        WindowRecord& window = entry.second;
        if ((window.flags & host::kWindowForeign) && window.foreignHandle == handle) {
            ResizeStore(window, width, height);
            host::Event event;
            event.type = host::EventType::Resized;
            event.window = window.id;
            event.x = width;
            event.y = height;
            events_.push_back(event);
        }
    }
}

// `pixels` covers the whole client area, so a pixel has the same coordinates in the source and in
// the window. Only the rectangle's overlap with the window is copied and recorded.
void HeadlessBackend::Present(host::NativeId id, const uint32_t* pixels, int pitch, int x, int y,
                              int w, int h) {
    auto it = windows_.find(id);
    if (it == windows_.end() || !pixels) {
        return;
    }
    WindowRecord& window = it->second;
    int left = std::max(x, 0);
    int top = std::max(y, 0);
    // The sum is made in 64 bits because x + w can exceed an int. Limiting it to the pitch as well
    // stops a row from reading into the next one.
    int right = static_cast<int>(std::min<int64_t>({int64_t{x} + w, window.width, pitch}));
    int bottom = static_cast<int>(std::min<int64_t>(int64_t{y} + h, window.height));
    // A rectangle that is empty or wholly outside leaves no trace in the records or the count.
    if (right <= left || bottom <= top) {
        return;
    }
    for (int row = top; row < bottom; ++row) {
        const uint32_t* src = pixels + static_cast<ptrdiff_t>(row) * pitch + left;
        std::copy_n(src, right - left,
                    window.pixels.begin() + static_cast<ptrdiff_t>(row) * window.width + left);
    }
    PresentedRect rect = {id, left, top, right - left, bottom - top};
    KeepPresent(&window.presents, rect);
    KeepPresent(&presents_, rect);
    // Counted separately because KeepPresent drops old entries, so the list sizes do not give the
    // total.
    ++presentCount_;
}

// Forgets the rectangles and the count but leaves the windows' pixels as they are.
void HeadlessBackend::ClearPresents() {
    presents_.clear();
    presentCount_ = 0;
    for (auto& entry : windows_) {
        entry.second.presents.clear();
    }
}

std::vector<host::NativeId> HeadlessBackend::Windows() const {
    std::vector<host::NativeId> ids;
    for (const auto& entry : windows_) {
        ids.push_back(entry.first);
    }
    return ids;
}

// The pointer refers to the entry in the map itself, so it must not be used after
// DestroyNativeWindow for that id.
const WindowRecord* HeadlessBackend::Window(host::NativeId id) const {
    auto it = windows_.find(id);
    return it == windows_.end() ? nullptr : &it->second;
}

void HeadlessBackend::InjectEvent(const host::Event& event) {
    events_.push_back(event);
}

size_t HeadlessBackend::PendingEvents() const {
    return events_.size();
}

bool HeadlessBackend::PollEvent(host::Event* event) {
    if (events_.empty()) {
        return false;
    }
    // With a null pointer the event is still taken off the queue.
    if (event) {
        *event = events_.front();
    }
    events_.pop_front();
    return true;
}

void HeadlessBackend::WaitEvent(uint32_t ms) {
    // Nothing to wait for: input only arrives by injection, and the simulated clock is moved
    // by the idle code of USER, not by waiting. The length asked for is kept for tests.
    lastWaitMs_ = ms;
    ++waits_;
}

void HeadlessBackend::ShowMessageBox(host::NativeId owner, const std::string& title,
                                     const std::string& text, host::MessageIcon icon) {
    std::fprintf(stderr, "%s: %s\n", title.c_str(), text.c_str());
    std::fflush(stderr);
    // The call returns without waiting for a click, so an unattended run does not stop here.
    messageBoxes_.push_back({owner, title, text, icon});
}

}  // namespace headless
