// mSpriteImage: the sprite that shows the frames of one image (any frame codec). It makes the
// stage the codec's drawing target, steps the codec on the stage's timer at the animation's
// frame delay scaled by the sprite's speed, draws the current frame straight into the stage
// clipped to the rectangles being repainted, keeps bounds equal to the frame's rectangle,
// repaints only what a new frame changed while it stands still, and hands the animation's
// colours to the stage. Several image sprites may share one image by reference count.
#pragma once

#include "engine/image/image_bitmap.h"
#include "engine/sprite/sprite.h"

class mSpriteImage : public mSprite {
public:
    // An mSprite with no image, the image's own origin in use and Loop set.
    mSpriteImage();
    // Releases the image (destroyed with its last holder), then the sprite part.
    ~mSpriteImage() override;

    // Binds the stage as the image's target, follows its colours and restarts at the
    // beginning (unless paused).
    void OnAttach() override;
    // Drops the image's target when no other sprite on this stage shows the image, and stops
    // the media.
    void OnDetach() override;
    // Draws the current frame into the stage, clipped to each rectangle. Nothing while hidden,
    // without an image or for an image without frames.
    void Draw(const RECT* rects, LONG count) override;
    // Steps to the next frame (wrapping with Loop, stopping on the last without it), times the
    // next tick from the frame's delay and the speed, catches up when late with CatchUp, then
    // re-places the frame and hands changed colours to the stage.
    void Tick(DWORD overshoot) override;
    // Builds the remap toward the stage's new colours when the image remaps.
    void OnPaletteChange() override;
    // Places the frame with the hot spots at (x, y) and repaints: the old and the new area
    // after a move, only the part the last frame changed when the rectangle stays the same.
    void MoveTo(LONG newX, LONG newY, LONG newDepth) override;
    // The sprite's RunFrom, Pause and Resume, forwarded to the media as Play(0, 0), Pause and
    // Play(0, 1).
    void RunFrom(LONG index) override;
    void Pause() override;
    void Resume() override;
    // The sprite-file reader: compiles the script of the text at the file's cursor, then,
    // when the image is a frame-list image, reads the sprite descriptor from the same text
    // into it. 1 whatever either part achieved (each reports its own failures); 0 when the
    // file is not open.
    LONG LoadScript(mFile* file) override;

    // Holds a new image (or none) and lets the old one go. The new image's header is read
    // (unless it was read before),
    // it stops advancing by itself, its frame delay (scaled by the speed) becomes the period
    // and, on a stage, the stage becomes its target.
    void AttachImage(mImageBitmap* newImage);

    // mSprite's copy, then the image origin setting; the copy shares the image.
    using mSprite::CopyFrom;
    void CopyFrom(const mSpriteImage* other);

    mImageBitmap* image = nullptr;  // held by reference count
    LONG useImageOrigin = 1;        // 1: the frame's own hot spot is subtracted as well

private:
    void ReleaseImage();
    void ReadHeaderOnce();
    LONG FrameCount() const;
    // Top-left corner of the picture on the stage.
    LONG PictureLeft() const;
    LONG PictureTop() const;
    // One frame step of Tick; false when a non-looping animation came to its end.
    bool StepFrame(DWORD from);
    void AddChanged(const RECT& frameRect);
    void HandColours();
    bool SharedOnStage() const;

    // The part of the frame that the steps of the Tick in progress changed (frame
    // coordinates), and whether a Tick is in progress.
    RECT tickChanged = {0, 0, 0, 0};
    bool ticking = false;
};
