// mSpriteImage::LoadScript: the sprite-file reader. One keyword text gives the sprite its
// script and, for a frame-list image, the frames of its descriptor: the text is read twice
// from the same place, and each pass skips the other's words.
#include "engine/descriptor/image_frame_list.h"
#include "engine/sprite/sprite_image.h"

LONG mSpriteImage::LoadScript(mFile* file) {
    if (!file || !file->state->isOpen) {
        return mSprite::LoadScript(file);
    }
    const LONG start = file->CursorPosition();
    mSprite::LoadScript(file);
    file->Seek(start, 0);
    if (image && image->imageInfo->format == kFormatFrameList) {
        if (auto* frameList = dynamic_cast<mImageFrameList*>(image)) {
            frameList->ParseDescriptor(file);
        }
    }
    return 1;
}
