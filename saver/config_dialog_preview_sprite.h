// PreviewSprite: the image sprite that shows a thumbnail in the settings dialog. It is an
// mSpriteImage in every respect; it has a class of its own so that the dialog's thumbnails
// are told apart from the scene's sprites.
#pragma once

#include "engine/sprite/sprite_image.h"

class PreviewSprite : public mSpriteImage {
public:
    PreviewSprite() = default;
    // What mSpriteImage's destructor does: the image goes with its last holder, then the
    // sprite leaves its stage.
    ~PreviewSprite() override;
};
