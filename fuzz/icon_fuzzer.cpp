// Icon resources: a .ico file or a bare icon image, decoded or refused without harm.
#include <cstdint>

#include "user32/controls/icon_store.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    hosted::user32::IconImage image;
    hosted::user32::DecodeIconFile(data, size, &image);
    hosted::user32::IconImage bare;
    hosted::user32::DecodeIconImage(data, size, &bare);
    return 0;
}
