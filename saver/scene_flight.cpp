// The sprites of the scene: making a group's first sprite from its animation resource and its
// clones, their random start positions and directions, and their flight with the bounces.
#include <algorithm>
#include <cmath>

#include "engine/flic/image_flic.h"
#include "saver/animation_resource.h"
#include "saver/saver_settings.h"
#include "saver/saver_shell.h"
#include "saver/scene.h"

namespace {

bool SlotInRange(LONG slot) {
    return slot >= 0 && slot < Edition().slotCount && slot < kMaxSpriteSlots;
}

// Frame size of a sprite's image; 0 by 0 without an image.
void FrameSize(const mSpriteImage* sprite, LONG* width, LONG* height) {
    const FrameInfo* info = sprite->image != nullptr ? sprite->image->frameInfo : nullptr;
    *width = info != nullptr ? info->width : 0;
    *height = info != nullptr ? info->height : 0;
}

// A random start position within the window, a direction, and the sprite on the stage.
void Launch(LONG slot, LONG depth) {
    SceneState& scene = Scene();
    SpriteSlot& s = scene.slots[slot];
    scene.random.Discard(kPositionDiscards);
    s.x = double(scene.random.Next()) * double(scene.width) * kInverseRandMax;
    scene.random.Discard(kPositionDiscards);
    s.y = double(scene.random.Next()) * double(scene.height) * kInverseRandMax;
    PickVelocity(slot);
    s.sprite->MoveTo(static_cast<LONG>(s.x), static_cast<LONG>(s.y), depth);
    scene.stage->Add(s.sprite);
}

// The animation resource `id` of the scene's module as an FLC codec; null when it is missing.
mImageFlic* OpenAnimation(WORD id) {
    return OpenAnimationResource(Scene().instance, id);
}

// One axis of MoveSprite: the next position, or a bounce off the wall that was reached with a
// new direction whose component across that wall points away from it.
void MoveAxis(LONG slot, double* position, double* velocity, double limit) {
    const double next = Settings().speed * *velocity + *position;
    if (next < 0) {
        *position = 0;
        PickVelocity(slot);
        if (*velocity <= 0) {
            *velocity = -*velocity;
        }
    } else if (next > limit) {
        *position = limit;
        PickVelocity(slot);
        if (*velocity >= 0) {
            *velocity = -*velocity;
        }
    } else {
        *position = next;
    }
}

}  // namespace

bool CreateGroupSprite(WORD resourceId, LONG slot, LONG depth) {
    SceneState& scene = Scene();
    if (scene.stage == nullptr || !SlotInRange(slot)) {
        return false;
    }
    mImageFlic* image = OpenAnimation(resourceId);
    if (image == nullptr) {
        return false;
    }
    mSpriteImage* sprite = new mSpriteImage();
    scene.slots[slot].sprite = sprite;
    sprite->AttachImage(image);
    // The animation's own colours become the stage's; its key colour is not drawn.
    image->SetRemap(0);
    image->SetTransparent(1);
    LONG width, height;
    FrameSize(sprite, &width, &height);
    sprite->SetOrigin(width / 2, height / 2);  // the position is the centre of the frame
    Launch(slot, depth);
    if (!Shell().fullScreen) {
        scene.marginX = std::min(scene.marginX, scene.width / 2 - width);
        scene.marginY = std::min(scene.marginY, scene.height / 2 - height);
    }
    return true;
}

bool CloneGroupSprite(LONG from, LONG into, LONG depth) {
    SceneState& scene = Scene();
    if (scene.stage == nullptr || !SlotInRange(from) || !SlotInRange(into) ||
        scene.slots[from].sprite == nullptr || scene.slots[into].sprite != nullptr) {
        return false;
    }
    mSpriteImage* sprite = new mSpriteImage();
    scene.slots[into].sprite = sprite;
    sprite->CopyFrom(scene.slots[from].sprite);  // shares the image, origin and settings
    Launch(into, depth);
    return true;
}

void PickVelocity(LONG slot) {
    SceneState& scene = Scene();
    SpriteSlot& s = scene.slots[slot];
    scene.random.Discard(kVelocityDiscards);
    const double t = scene.random.Next() * kTurnFactor + kTurnBase;
    const double sx = scene.random.Next() > SceneRandom::kMax / 2 ? -1.0 : 1.0;
    s.vx = sx * (t * 0.08 * 0.5);
    const double sy = scene.random.Next() > SceneRandom::kMax / 2 ? -1.0 : 1.0;
    s.vy = sy * std::sqrt(std::pow(kVelocity, 2) - std::pow(s.vx, 2));
}

void MoveSprite(LONG slot) {
    SceneState& scene = Scene();
    if (!SlotInRange(slot) || scene.slots[slot].sprite == nullptr) {
        return;
    }
    SpriteSlot& s = scene.slots[slot];
    LONG width, height;
    FrameSize(s.sprite, &width, &height);
    const LONG ox = width / 2 + scene.marginX;
    const LONG oy = height / 2 + scene.marginY;
    const double maxX = scene.width - 2 * ox;
    const double maxY = scene.height - 2 * oy;
    MoveAxis(slot, &s.x, &s.vx, maxX);
    MoveAxis(slot, &s.y, &s.vy, maxY);  // with the vy of a bounce off a side, if any
    s.sprite->MoveTo(static_cast<LONG>(s.x) + ox, static_cast<LONG>(s.y) + oy, -1);
}
