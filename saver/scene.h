// The scene: one stage on the saver window (or on the preview area of the settings dialog) and
// the image sprites of two animation resources that drift across it in straight lines and
// bounce off its edges in new random directions.
//
// One scene per process. Positions and velocities are doubles; only the placement of a sprite
// is truncated to whole pixels, so that slow speeds still move smoothly on average.
#pragma once

#include <cstdint>

#include "engine/director/director.h"
#include "engine/sprite/sprite_image.h"
#include "platform/windows.h"
#include "saver/edition_table.h"
#include "saver/scene_random.h"

// One flying sprite.
struct SpriteSlot {
    double x;   // travel position, 0..maxX (see MoveSprite)
    double y;   // 0..maxY
    double vx;  // velocity per unit of speed, pixels per frame
    double vy;
    mSpriteImage* sprite;  // owned; null for a free slot
};

struct SceneState {
    HWND window;         // the window the stage was built on
    HINSTANCE instance;  // the module whose "flic" resources the sprites come from
    mDirector* stage;    // owned; null when no scene is built
    LONG width;          // client size of the window at BuildScene
    LONG height;
    LONG marginX;  // <= 0: widening of the travel area in a window smaller than the
    LONG marginY;  // desktop, so that large sprites swing across a small window
    SpriteSlot slots[kMaxSpriteSlots];  // in depth order; the edition uses slotCount of them
    SceneRandom random;
};

// Stage pool sizes: every stage starts with the default pool; a full-screen one gets more.
constexpr LONG kFullScreenDirtyCapacity = 100;

// Start positions and velocities.
constexpr double kInverseRandMax = 3.051850947599719e-05;  // 1 / 32767
constexpr double kTurnFactor = 2.1362956633198035e-05;     // 0.7 / 32767
constexpr double kTurnBase = 0.15;                         // t lies in 0.15 .. 0.85
constexpr double kVelocity = 0.04;                         // magnitude of (vx, vy)
constexpr int kSeedDiscards = 337;
constexpr int kPositionDiscards = 10;
constexpr int kVelocityDiscards = 10;

// The process's scene.
SceneState& Scene();

// Builds the scene on `window` from Settings(): the stage, the sprites of both kinds in their
// groups and depths (fewer in a window smaller than the desktop), and the speed read from the
// registry. Sets fullScreen. A scene still built is released first.
void BuildScene(HWND window, HINSTANCE instance);
// One frame: every sprite moves one step, then the stage renders.
void AdvanceScene();
// Sets stopped and releases the sprites and the stage. A teardown asked for while a frame is
// being rendered (from a message dispatched inside it) is carried out when that frame returns.
// Nothing more when no scene is built.
void TearDownScene();

// The steps of the scene, used by BuildScene and MoveSprite.
// A new group: a sprite of "flic" resource `resourceId` in `slot` at `depth`. False (the slot
// stays free) when the resource cannot be found.
bool CreateGroupSprite(WORD resourceId, LONG slot, LONG depth);
// A further sprite of the group in slot `from`, sharing its image, in slot `into` at `depth`.
bool CloneGroupSprite(LONG from, LONG into, LONG depth);
// A new random direction at the fixed speed 0.04 for the sprite in `slot`.
void PickVelocity(LONG slot);
// Moves the sprite in `slot` one frame along its path, bouncing off the edges.
void MoveSprite(LONG slot);

// The seed BuildScene gives the generator: the framework's fixed seed when one was given,
// else the time in seconds.
uint32_t SceneSeed();

// True while AdvanceScene is rendering a frame.
bool SceneInFrame();
