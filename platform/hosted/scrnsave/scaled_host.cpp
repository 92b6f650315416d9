// The magnifying host of --scale.
#include "scrnsave/scaled_host.h"

#include <algorithm>
#include <cstddef>

namespace scrnsave {

// Looks behind a scaling host that is already installed, so that a caller can wrap the real one
// and not enlarge twice. Only one layer is taken off.
host::Backend* ScaledHost::RealOfInstalled() {
    host::Backend* installed = &host::Current();
    auto* scaled = dynamic_cast<ScaledHost*>(installed);
    return scaled != nullptr ? scaled->real_ : installed;
}

// Division rounds down, so the enlarged picture never exceeds the display; the minimum of 1 keeps
// a large scale from giving an empty screen.
host::ScreenInfo ScaledHost::Screen() {
    host::ScreenInfo screen = real_->Screen();
    screen.width = std::max(screen.width / scale_, 1);
    screen.height = std::max(screen.height / scale_, 1);
    return screen;
}

host::NativeId ScaledHost::CreateNativeWindow(const host::WindowDesc& desc) {
    host::WindowDesc real = desc;
    real.x *= scale_;
    real.y *= scale_;
    real.width *= scale_;
    real.height *= scale_;
    return real_->CreateNativeWindow(real);
}

void ScaledHost::DestroyNativeWindow(host::NativeId id) {
    // The enlarged picture is kept per window and has to go with it.
    enlarged_.erase(id);
    real_->DestroyNativeWindow(id);
}

void ScaledHost::SetNativeWindowGeometry(host::NativeId id, int x, int y, int width, int height) {
    real_->SetNativeWindowGeometry(id, x * scale_, y * scale_, width * scale_, height * scale_);
}

// Either pointer may be null. A remainder is dropped: 1001 real pixels at scale 2 are reported as
// 500. On failure nothing is written.
bool ScaledHost::NativeWindowSize(host::NativeId id, int* width, int* height) {
    int w = 0;
    int h = 0;
    if (!real_->NativeWindowSize(id, &w, &h))
        return false;
    if (width != nullptr)
        *width = w / scale_;
    if (height != nullptr)
        *height = h / scale_;
    return true;
}

void ScaledHost::Present(host::NativeId id, const uint32_t* pixels, int pitch, int x, int y, int w,
                         int h) {
    int realWidth = 0;
    int realHeight = 0;
    if (pixels == nullptr || !real_->NativeWindowSize(id, &realWidth, &realHeight))
        return;
    // The rectangle within the window's (small) client area and the source rows.
    const int right = std::min({x + w, realWidth / scale_, pitch});
    const int bottom = std::min(y + h, realHeight / scale_);
    x = std::max(x, 0);
    y = std::max(y, 0);
    if (right <= x || bottom <= y)
        return;
    // Kept between calls to save allocations. Only the changed rectangle is filled and presented.
    std::vector<uint32_t>& big = enlarged_[id];
    big.resize(static_cast<size_t>(realWidth) * realHeight);
    for (int row = y; row < bottom; ++row) {
        const uint32_t* src = pixels + static_cast<std::ptrdiff_t>(row) * pitch;
        // Source row 5 at scale 3 starts at real row 15; its pixels are widened there, then that
        // row is copied to 16 and 17.
        uint32_t* dst = big.data() + static_cast<std::ptrdiff_t>(row) * scale_ * realWidth;
        for (int col = x; col < right; ++col)
            std::fill_n(dst + col * scale_, scale_, src[col]);
        for (int copy = 1; copy < scale_; ++copy) {
            std::copy_n(dst + x * scale_, (right - x) * scale_,
                        dst + copy * realWidth + x * scale_);
        }
    }
    real_->Present(id, big.data(), realWidth, x * scale_, y * scale_, (right - x) * scale_,
                   (bottom - y) * scale_);
}

bool ScaledHost::PollEvent(host::Event* event) {
    // Polled into a local event, so the real host always has somewhere to write even if the caller
    // passes null.
    host::Event e;
    if (!real_->PollEvent(&e))
        return false;
    switch (e.type) {
        case host::EventType::Resized:
        case host::EventType::MouseMove:
        case host::EventType::MouseDown:
        case host::EventType::MouseUp:
            // Sizes and positions arrive in real pixels, while the saver works in the small ones.
            e.x /= scale_;
            e.y /= scale_;
            break;
        default:
            break;
    }
    if (event != nullptr)
        *event = e;
    return true;
}

}  // namespace scrnsave
