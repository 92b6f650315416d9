// The About box's procedure, its set-up and its commands.
#include "saver/about_box.h"

#include "engine/flic/image_flic.h"
#include "engine/object/engine_modules.h"
#include "platform/scrnsave.h"
#include "saver/config_dialog_controls.h"
#include "saver/edition_table.h"
#include "saver/saver_shell.h"

// Runs the About box from set-up to teardown around one shared AboutState. AboutInit builds the
// sprite and stage and starts a timer; its first tick enters AboutLoop, which stays inside that
// message's handling while the box animates. OK or Cancel then only raises a flag, and the loop
// answers by posting kCmdAboutDone, whose handler releases the stage and ends the dialog. Without
// a stage there is no loop, so the box ends directly.
const char* const kAboutWebAddresses[3] = {
    "https://www.example.org/heritage/",
    "https://www.example.org/homeland/",
    "https://www.example.net/support/",
};

namespace {

// The timer is killed first, so it fires once. AboutLoop dispatches messages itself, so a tick
// already queued could arrive here again while it runs; the two checks stop a second, nested loop.
void OnTimer(HWND dialog) {
    AboutState& about = About();
    if (about.timerId == 0 || about.looping) {
        return;
    }
    KillTimer(dialog, about.timerId);
    about.timerId = 0;
    about.looping = true;
    AboutLoop(dialog);
    about.looping = false;
}

void OnDestroy(HWND dialog) {
    AboutState& about = About();
    if (about.timerId != 0) {
        KillTimer(dialog, about.timerId);
        about.timerId = 0;
    }
    // A box destroyed other than through its own teardown takes its stage with it.
    AboutRelease();
}

}  // namespace

AboutState& About() {
    static AboutState about = {};
    return about;
}

INT_PTR CALLBACK AboutProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM) {
    switch (msg) {
        case WM_INITDIALOG:
            SetProgramIcon(dialog);
            AboutInit(dialog);
            return 0;
        case WM_COMMAND:
            return AboutCommand(LOWORD(wParam), dialog);
        case WM_TIMER:
            OnTimer(dialog);
            return 0;
        case WM_DESTROY:
            OnDestroy(dialog);
            return 0;
        default:
            return 0;
    }
}

void AboutInit(HWND dialog) {
    AboutState& about = About();
    const EditionTable& edition = Edition();
    // Overwrites the pointers without deleting anything, so the previous box must have been
    // released by now, as WM_DESTROY does.
    about = AboutState{};
    about.picture = GetDlgItem(dialog, kIdAboutPicture);
    if (about.picture != nullptr) {
        about.pictureOrigin = ControlCorner(dialog, about.picture);
    }

    mImageFlic* image = OpenDialogAnimation(edition.aboutAnimation);
    if (image != nullptr && about.picture != nullptr) {
        about.sprite = new mSpriteImage();
        about.sprite->AttachImage(image);
        image->SetRemap(0);
        image->SetTransparent(1);
        about.sprite->MoveTo(0, 0, 0);  // origin (0, 0): the frame's corner at the stage's
        MoveWindow(about.picture, about.pictureOrigin.x, about.pictureOrigin.y,
                   image->frameInfo->width, image->frameInfo->height, TRUE);
        InvalidateRect(about.picture, nullptr, TRUE);
        about.stage = new mDirector(about.picture, kDefaultDirtyCapacity);
        // Both engine modules are set before the sprite joins the stage.
        SetEngineResourceModule(hMainInstance);
        SetEngineWindowModule(hMainInstance);
        about.stage->Add(about.sprite);
        about.timerId = SetTimer(dialog, kAboutTimerId, edition.aboutStartDelay, nullptr);
    } else {
        delete image;  // without a picture to show it on; OK then ends the box at once
    }

    SetDlgItemTextA(dialog, kIdAboutWeb1, kAboutWebAddresses[0]);
    SetDlgItemTextA(dialog, kIdAboutWeb2, kAboutWebAddresses[1]);
    SetDlgItemTextA(dialog, kIdAboutWeb3, kAboutWebAddresses[2]);
    if (edition.centreDialogs) {
        CentreOnDesktop(dialog);
    }
}

INT_PTR AboutCommand(int id, HWND dialog) {
    AboutState& about = About();
    switch (id) {
        case IDOK:
        case IDCANCEL:
            if (about.stage != nullptr) {
                // Before the first tick the flag simply waits: the loop starts, renders one frame,
                // sees it and finishes.
                about.closeRequest = true;  // the animation loop ends the box
            } else {
                EndDialog(dialog, 1);
            }
            return 0;
        case kCmdAboutDone:
            // Released while the picture window the stage was made on still exists.
            AboutRelease();
            EndDialog(dialog, 1);
            return 0;
        default:
            return 1;
    }
}

// The sprite leaves the stage before either is deleted, so the stage is never left holding a
// deleted sprite. Nulling both pointers makes the second call, from WM_DESTROY after
// kCmdAboutDone, do nothing.
void AboutRelease() {
    AboutState& about = About();
    if (about.stage != nullptr && about.sprite != nullptr) {
        about.stage->Remove(about.sprite);
    }
    delete about.sprite;  // the image goes with its last reference
    about.sprite = nullptr;
    delete about.stage;
    about.stage = nullptr;
}
