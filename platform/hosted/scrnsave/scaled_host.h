// A host seen through a whole-number magnification (--scale N): the programs see a screen and
// windows N times smaller, and every presented pixel becomes an N x N block of the real
// window (nearest neighbour, so the art stays sharp). Pointer positions and sizes reported by
// the real host are divided by N. Everything else passes through unchanged.
#pragma once

#include <map>
#include <vector>

#include "host.h"

namespace scrnsave {

class ScaledHost : public host::Backend {
public:
    // `real` stays owned by the caller and must outlive this object; `scale` >= 1.
    ScaledHost(host::Backend* real, int scale) : real_(real), scale_(scale) {}

    // The real host behind the installed host: itself unless a ScaledHost is installed.
    static host::Backend* RealOfInstalled();

    host::ScreenInfo Screen() override;
    host::NativeId CreateNativeWindow(const host::WindowDesc& desc) override;
    void DestroyNativeWindow(host::NativeId id) override;
    void SetNativeWindowGeometry(host::NativeId id, int x, int y, int width, int height) override;
    bool NativeWindowSize(host::NativeId id, int* width, int* height) override;
    void Present(host::NativeId id, const uint32_t* pixels, int pitch, int x, int y, int w,
                 int h) override;
    // The real window is larger than the client area the program draws: it draws into memory
    // of its own, which Present enlarges.
    uint32_t* WindowPixels(host::NativeId, int, int) override { return nullptr; }
    bool PollEvent(host::Event* event) override;
    void WaitEvent(uint32_t ms) override { real_->WaitEvent(ms); }
    void WakeWait() override { real_->WakeWait(); }
    uint64_t MonotonicMs() override { return real_->MonotonicMs(); }
    bool SimulatedClock() override { return real_->SimulatedClock(); }
    host::AudioDeviceInfo AudioDevice() override { return real_->AudioDevice(); }
    host::AudioStreamId AudioOpen(const host::AudioFormat& format, host::AudioPull pull,
                                  void* user) override {
        return real_->AudioOpen(format, pull, user);
    }
    void AudioPause(host::AudioStreamId stream, bool paused) override {
        real_->AudioPause(stream, paused);
    }
    void AudioClose(host::AudioStreamId stream) override { real_->AudioClose(stream); }
    void ShowMessageBox(host::NativeId owner, const std::string& title, const std::string& text,
                        host::MessageIcon icon) override {
        real_->ShowMessageBox(owner, title, text, icon);
    }
    bool RenderText(const std::string& text, int pointSize, bool bold, uint8_t* mask, int maskPitch,
                    int* width, int* height) override {
        return real_->RenderText(text, pointSize, bold, mask, maskPitch, width, height);
    }

private:
    host::Backend* real_;
    int scale_;
    std::map<host::NativeId, std::vector<uint32_t>> enlarged_;  // each window's real pixels
};

}  // namespace scrnsave
