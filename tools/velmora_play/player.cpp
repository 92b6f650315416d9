// velmora-play's core: loading files as sprites, the stage they play on, pausing and stepping.
#include "player.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "engine/descriptor/image_frame_list.h"
#include "engine/file/file.h"

namespace velmoraplay {

namespace {

namespace fs = std::filesystem;

constexpr DWORD kFirstStepDelay = 1;  // ms

// The working folder for the lifetime of the object.
class InFolder {
public:
    explicit InFolder(const fs::path& folder) {
        std::error_code error;
        previous_ = fs::current_path(error);
        if (!folder.empty()) {
            fs::current_path(folder, error);
        }
    }
    ~InFolder() {
        std::error_code ignored;
        fs::current_path(previous_, ignored);
    }

private:
    fs::path previous_;
};

mImageBitmap* OpenCodec(const std::string& name) {
    mImageBitmap* codec = CreateImageForFile(name.c_str());
    if (codec && !codec->Open(name.c_str(), 0)) {
        delete static_cast<mImage*>(codec);
        return nullptr;
    }
    return codec;
}

}  // namespace

mSpriteImage* LoadSprite(const std::string& path) {
    const fs::path file(path);
    // Relative names, so that the extension rule sees only the file's own name.
    InFolder folder(file.parent_path());
    const std::string name = file.filename().string();
    if (ImageFactoryKnows(name.c_str())) {
        mImageBitmap* codec = OpenCodec(name);
        if (!codec) {
            return nullptr;
        }
        auto* sprite = new mSpriteImage();
        sprite->AttachImage(codec);
        return sprite;
    }
    mFile text;
    if (!text.Open(name.c_str(), 0)) {
        return nullptr;
    }
    auto* sprite = new mSpriteImage();
    sprite->AttachImage(new mImageFrameList());
    sprite->LoadScript(&text);
    text.Close();
    return sprite;
}

SIZE StageSizeFor(const std::vector<mSpriteImage*>& sprites, SIZE minimum) {
    SIZE size = minimum;
    for (const mSpriteImage* sprite : sprites) {
        const ImageInfo& info = *sprite->image->imageInfo;
        size.cx =
            std::max<LONG>(size.cx, std::max(info.sourceWidth, sprite->image->frameInfo->width));
        size.cy =
            std::max<LONG>(size.cy, std::max(info.sourceHeight, sprite->image->frameInfo->height));
    }
    return size;
}

Player::Player(HWND window, std::vector<mSpriteImage*> sprites)
    : stage_(window, kDefaultDirtyCapacity), sprites_(std::move(sprites)) {
    for (size_t i = 0; i < sprites_.size(); ++i) {
        mSpriteImage& sprite = *sprites_[i];
        if (i > 0) {
            sprite.image->SetRemap(1);  // one palette on the stage: the first sprite's
        }
        const FrameInfo& frame = *sprite.image->frameInfo;
        sprite.MoveTo((stage_.info->width - frame.width) / 2 + frame.originX,
                      (stage_.info->height - frame.height) / 2 + frame.originY, LONG(i + 1));
        stage_.Add(&sprite);
        if (sprite.script && sprite.period == 0) {
            // Frames without a display time give no period: the script's first step comes
            // at once, and a DELAY in it keeps the sprite going.
            sprite.period = kFirstStepDelay;
        }
    }
    stage_.Present();
}

Player::~Player() {
    for (mSpriteImage* sprite : sprites_) {
        stage_.Remove(sprite);
        delete sprite;
    }
}

void Player::Repaint(const RECT& rect) {
    stage_.Invalidate(&rect, 1);
    stage_.Repaint();
    stage_.Present();
}

bool Player::Key(WPARAM key) {
    switch (key) {
        case VK_SPACE:
            paused_ = !paused_;
            for (mSpriteImage* sprite : sprites_) {
                paused_ ? sprite->Pause() : sprite->Resume();
            }
            return true;
        case VK_LEFT:
        case VK_RIGHT:
            if (!paused_) {
                Key(VK_SPACE);
            }
            StepFrames(key == VK_RIGHT ? 1 : -1);
            return true;
        default:
            return false;
    }
}

// Shows the frame before or after the current one of every sprite, wrapping round.
void Player::StepFrames(LONG delta) {
    for (mSpriteImage* sprite : sprites_) {
        const LONG count = sprite->image->imageInfo->frameCount;
        if (count <= 0) {
            continue;
        }
        const LONG frame = (LONG(sprite->frame % DWORD(count)) + delta + count) % count;
        sprite->frame = DWORD(frame);
        sprite->image->SeekFrame(frame, 0);
        stage_.Invalidate(&sprite->bounds, 1);  // the old picture, then the new one
        sprite->MoveTo(sprite->x, sprite->y, sprite->depth);
        stage_.Invalidate(&sprite->bounds, 1);
    }
    stage_.RenderFrame();
}

}  // namespace velmoraplay
