// The table of installed decompressors, filled when the platform starts: the handlers each
// one answers to (upper case; ICOpen compares without regard to letter case) and how to make
// one.
#pragma once

#include <memory>
#include <vector>

#include "msvfw32/decompressor.h"

namespace hosted {

struct InstalledDecompressor {
    std::vector<DWORD> handlers;
    std::unique_ptr<Decompressor> (*make)();
};

// In the order a handler of 0 tries them at ICM_DECOMPRESS_BEGIN: uncompressed, run-length,
// Video 1.
const std::vector<InstalledDecompressor>& InstalledDecompressors();

// A new decompressor for the handler, or null when none is installed for it. Handler 0 gives
// one that picks the installed decompressor accepting the input at ICM_DECOMPRESS_BEGIN.
std::unique_ptr<Decompressor> MakeDecompressor(DWORD handler);

}  // namespace hosted
