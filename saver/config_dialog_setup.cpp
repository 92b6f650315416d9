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

// One thumbnail: animation `resourceId` at (0, 0) on a stage of its own on control `id`, the
// control sized to the frame and a border of 8 pixels.
void CreateThumbnail(HWND dialog, int index, WORD resourceId, int id) {
    ConfigDialogState& state = ConfigDialog();
    HWND control = GetDlgItem(dialog, id);
    mImageFlic* image = OpenDialogAnimation(resourceId);
    PreviewSprite* sprite = new PreviewSprite();
    state.thumbSprites[index] = sprite;
    LONG width = 0;
    LONG height = 0;
    if (image != nullptr) {
        sprite->AttachImage(image);
        image->SetRemap(0);
        image->SetTransparent(1);
        width = image->frameInfo->width;
        height = image->frameInfo->height;
    }
    sprite->SetOrigin(0, 0);
    sprite->MoveTo(0, 0, state.nextThumbDepth);
    state.nextThumbDepth += 1;
    if (control == nullptr) {
        return;
    }
    if (image != nullptr) {
        ResizeControl(dialog, control, width + 8, height + 8);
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
    SetScrollPos(bar, SB_CTL, std::clamp(state.speed, edition.speedMin, edition.speedMax),
                 TRUE);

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
    CreateThumbnail(dialog, 0, kFlicThumbnail1, kIdThumbnail1);
    CreateThumbnail(dialog, 1, kFlicThumbnail2, kIdThumbnail2);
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
