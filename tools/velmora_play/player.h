// The core of velmora-play: files loaded as image sprites (a picture or animation that the
// image factory opens, or a sprite file with its script and descriptor), placed on one stage
// and played at their own timing, with frame stepping and pausing for the keyboard.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/director/director.h"
#include "engine/sprite/sprite_image.h"

namespace velmoraplay {

// Loads one file as an image sprite. A name the image factory knows by its extension becomes
// that codec; any other file is read as a sprite file into a frame-list image. Names inside a
// sprite file are relative to its own folder. Null when the file cannot be opened (reported).
mSpriteImage* LoadSprite(const std::string& path);

// The stage size that shows every sprite's largest frame: at least `minimum`.
SIZE StageSizeFor(const std::vector<mSpriteImage*>& sprites, SIZE minimum);

class Player {
public:
    // Takes the sprites (owned from now on) onto a stage on the window: each is centred, the
    // first hands the stage its colours and the others are remapped into them. A scripted
    // sprite whose frames have no display time runs its first step at once.
    Player(HWND window, std::vector<mSpriteImage*> sprites);
    ~Player();
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    // One frame of the stage: due sprites step, the changes are drawn and shown.
    void Frame() { stage_.RenderFrame(); }
    // Repaints the whole window (after WM_PAINT).
    void Repaint(const RECT& rect);
    // Space pauses and resumes; the left and right arrows pause and step every sprite one
    // frame back or on. Returns true when the key was one of these.
    bool Key(WPARAM key);

    bool paused() const { return paused_; }
    mDirector& stage() { return stage_; }
    const std::vector<mSpriteImage*>& sprites() const { return sprites_; }

private:
    void StepFrames(LONG delta);

    mDirector stage_;
    std::vector<mSpriteImage*> sprites_;
    bool paused_ = false;
};

}  // namespace velmoraplay
