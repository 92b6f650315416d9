// Recording what GDI presents and realises (read through gdi_test_api.h).
#pragma once

#include <vector>

#include "windows.h"

namespace hosted::gdi32 {

void RecordPresent(HWND window, const RECT& rect);
void RecordRealize(HPALETTE palette, bool background, const std::vector<PALETTEENTRY>& entries);
void RecordAnimate(HPALETTE palette, UINT first, UINT count,
                   const std::vector<PALETTEENTRY>& entries);

}  // namespace hosted::gdi32
