// mSprite: the engine's scriptable actor. A renderer with a position, a frame counter, a speed,
// a visibility count, collision bookkeeping, a list of sounds and an optional compiled script
// that runs one step each time the stage ticks it. A plain sprite draws nothing; image sprites
// (mSpriteImage) derive from it. Reports go out under class 13.
#pragma once

#include "engine/renderer/renderer.h"
#include "platform/windows.h"

class mFile;
class mImage;
class mScript;
struct ScriptInstruction;

// Bits of mSprite::state.
enum SpriteState : DWORD {
    kSpriteHidden = 1u << 0,      // not drawn
    kSpritePaused = 1u << 1,      // Tick does nothing
    kSpriteHitPending = 1u << 2,  // a collision was reported and no script test consumed it
    kSpriteCatchUp = 1u << 3,     // a late Tick runs one more step per whole period of lateness
    kSpriteLoop = 1u << 4,        // the frame counter wraps to 0 after the last frame
    kSpriteRepeat = 1u << 5,      // inside Tick: run one more step
};

// Catch-up steps one Tick may add to its first step, so that a jump of the clock cannot keep
// the thread inside one Tick.
constexpr LONG kSpriteMaxCatchUp = 1000;

// The speed that timing uses when the stored speed is 0 (percent).
constexpr DWORD kSpriteNormalSpeed = 100;

// One sound of a sprite; each entry holds one reference on its sound.
struct SpriteSound {
    mImage* sound;
    SpriteSound* next;
};

class mSprite : public mRenderer {
public:
    // Off stage, period 0, speed 100, visible, not paused, no script, no sounds.
    mSprite();

    // Slots 0 to 8 are the renderer's; the sprite overrides 0, 1, 4 and 5.
    // Releases every sound and the script (each destroyed with its last holder), then leaves
    // the stage.
    ~mSprite() override;
    // Joining a stage restarts the script from instruction 0 unless the sprite is paused.
    void OnAttach() override;
    // Runs one step (a script step, or the next frame without a script), plus one more for
    // each whole period of lateness when CatchUp is set; then re-places the sprite.
    void Tick(DWORD overshoot) override;
    // Records the hit for the script: HitPending and the other renderer's collision class.
    void OnCollide(mRenderer* other) override;

    // Slots 9 to 22.
    // Moves the sprite and what it covers to (x, y); a depth above 0 that differs from the
    // current one re-sorts it on the stage. Repaints the new and the old area.
    virtual void MoveTo(LONG newX, LONG newY, LONG newDepth);
    // MoveTo relative to the current position and depth.
    virtual void MoveBy(LONG dx, LONG dy, LONG ddepth);
    // Sets the hot spot inside the picture and re-places the sprite.
    virtual void SetOrigin(LONG newOriginX, LONG newOriginY);
    // Undoes one Hide; the sprite shows (and repaints) when every Hide has been undone.
    virtual void Show();
    // Hides the sprite; hides nest, each needs its own Show.
    virtual void Hide();
    // Resumes and continues the script at instruction `index`.
    virtual void RunFrom(LONG index);
    virtual void Pause();
    virtual void Resume();
    // Stores the speed and rescales the current period by 100 / percent (a speed of 0 is
    // stored but times as 100).
    virtual void SetSpeedPercent(DWORD percent);
    virtual void SetCatchUp(LONG flag);
    virtual void SetLoop(LONG flag);
    // Appends a sound, holding one reference on it. A null media is ignored.
    virtual void AddSound(mImage* media);
    // Plays sound `index` (0 or less: the first) with the media's Play(amount, repeat).
    // Returns 1 when the sound exists, else 0.
    virtual LONG PlaySound(LONG index, LONG amount, LONG repeat);
    // Compiles the keyword text at the file's cursor into the script, appending to a script
    // the sprite already has. 1 when the script holds at least one instruction; 0 when the
    // file is not open or nothing was compiled (the sprite then keeps no script).
    virtual LONG LoadScript(mFile* file);

    // Copies position, origin, visibility, speed, frame, program counter and state from another
    // sprite, adds each of its sounds and shares its script. Stage, depth, period, collision
    // data, flags and the hit record stay this sprite's own.
    void CopyFrom(const mSprite* other);

    // One step of the script: runs instructions from pc until one of them ends the step.
    // 1 when an instruction ended the step, 0 when the program had ended or there is none.
    LONG RunScriptStep();

    DWORD scriptFlags = 0;   // flag word of the script's SET, CLEAR, IF and IFNOT
    DWORD lastHitClass = 0;  // collisionClass of the renderer last reported to OnCollide
    LONG x = 0;              // position on the stage, pixels
    LONG y = 0;
    LONG originX = 0;  // hot spot inside the picture
    LONG originY = 0;
    LONG hideCount = 0;  // 0 visible; -n after n Hide calls not yet undone; never above 0
    DWORD speed = kSpriteNormalSpeed;  // percent; timing values are scaled by 100 / speed
    mScript* script = nullptr;         // held by reference count; null when none
    LONG pc = 0;                       // next script instruction
    DWORD frame = 0;                   // current frame number
    DWORD state = 0;                   // SpriteState bits
    SpriteSound* sounds = nullptr;     // in the order they were added

protected:
    // `ms` scaled by the speed: ms x 100 / speed in unsigned 32-bit arithmetic, 100 standing in
    // for a speed of 0.
    DWORD ScaledBySpeed(DWORD ms) const;
    // Lets the script go, destroying it when this was its last holder.
    void ReleaseScript();

private:
    void ReleaseSounds();
    bool RunInstruction(const ScriptInstruction& instruction);
    bool RunFlowInstruction(const ScriptInstruction& instruction);
    bool TakeHit(bool matches);
};
