// Sprite files as image sprites load them: a frame-list image attached, the two passes over
// the text (the script compiled, the descriptor words read; FILE and WAVEFILE names are only
// ever opened for reading, relative to the working folder), then script steps run as the stage
// would tick the sprite.
#include <cstdint>
#include <vector>

#include "engine/descriptor/image_frame_list.h"
#include "engine/sprite/sprite_image.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::EnsureHost();
    fuzz::NoBlocksLeft check;
    {
        std::vector<char> text(data, data + size);  // the keyword reader writes into its block
        mFile file;
        file.OpenMemory(text.data(), LONG(text.size()));
        mSpriteImage sprite;
        sprite.AttachImage(new mImageFrameList());
        if (sprite.LoadScript(&file) == 1) {
            for (int step = 0; step < 32; ++step) {
                sprite.Tick(0);
            }
        }
        file.Close();
    }
    fuzz::ForgetRecords();
    return 0;
}
