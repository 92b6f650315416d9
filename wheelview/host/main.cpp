// wheelview on Linux: the emulated PC set up from the environment, running the DOS program.
#include <cstdio>
#include <memory>
#include <string>

#include "wheelview/core/wheel.h"
#include "wheelview/host/headless_presenter.h"
#include "wheelview/host/host_settings.h"
#include "wheelview/host/machine.h"
#include "wheelview/host/screenshot.h"
#include "wheelview/host/sdl_presenter.h"

namespace {

constexpr int kHostFailure = 2;  // the machine could not run the program as asked

// The last frame the program showed, as a PNG. False after reporting why not.
bool WriteScreenshot(const HostSettings& settings, const Machine& machine) {
    const std::vector<uint8_t>* frame = &machine.lastFrame();
    const std::vector<uint8_t>* dac = &machine.lastDac();
    if (frame->empty()) {
        std::fprintf(stderr, "wheelview: no screenshot written: nothing was shown in mode 13h\n");
        return true;  // nothing to show is not a failure of the run
    }
    std::string error;
    if (!SaveScreenshot(settings.screenshot, frame->data(), dac->data(), settings.screenshotWidth,
                        settings.screenshotHeight, error)) {
        std::fprintf(stderr, "wheelview: screenshot not written: %s\n", error.c_str());
        return false;
    }
    return true;
}

}  // namespace

int main() {
    HostSettings settings;
    std::string error;
    if (!settings.Read(error)) {
        std::fprintf(stderr, "wheelview: %s\n", error.c_str());
        return kHostFailure;
    }
    std::unique_ptr<Presenter> presenter;
    SdlPresenter* windowed = nullptr;
    if (settings.headless) {
        presenter = std::make_unique<HeadlessPresenter>(settings.keyAfterFrames, settings.key);
    } else {
        auto window = std::make_unique<SdlPresenter>(settings.unthrottled);
        if (!window->Open(error)) {
            std::fprintf(stderr,
                         "wheelview: no display is available (%s).\n"
                         "Set WHEELVIEW_HEADLESS=1 to run without a window.\n",
                         error.c_str());
            return kHostFailure;
        }
        windowed = window.get();
        presenter = std::move(window);
    }
    Machine machine;
    machine.SetCard(settings.card);
    machine.SetHostDirectory(true);
    machine.SetEchoOutput(true);
    machine.SetPresenter(presenter.get());
    int code = WheelMain();
    machine.SetPresenter(nullptr);
    if (windowed && windowed->failed()) {
        return kHostFailure;
    }
    if (!settings.screenshot.empty() && !WriteScreenshot(settings, machine)) {
        return kHostFailure;
    }
    return code;
}
