// The codec table and the frame-by-frame playback of still codecs.
#include "image_playback.h"

#include <cctype>
#include <fstream>
#include <iterator>

#include "avi_playback.h"
#include "engine/bmp/image_bmp.h"
#include "engine/dcx/image_dcx.h"
#include "engine/pcx/image_pcx.h"
#include "flic_playback.h"

namespace imgplay {

namespace {

// Picks a codec by file extension and plays the file with the function that suits it. A table ties
// each extension to a factory and a play function: FLIC and AVI have players of their own, while
// the others go through PlayFrames, which draws each frame into a fresh 8-bit bitmap. OpenCodec
// creates and opens the codec, and CrcLines plays it through its table entry and collects one line
// per visited picture.
template <class Codec>
mImageBitmap* Make() {
    return new Codec();
}

// The unchecked cast holds only because the table puts this function beside factories that make
// mImageFlic; a codec must be played through its own entry.
bool PlayFlic(mImageBitmap& codec, const Visit& visit) {
    return flicplay::PlayLikeSprite(static_cast<mImageFlic&>(codec), visit);
}

bool PlayAvi(mImageBitmap& codec, const Visit& visit) {
    return aviplay::PlayChunks(static_cast<mImageAVI&>(codec), visit);
}

// Extensions are in upper case because CodecFor raises the path's extension before comparing.
const CodecEntry kCodecs[] = {
    {"FLI", Make<mImageFlic>, PlayFlic},  {"FLC", Make<mImageFlic>, PlayFlic},
    {"CEL", Make<mImageFlic>, PlayFlic},  {"BMP", Make<mImageBMP>, PlayFrames},
    {"PCX", Make<mImagePCX>, PlayFrames}, {"DCX", Make<mImageDCX>, PlayFrames},
    {"AVI", Make<mImageAVI>, PlayAvi},
};

void DrawFrame(mImageBitmap& codec, const Visit& visit) {
    mBitmap picture;
    if (!picture.Allocate(codec.frameInfo->width, codec.frameInfo->height, 8)) {
        return;  // a frame without a size shows nothing
    }
    if (codec.frameInfo->colors) {
        picture.SetColors(codec.frameInfo->colors, 0, 256);
    }
    codec.SetTarget(&picture);
    codec.ReadFrame(0, 0, nullptr);
    // The bitmap is local to this call, so the codec must let go of it before it is destroyed.
    codec.SetTarget(nullptr);
    visit(*picture.info);
}

}  // namespace

const CodecEntry* CodecFor(const std::string& path) {
    // Looking for a dot or a slash at once keeps dots in directory names out: "a.b/file" stops at
    // the slash and has no codec, "a.b/x.pcx" gives PCX.
    const size_t dot = path.find_last_of("./");
    if (dot == std::string::npos || path[dot] != '.') {
        return nullptr;
    }
    std::string extension = path.substr(dot + 1);
    for (char& ch : extension) {
        // The cast avoids passing toupper a negative char, which is undefined.
        ch = char(std::toupper(static_cast<unsigned char>(ch)));
    }
    for (const CodecEntry& entry : kCodecs) {
        if (extension == entry.extension) {
            return &entry;
        }
    }
    return nullptr;
}

bool PlayFrames(mImageBitmap& codec, const Visit& visit) {
    if (!codec.ReadHeader()) {
        return false;
    }
    for (LONG i = 0; i < codec.imageInfo->frameCount; ++i) {
        // No seek is made when the codec already stands on the wanted frame.
        if (codec.frameInfo->current != i) {
            codec.SeekFrame(i, 0);
        }
        DrawFrame(codec, visit);
    }
    return true;
}

std::unique_ptr<mImageBitmap> OpenCodec(const std::string& path, bool memory,
                                        std::vector<char>* bytes) {
    const CodecEntry* entry = CodecFor(path);
    if (!entry) {
        return nullptr;
    }
    std::unique_ptr<mImageBitmap> codec(entry->create());
    if (memory) {
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            return nullptr;
        }
        bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        // The codec gets a bare pointer into the caller's vector, so the caller must keep the
        // bytes as long as the codec uses them.
        codec->OpenMemory(bytes->data(), LONG(bytes->size()));
    } else if (!codec->Open(path.c_str(), 0)) {
        return nullptr;
    }
    return codec;
}

std::vector<std::string> CrcLinesOf(const std::string& path, bool memory) {
    // Declared before the codec and therefore destroyed after it.
    std::vector<char> bytes;
    std::unique_ptr<mImageBitmap> codec = OpenCodec(path, memory, &bytes);
    // CodecFor cannot return null here, since OpenCodec found an entry for the same path.
    return codec ? CrcLines(*CodecFor(path), *codec) : std::vector<std::string>{};
}

std::vector<std::string> CrcLines(const CodecEntry& entry, mImageBitmap& codec) {
    std::vector<std::string> lines;
    entry.play(codec,
               [&](const SurfaceInfo& picture) { lines.push_back(flicplay::CrcLine(picture)); });
    return lines;
}

}  // namespace imgplay
