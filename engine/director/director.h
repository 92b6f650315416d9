// mDirector: the stage. An 8-bit section-backed bitmap the size of one window's client area,
// bound to that window, with a logical palette, a depth-ordered circular list of renderers,
// a pool of dirty rectangles and the per-frame pipeline: tick the renderers' timers, report
// collisions, repaint what is dirty back to front, copy what is dirty to the window. Only
// changed rectangles are ever repainted and copied.
#pragma once

#include "engine/bitmap/bitmap.h"
#include "engine/renderer/render_solid.h"
#include "engine/renderer/renderer.h"
#include "platform/windows.h"

// One node of the dirty-rectangle pool. Node 0 is the sentinel; the dirty list is the circular
// chain that starts and ends at it, ordered by top, then left.
struct DirtyRect {
    LONG left;
    LONG top;
    LONG right;      // exclusive
    LONG bottom;     // exclusive
    DWORD reserved;  // always 0
    DirtyRect* next;
};

// Dirty-rectangle pool size every application passes to the constructor; full-screen stages
// raise it with SetDirtyCapacity.
constexpr LONG kDefaultDirtyCapacity = 50;

class mDirector : public mBitmap {
public:
    // Builds the stage for the window: a section of its client size, a black identity palette
    // selected into the window, a pool of `capacity` dirty rectangles and the black background
    // covering the client area. Engine module handles still unset are taken from the window's
    // module.
    mDirector(HWND window, LONG capacity);
    // Frees the pool, puts the window's former palette back, detaches (without deleting) every
    // renderer still listed and deletes the background.
    virtual ~mDirector();

    // A new empty pool of `capacity` nodes; pending dirty rectangles are discarded.
    void SetDirtyCapacity(LONG capacity);
    // Sets palette entries first .. first + count - 1 (blue, green, red, ignored). The first
    // call creates and realises the stage's palette; later calls change only the entries
    // outside the display's static colours, by palette animation, and only when they differ.
    void SetPalette(const RGBQUAD* entries, LONG first, LONG count);

    // Places a renderer (not on any stage yet) by depth, after others of equal depth.
    void Add(mRenderer* renderer);
    // Takes a renderer off this stage and repaints what lay beneath; others are left alone.
    void Remove(mRenderer* renderer);
    // Re-places a renderer after its depth changed; painted by the next RenderFrame.
    void Resort(mRenderer* renderer);
    // Marks rectangles dirty: clipped to the stage, widened to multiples of 4 pixels.
    void Invalidate(const RECT* rects, LONG count);

    // UpdateTimers, CheckCollisions, Repaint and Present; returns nextDue.
    DWORD RenderFrame();
    void Repaint();
    void Present();
    void UpdateTimers();
    void CheckCollisions();

    // Whether a and b overlap with positive area; if so the overlap goes to out.
    static BOOL IntersectRects(const RECT* a, const RECT* b, RECT* out);

    mRenderSolid* background = nullptr;  // owned; covers the client rectangle
    HWND window = nullptr;
    HPALETTE savedPalette = nullptr;  // the window's palette before the stage's was selected
    HPALETTE palette = nullptr;       // owned
    DirtyRect* dirtyNodes = nullptr;  // the pool; node 0 is the sentinel
    LONG capacity = 0;
    LONG used = 0;  // nodes handed out since Present, sentinel included
    HGLOBAL poolHandle = nullptr;
    mRenderer* renderers = nullptr;  // first (deepest) renderer, null when empty
    DWORD nextDue = 0;               // ms until the next Tick is due; 0 without periods
    DWORD now = 0;                   // timeGetTime of the last UpdateTimers

private:
    bool AddDirty(LONG left, LONG top, LONG right, LONG bottom);
    void ResetChain();
    void FreePool();
    void BuildPalette(const RGBQUAD* entries, LONG first, LONG count);
    void NotifyPaletteChange();
    void Link(mRenderer* renderer);
    void Unlink(mRenderer* renderer);
    LONG OpenSnapshot(LONG* base);
    void CloseSnapshot(LONG base);

    // Renderers listed, and a stack of copies of the list for the walks that call back into
    // renderers (timers, collisions, palette changes): a callback that re-sorts, adds or
    // removes cannot make a walk skip or repeat a renderer, and a renderer removed meanwhile
    // is cleared from every copy.
    LONG listed = 0;
    HGLOBAL snapshotBlock = nullptr;
    mRenderer** snapshot = nullptr;
    LONG snapshotCapacity = 0;
    LONG snapshotTop = 0;
};
