// The wheel viewer's picture file: loaded into run lists on the emulated machine, then one
// frame drawn from them.
#include <cstdint>
#include <vector>

#include "wheelview/core/wheel.h"
#include "wheelview/host/machine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Machine machine;
    machine.AddFile(kPictureName, std::vector<uint8_t>(data, data + size));
    static Wheel wheel;
    if (LoadWheel(wheel, kPictureName) == kLoadDone) {
        StartRotation(wheel);
        BuildColumnMap(wheel);
        std::vector<uint8_t> screen(320 * 200);
        DrawFrame(wheel, screen.data());
    }
    FreeWheel(wheel);
    return 0;
}
