// The image factory (also mImageFrameList::CreateImageForFile). One table entry per codec, in the
// order the extensions are tried.
#include <cctype>
#include <cstring>
#include <new>

#include "engine/avi/image_avi.h"
#include "engine/bmp/image_bmp.h"
#include "engine/dcx/image_dcx.h"
#include "engine/descriptor/image_frame_list.h"
#include "engine/flic/image_flic.h"
#include "engine/pcx/image_pcx.h"

namespace {

constexpr int kExtensionMax = 3;

template <class Codec>
mImageBitmap* Make() {
    return new (std::nothrow) Codec();  // an AVI is handed out as its frame-codec part
}

struct CodecEntry {
    const char* extension;
    mImageBitmap* (*create)();
};

// One entry per codec, in the order the extensions are tried.
// clang-format off
const CodecEntry kCodecs[] = {
    {"BMP", Make<mImageBMP>},
    {"AVI", Make<mImageAVI>},
    {"FLI", Make<mImageFlic>},
    {"FLC", Make<mImageFlic>},
    {"PCX", Make<mImagePCX>},
    {"DCX", Make<mImageDCX>},
};
// clang-format on

}  // namespace

void ImageExtension(const char* name, char* extension) {
    const char* dot = name ? std::strchr(name, '.') : nullptr;
    int n = 0;
    if (dot) {
        for (const char* c = dot + 1; n < kExtensionMax && *c; ++c, ++n) {
            extension[n] = char(std::toupper(static_cast<unsigned char>(*c)));
        }
    }
    extension[n] = '\0';
}

namespace {

const CodecEntry* FindCodec(const char* extension) {
    for (const CodecEntry& entry : kCodecs) {
        if (std::strcmp(entry.extension, extension) == 0) {
            return &entry;
        }
    }
    return nullptr;
}

}  // namespace

bool ImageFactoryKnows(const char* name) {
    char extension[kExtensionMax + 1];
    ImageExtension(name, extension);
    return FindCodec(extension) != nullptr;
}

mImageBitmap* CreateImageForFile(const char* name) {
    char extension[kExtensionMax + 1];
    ImageExtension(name, extension);
    if (const CodecEntry* entry = FindCodec(extension)) {
        return entry->create();
    }
    mObject reporter;
    reporter.Error(kClassImageBitmap, kErrFileType, extension);
    return nullptr;
}

mImageBitmap* mImageFrameList::CreateImageForFile(const char* name) {
    return ::CreateImageForFile(name);
}
