// mSprite: construction and release, stepping on the stage's timer, placement, visibility,
// play control, sounds and copying.
#include "engine/sprite/sprite.h"

#include <algorithm>
#include <cstdint>

#include "engine/director/director.h"
#include "engine/image/image.h"
#include "engine/script/script.h"

namespace {

// Sums in 32-bit two's complement, as the fields hold them (no overflow trap).
inline LONG Add32(LONG a, LONG b) {
    // The sum is exact in 64 bits and the cast keeps its low 32, so 2147483647 + 1 comes out as
    // -2147483648 instead of being undefined signed overflow.
    return LONG(int64_t(a) + b);
}

}  // namespace

mSprite::mSprite() = default;

mSprite::~mSprite() {
    ReleaseSounds();
    ReleaseScript();
}

void mSprite::ReleaseSounds() {
    while (SpriteSound* entry = sounds) {
        sounds = entry->next;
        if (--entry->sound->refCount == 0) {
            delete entry->sound;
        }
        delete entry;
    }
}

void mSprite::ReleaseScript() {
    mScript* held = script;
    script = nullptr;
    if (held && --held->refCount == 0) {
        delete held;
    }
}

// In 64 bits: a long delay at a low speed holds the longest period instead of wrapping round.
DWORD mSprite::ScaledBySpeed(DWORD ms) const {
    // At 50 percent 40 ms become 80, at 200 percent 20. Taking 100 for a stored 0 also keeps the
    // next line from dividing by zero.
    const uint64_t percent = speed ? speed : kSpriteNormalSpeed;
    return DWORD(std::min<uint64_t>(uint64_t{ms} * 100u / percent, 0xFFFFFFFFu));
}

void mSprite::OnAttach() {
    if (!(state & kSpritePaused)) {
        RunFrom(0);
    }
}

void mSprite::Tick(DWORD overshoot) {
    if (state & kSpritePaused) {
        return;
    }
    // With period 100 and lateness 250 the first step leaves 150, the second 50, and the third
    // finds less than a whole period and ends the loop: three steps. The period is read anew on
    // each pass, since a script step may have changed it.
    for (LONG repeats = 0;; ++repeats) {
        if (script) {
            RunScriptStep();
        } else {
            frame += 1;
        }
        state &= ~DWORD(kSpriteRepeat);
        // A period of 0 never uses up lateness: one step. A script that paused the sprite
        // stops the catching up too.
        if ((state & kSpriteCatchUp) && period != 0 && overshoot >= period &&
            repeats < kSpriteMaxCatchUp && !(state & kSpritePaused)) {
            overshoot -= period;
            state |= kSpriteRepeat;
        }
        if (!(state & kSpriteRepeat)) {
            break;
        }
    }
    MoveTo(x, y, depth);
}

void mSprite::OnCollide(mRenderer* other) {
    state |= kSpriteHitPending;
    lastHitClass = other->collisionClass;
}

// Both rectangles are shifted by the distance from the old position, not rebuilt, so they keep
// their size and their offset from (x, y). Going from x 10 to 25 takes a left edge of 12 to 27.
void mSprite::MoveTo(LONG newX, LONG newY, LONG newDepth) {
    const LONG dx = LONG(int64_t(newX) - x);
    const LONG dy = LONG(int64_t(newY) - y);
    collisionRect = RECT{Add32(collisionRect.left, dx), Add32(collisionRect.top, dy),
                         Add32(collisionRect.right, dx), Add32(collisionRect.bottom, dy)};
    const RECT moved{Add32(bounds.left, dx), Add32(bounds.top, dy), Add32(bounds.right, dx),
                     Add32(bounds.bottom, dy)};
    x = newX;
    y = newY;
    if (newDepth > 0 && newDepth != depth) {
        depth = newDepth;
        if (director) {
            director->Resort(this);
        }
    }
    if (director) {
        // bounds still holds the old area here and takes the new one only after both are marked;
        // otherwise the place the sprite left would not be repainted.
        director->Invalidate(&moved, 1);
        director->Invalidate(&bounds, 1);
    }
    bounds = moved;
}

void mSprite::MoveBy(LONG dx, LONG dy, LONG ddepth) {
    // A depth sum of 0 or less changes nothing, as MoveTo takes only depths above 0: depth 5 with
    // ddepth -5 stays 5.
    MoveTo(Add32(x, dx), Add32(y, dy), Add32(depth, ddepth));
}

void mSprite::SetOrigin(LONG newOriginX, LONG newOriginY) {
    originX = newOriginX;
    originY = newOriginY;
    // The call is virtual: the base version shifts nothing here and just repaints, while an image
    // sprite works out its rectangle again from the new origin.
    MoveTo(x, y, depth);
}

void mSprite::Show() {
    if (hideCount >= 0) {
        return;
    }
    hideCount += 1;
    if (hideCount == 0) {
        state &= ~DWORD(kSpriteHidden);
        if (director) {
            director->Invalidate(&bounds, 1);
        }
    }
}

void mSprite::Hide() {
    hideCount -= 1;
    // Only the step from 0 to -1 sets the bit and repaints. After two hides the count is -2, and
    // the first Show brings it to -1 with the sprite still hidden.
    if (hideCount == -1) {
        state |= kSpriteHidden;
        if (director) {
            director->Invalidate(&bounds, 1);
        }
    }
}

void mSprite::RunFrom(LONG index) {
    state &= ~DWORD(kSpritePaused);
    pc = index;
}

void mSprite::Pause() {
    state |= kSpritePaused;
}

void mSprite::Resume() {
    state &= ~DWORD(kSpritePaused);
}

void mSprite::SetSpeedPercent(DWORD percent) {
    speed = percent;
    // The period is scaled as it stands, so calls compound: 100 ms become 200 at 50 percent, and a
    // second call with 50 makes 400.
    period = ScaledBySpeed(period);
}

void mSprite::SetCatchUp(LONG flag) {
    state = flag ? state | kSpriteCatchUp : state & ~DWORD(kSpriteCatchUp);
}

void mSprite::SetLoop(LONG flag) {
    state = flag ? state | kSpriteLoop : state & ~DWORD(kSpriteLoop);
}

void mSprite::AddSound(mImage* media) {
    if (!media) {
        return;
    }
    media->refCount += 1;
    SpriteSound** end = &sounds;
    while (*end) {
        end = &(*end)->next;
    }
    *end = new SpriteSound{media, nullptr};
}

LONG mSprite::PlaySound(LONG index, LONG amount, LONG repeat) {
    SpriteSound* entry = sounds;
    for (LONG i = 0; entry && i < index; ++i) {
        entry = entry->next;
    }
    if (!entry) {
        return 0;
    }
    entry->sound->Play(amount, repeat);
    return 1;
}

void mSprite::CopyFrom(const mSprite* other) {
    // A sprite copied onto itself would append to the very sound list it is walking and never
    // reach its end.
    if (!other || other == this) {
        return;
    }
    x = other->x;
    y = other->y;
    originX = other->originX;
    originY = other->originY;
    hideCount = other->hideCount;
    speed = other->speed;
    frame = other->frame;
    pc = other->pc;
    state = other->state;
    for (const SpriteSound* entry = other->sounds; entry; entry = entry->next) {
        AddSound(entry->sound);
    }
    if (other->script) {
        other->script->refCount += 1;  // before the release: the two may be the same script
        ReleaseScript();
        script = other->script;
    }
}
