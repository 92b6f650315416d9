// The scene's life: building it on a window in its three groups, advancing it one frame, and
// tearing it down, at once or, when a frame is being rendered, as soon as that frame returns.
#include "saver/scene.h"

#include <ctime>
#include <vector>

#include "engine/object/engine_modules.h"
#include "platform/scrnsave.h"
#include "saver/saver_settings.h"
#include "saver/saver_shell.h"

namespace {

// A scene taken off the process's scene state, waiting to be released.
struct RetiredScene {
    mDirector* stage;
    mSpriteImage* sprites[kMaxSpriteSlots];  // in slot order, null for free slots
};

std::vector<RetiredScene>& Retired() {
    static std::vector<RetiredScene> retired;
    return retired;
}

int framesRunning = 0;  // AdvanceScene calls in progress (a frame may dispatch messages)

// Each sprite leaves the stage and is deleted, in slot order (an image goes with the last
// sprite that shows it), then the stage is deleted.
void Release(const RetiredScene& scene) {
    for (mSpriteImage* sprite : scene.sprites) {
        if (sprite != nullptr) {
            scene.stage->Remove(sprite);
            delete sprite;
        }
    }
    delete scene.stage;
}

void ReleaseRetired() {
    std::vector<RetiredScene>& retired = Retired();
    while (!retired.empty()) {
        RetiredScene scene = retired.front();
        retired.erase(retired.begin());
        Release(scene);
    }
}

// Takes the built scene off the scene state; it is released now, or after the frame being
// rendered has returned.
void RetireScene() {
    SceneState& scene = Scene();
    if (scene.stage == nullptr) {
        return;
    }
    RetiredScene retired = {scene.stage, {}};
    for (LONG i = 0; i < kMaxSpriteSlots; ++i) {
        retired.sprites[i] = scene.slots[i].sprite;
        scene.slots[i] = SpriteSlot{};
    }
    scene.stage = nullptr;
    Retired().push_back(retired);
    if (framesRunning == 0) {
        ReleaseRetired();
    }
}

// A group of `count` sprites of one resource in consecutive slots from `first`, each at the
// depth of its slot index.
void BuildGroup(WORD resourceId, LONG first, LONG count) {
    if (!CreateGroupSprite(resourceId, first, first)) {
        return;
    }
    for (LONG j = 1; j < count; ++j) {
        CloneGroupSprite(first, first + j, first + j);
    }
}

}  // namespace

SceneState& Scene() {
    static SceneState scene = {};
    return scene;
}

bool SceneInFrame() {
    return framesRunning > 0;
}

uint32_t SceneSeed() {
    unsigned seed = 0;
    if (ScreenSaverSeed(&seed)) {
        return seed;
    }
    return static_cast<uint32_t>(std::time(nullptr));
}

void BuildScene(HWND window, HINSTANCE instance) {
    RetireScene();  // a scene still built is not lost
    SceneState& scene = Scene();
    scene.window = window;
    scene.instance = instance;
    SelectSettingsKey(window, Edition().registryKey);
    for (SpriteSlot& slot : scene.slots) {
        slot = SpriteSlot{};
    }
    scene.marginX = scene.marginY = 0;
    scene.random.Seed(SceneSeed());
    scene.random.Discard(kSeedDiscards);

    RECT client = {0, 0, 0, 0};
    RECT desktop = {0, 0, 0, 0};
    GetClientRect(window, &client);
    GetClientRect(GetDesktopWindow(), &desktop);
    scene.width = client.right - client.left;
    scene.height = client.bottom - client.top;
    Shell().fullScreen =
        scene.width == desktop.right - desktop.left && scene.height == desktop.bottom - desktop.top;

    scene.stage = new mDirector(window, kDefaultDirtyCapacity);
    SetEngineResourceModule(instance);
    SetEngineWindowModule(instance);
    if (Shell().fullScreen) {
        scene.stage->SetDirtyCapacity(kFullScreenDirtyCapacity);
    }

    const LONG c1 = Settings().sprite1Count;
    const LONG c2 = Settings().sprite2Count;
    LONG shown1 = c1;
    LONG shown2 = c2;
    if (!Shell().fullScreen) {
        PreviewCounts(c1, c2, &shown1, &shown2);
    }
    const LONG half = (shown2 + 1) / 2;  // the first kind-2 group, the larger half
    LONG k = 0;
    if (c2 > 0) {  // kind 2 at the back
        BuildGroup(kFlicSprite2, 0, half);
        k = half;
    }
    if (c1 > 0) {  // kind 1 in the middle
        BuildGroup(kFlicSprite1, k, shown1);
        k += shown1;
    }
    if (c2 > 1) {  // kind 2 in front
        BuildGroup(kFlicSprite2, k, shown2 - half);
    }
    SetSpeed(LoadSpeed());
}

void AdvanceScene() {
    SceneState& scene = Scene();
    mDirector* stage = scene.stage;
    if (stage == nullptr) {
        return;
    }
    ++framesRunning;
    for (LONG i = 0; i < kMaxSpriteSlots; ++i) {
        if (scene.slots[i].sprite != nullptr) {
            MoveSprite(i);
        }
    }
    stage->RenderFrame();  // may dispatch messages (a report's message box)
    if (--framesRunning == 0) {
        ReleaseRetired();
    }
}

void TearDownScene() {
    Shell().stopped = TRUE;
    RetireScene();
}
