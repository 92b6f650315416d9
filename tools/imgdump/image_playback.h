// Playing any of the engine's picture codecs the way a sprite steps it, with one entry per file
// extension: the core of imgdump, shared with the tests that compare decoded files with their
// oracles. Still codecs (one picture, or the pages of a DCX) are drawn frame by frame into a
// bitmap of the frame's size; FLIC goes through its own sprite-order playback, AVI through its
// chunk-by-chunk playback.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/image/image_bitmap.h"

namespace imgplay {

using Visit = std::function<void(const SurfaceInfo&)>;

// A codec kind: the extension it is chosen by (upper case, without the dot), how to make one,
// and how to step through its frames calling `visit` with each picture shown. The codec's
// file must be open and its header unread; `play` returns false when the header is refused.
struct CodecEntry {
    const char* extension;
    mImageBitmap* (*create)();
    bool (*play)(mImageBitmap& codec, const Visit& visit);
};

// The entry for a file name's extension (any letter case); null when no codec reads it.
const CodecEntry* CodecFor(const std::string& path);

// The codec for the path's extension, opened on the file by name, or with `memory` on a copy
// of its bytes kept in `bytes` (as resources are read). Null when no codec reads the extension
// or the file cannot be opened or read.
std::unique_ptr<mImageBitmap> OpenCodec(const std::string& path, bool memory,
                                        std::vector<char>* bytes);

// The CRC lines of a file through its codec, read by name or from memory; empty when the file
// cannot be opened or its header is refused.
std::vector<std::string> CrcLinesOf(const std::string& path, bool memory);

// ReadHeader, then for every frame SeekFrame(i, 0) when it is not the current one and
// ReadFrame(0, 0, null) into a fresh 8-bit bitmap of the frame's size holding the codec's
// colours (its default colours when the codec has none: the table the conversion used).
bool PlayFrames(mImageBitmap& codec, const Visit& visit);

// The CRC lines of every picture `play` visits; empty when the header is refused.
std::vector<std::string> CrcLines(const CodecEntry& entry, mImageBitmap& codec);

}  // namespace imgplay
