// Opening the saver's "flic" resources as codecs.
#include "saver/animation_resource.h"

#include "engine/flic/image_flic.h"

// Finds, loads and locks the resource, each step skipped once an earlier one fails, so a missing
// or empty resource gives null; otherwise the caller owns the new codec.
mImageFlic* OpenAnimationResource(HINSTANCE module, WORD id) {
    HRSRC resource = FindResourceA(module, MAKEINTRESOURCEA(id), "flic");
    HGLOBAL handle = resource != nullptr ? LoadResource(module, resource) : nullptr;
    const void* bytes = handle != nullptr ? LockResource(handle) : nullptr;
    const DWORD size = resource != nullptr ? SizeofResource(module, resource) : 0;
    if (bytes == nullptr || size == 0) {
        return nullptr;
    }
    mImageFlic* image = new mImageFlic();
    image->OpenMemory(bytes, static_cast<LONG>(size));
    return image;
}
