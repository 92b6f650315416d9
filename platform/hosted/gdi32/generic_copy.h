// Copies between any two DCs through RGB, for what the hot path of BitBlt does not cover.
#pragma once

#include "gdi32/device_context.h"

namespace hosted::gdi32 {

// Copies w x h pixels from (sx, sy) of `src` to (x, y) of `dst`; pixels outside the source
// are left alone. False when the destination cannot be drawn on.
bool GenericCopy(DeviceContext* dst, int x, int y, int w, int h, DeviceContext* src, int sx,
                 int sy);

}  // namespace hosted::gdi32
