// mRenderer: the base of everything a stage draws. It carries the renderer's place on its stage
// (links in the stage's depth-ordered circular list, depth), the area it covers, an optional
// timer period and the data of the stage's collision test, and declares the virtual
// operations through which the stage drives it. The fields are public: the stage and the
// sprite classes read and write them directly.
#pragma once

#include "engine/object/object.h"
#include "platform/windows.h"

class mDirector;

class mRenderer : public virtual mObject {
public:
    mRenderer();

    // The nine virtual operations keep this order; sprite classes append theirs after them.
    // Deleting a renderer that is still on a stage removes it from the stage first.
    virtual ~mRenderer();
    // Called by the stage's Add once the renderer is listed.
    virtual void OnAttach() {}
    // Called by the stage's Remove and destructor once the stage's reference is dropped.
    virtual void OnDetach() {}
    // Repaints the given parts of bounds into the stage's bitmap (the stage passes one).
    virtual void Draw(const RECT* /*rects*/, LONG /*count*/) {}
    // Called when period has elapsed; overshoot is how far past due the tick comes (ms).
    virtual void Tick(DWORD /*overshoot*/) {}
    // Another renderer whose class matches this one's mask overlaps it.
    virtual void OnCollide(mRenderer* /*other*/) {}
    // The stage's colours changed (and once when the renderer is added).
    virtual void OnPaletteChange() {}
    // Stores the depth; on a stage, re-sorts the renderer and repaints its area.
    virtual void SetDepth(LONG newDepth);
    // Stores the thickness and derives the depth span [zMin, zMax] around depth; returns half
    // the thickness. A negative thickness or an overflowing span gives [0, 32767].
    virtual LONG SetThickness(LONG newThickness);

    mDirector* director = nullptr;      // the stage it is on, null off stage
    mRenderer* next = nullptr;          // successor in the stage's circular list
    mRenderer* prev = nullptr;          // predecessor in that list
    DWORD lastTick = 0;                 // multimedia time of the last Tick (or of Add)
    DWORD period = 0;                   // ms between Tick calls; 0 never
    LONG depth = 0;                     // smaller is further back
    RECT bounds = {0, 0, 0, 0};         // stage area covered; Draw stays inside it
    DWORD collisionClass = 0;           // class bits tested against other renderers' masks
    DWORD collisionMask = 0xFFFFFFFFu;  // classes it wants to hear of; 0 takes it out
    RECT collisionRect = {0, 0, 0, 0};
    LONG thickness = 32767;  // extent in depth, for collisions
    LONG zMax = 0;
    LONG zMin = 0;

private:
    LONG ApplyThickness(LONG newThickness);
};
