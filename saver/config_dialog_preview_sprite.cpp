// PreviewSprite: the settings dialog's thumbnail sprite.
#include "saver/config_dialog_preview_sprite.h"

PreviewSprite::~PreviewSprite() = default;
