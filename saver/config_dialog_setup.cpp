// The settings dialog's set-up and release: the settings into the controls, the thumbnails on
// their stages, the preview scene.
#include <algorithm>

#include "engine/flic/image_flic.h"
#include "engine/object/engine_modules.h"
#include "platform/scrnsave.h"
#include "saver/config_dialog.h"
#include "saver/config_dialog_controls.h"
#include "saver/edition_table.h"
#include "saver/saver_settings.h"
#include "saver/scene.h"

namespace {

constexpr int kThumbnailBorder = 8;  // pixels added to the frame's width and height

struct Thumbnail {
    WORD resourceId;
    int control;
};
constexpr Thumbnail kThumbnails[2] = {{kFlicThumbnail1, kIdThumbnail1},
                                      {kFlicThumbnail2, kIdThumbnail2}};

// The thumbnail sprite of kind `index + 1`: its animation at (0, 0), at the next depth.
void CreateThumbnailSprite(int index) {
    ConfigDialogState& state = ConfigDialog();
    PreviewSprite* sprite = new PreviewSprite();
    state.thumbSprites[index] = sprite;
    if (mImageFlic* image = OpenDialogAnimation(kThumbnails[index].resourceId)) {
        sprite->AttachImage(image);
        image->SetRemap(0);
        image->SetTransparent(1);
    }
    sprite->SetOrigin(0, 0);
    sprite->MoveTo(0, 0, state.nextThumbDepth);
    state.nextThumbDepth += 1;
}

// The thumbnail's control sized to the frame and a border, and a stage of its own on it.
void CreateThumbnailStage(HWND dialog, int index) {
    ConfigDialogState& state = ConfigDialog();
    HWND control = GetDlgItem(dialog, kThumbnails[index].control);
    PreviewSprite* sprite = state.thumbSprites[index];
    if (control == nullptr) {
        return;
    }
    if (sprite->image != nullptr) {
        ResizeControl(dialog, control, sprite->image->frameInfo->width + kThumbnailBorder,
                      sprite->image->frameInfo->height + kThumbnailBorder);
    }
    state.thumbStages[index] = new mDirector(control, kDefaultDirtyCapacity);
    SetEngineResourceModule(hMainInstance);
    SetEngineWindowModule(hMainInstance);
    state.thumbStages[index]->Add(sprite);
}

}  // namespace

void InitDialog(HWND dialog) {
    ConfigDialogState& state = ConfigDialog();
    const EditionTable& edition = Edition();
    state = ConfigDialogState{};
    state.dialog = dialog;

    SelectSettingsKey(dialog, edition.registryKey);
    state.speed = ReadSetting(kSpeedValue, edition.speedDefault);  // kept unclamped
    HWND bar = GetDlgItem(dialog, kIdSpeedBar);
    SetScrollRange(bar, SB_CTL, edition.speedMin, edition.speedMax, FALSE);
    SetScrollPos(bar, SB_CTL, std::clamp(state.speed, edition.speedMin, edition.speedMax), TRUE);

    LoadSpriteCounts();
    const SaverSettings& settings = Settings();
    PreviewCounts(settings.sprite1Count, settings.sprite2Count, &state.lastShown1,
                  &state.lastShown2);
    ShowCount(dialog, kIdCount1, settings.sprite1Count);
    ShowCount(dialog, kIdCount2, settings.sprite2Count);

    CreateThumbnails(dialog);

    state.preview = GetDlgItem(dialog, kIdPreview);
    if (state.preview != nullptr) {
        BuildScene(state.preview, hMainInstance);  // smaller than the desktop: the preview rule
    }
    if (edition.centreDialogs) {
        CentreOnDesktop(dialog);
    }
}

void CreateThumbnails(HWND dialog) {
    for (int i = 0; i < 2; ++i) {
        CreateThumbnailSprite(i);
    }
    for (int i = 0; i < 2; ++i) {
        CreateThumbnailStage(dialog, i);
    }
}

void RenderThumbnails() {
    ConfigDialogState& state = ConfigDialog();
    for (int i = 0; i < 2; ++i) {
        // A paint dispatched from inside a thumbnail's frame (a report's message box) must not
        // render that stage again while it is rendering.
        if (state.thumbStages[i] == nullptr || state.thumbRendering[i]) {
            continue;
        }
        state.thumbRendering[i] = true;
        state.thumbStages[i]->RenderFrame();
        state.thumbRendering[i] = false;
    }
}

void ReleaseDialogScenes() {
    ConfigDialogState& state = ConfigDialog();
    if (Scene().window == state.preview) {
        TearDownScene();  // sets stopped; nothing more once the scene is gone
    }
    // Each sprite leaves its stage when it is destroyed; then the stages go.
    for (PreviewSprite*& sprite : state.thumbSprites) {
        delete sprite;
        sprite = nullptr;
    }
    for (mDirector*& stage : state.thumbStages) {
        delete stage;
        stage = nullptr;
    }
}
